#include "app/product_loader.h"

#include <stdlib.h>

#include "base/text.h"
#include "res/resource_ids.h"

namespace {

// Room for the decimal text of any 64-bit number.
const int kSizeTextCapacity = 21;

template <size_t N>
bool LoadInto(HINSTANCE instance, UINT id, wchar_t (&field)[N]) {
    return LoadStringW(instance, id, field, static_cast<int>(N)) > 0;
}

}  // namespace

int LoadProductInfo(HINSTANCE instance, ProductInfo* info) {
    if (!info) return 0;
    if (!LoadInto(instance, IDS_PRODUCT_GUID, info->productGuid)) return 0;
    if (!LoadInto(instance, IDS_PRODUCT_NAME, info->productName)) return 0;
    if (!LoadInto(instance, IDS_MAJOR_VERSION, info->majorVersion)) return 0;
    if (!LoadInto(instance, IDS_MINOR_VERSION, info->minorVersion)) return 0;
    FormatText(info->versionedName, sizeof(info->versionedName) / sizeof(wchar_t), L"%ls%ls.%ls",
               info->productName, info->majorVersion, info->minorVersion);

    wchar_t sizeText[kSizeTextCapacity];
    if (!LoadInto(instance, IDS_INSTALL_SIZE, sizeText)) return 0;
    // Conversion stops at the first non-digit: a text that is no number gives 0.
    info->installSize = _wcstoi64(sizeText, nullptr, 10);

    if (!LoadInto(instance, IDS_FULL_VERSION, info->fullVersion)) return 0;
    if (!LoadInto(instance, IDS_DISPLAY_NAME, info->displayName)) return 0;
    if (!LoadInto(instance, IDS_PUBLISHER, info->publisher)) return 0;
    if (!LoadInto(instance, IDS_PUBLISHER_URL, info->publisherUrl)) return 0;
    return 1;
}
