#pragma once
// The product's data, loaded once from the string table when the application starts and
// read-only afterwards. The install steps and the pages read it through CurrentProductInfo,
// so that neither has to know the application object.
#include <wchar.h>

struct ProductInfo {
#define RELEASE_TEXT(name, capacity) wchar_t name[capacity];
#define DERIVED_TEXT(name, capacity) wchar_t name[capacity];
#include "engine/product_fields.def"
#undef RELEASE_TEXT
#undef DERIVED_TEXT
    long long installSize;  // bytes of the unpacked payload
};

// The running application's product record; null while no application object exists.
const ProductInfo* CurrentProductInfo();
// productName of the current record, or "" when there is none: for the steps' texts.
const wchar_t* CurrentProductName();
// Called by the application object when it comes and goes.
void SetCurrentProductInfo(const ProductInfo* info);
