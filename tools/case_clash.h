#pragma once
// Names that differ only in case would land in one file on Windows, where a folder compares
// names without regard to case.
#include <stddef.h>

#include <string>
#include <vector>

// Finds two names in names that are equal ignoring case (ordinal, as the file system folds
// them). Returns 1 with their indexes in *first and *second, or 0 when every name is distinct.
int FindCaseClash(const std::vector<std::wstring>& names, size_t* first, size_t* second);
