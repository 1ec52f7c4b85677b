#include "engine/product.h"

namespace {
const ProductInfo* g_currentProductInfo = nullptr;  // not owned: the application object's
}

const ProductInfo* CurrentProductInfo() { return g_currentProductInfo; }
void SetCurrentProductInfo(const ProductInfo* info) { g_currentProductInfo = info; }
