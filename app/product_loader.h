#pragma once
// Reads the product's data from the string table of a module.
#include <windows.h>

#include "engine/product.h"

// Loads strings 121, 114, 117, 118 (then forms versionedName), 115 (installSize), 113, 116, 119
// and 120, in this order, each cut to its field's capacity. Stops with 0 at the first string that
// is missing or empty; what was loaded before it stays.
int LoadProductInfo(HINSTANCE instance, ProductInfo* info);
