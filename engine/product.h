#pragma once
// The product's data, loaded once from the string table when the application starts and
// read-only afterwards. The install steps and the pages read it through CurrentProductInfo,
// so that neither has to know the application object.
#include <wchar.h>

struct ProductInfo {
    wchar_t productGuid[51];
    wchar_t productName[11];
    wchar_t versionedName[31];
    long long installSize;  // bytes of the unpacked payload
    wchar_t majorVersion[11];
    wchar_t minorVersion[11];
    wchar_t fullVersion[21];
    wchar_t displayName[51];
    wchar_t publisher[31];
    wchar_t publisherUrl[301];
};

// The running application's product record; null while no application object exists.
const ProductInfo* CurrentProductInfo();
// productName of the current record, or "" when there is none: for the steps' texts.
const wchar_t* CurrentProductName();
// Called by the application object when it comes and goes.
void SetCurrentProductInfo(const ProductInfo* info);
