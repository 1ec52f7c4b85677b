#include "engine/product.h"

namespace {
const ProductInfo* g_currentProductInfo = nullptr;  // not owned: the application object's
}

const ProductInfo* CurrentProductInfo() { return g_currentProductInfo; }
const wchar_t* CurrentProductName() { return g_currentProductInfo ? g_currentProductInfo->productName : L""; }
void SetCurrentProductInfo(const ProductInfo* info) { g_currentProductInfo = info; }
