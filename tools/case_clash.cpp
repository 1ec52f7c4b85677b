#include "tools/case_clash.h"

#include <windows.h>

#include <algorithm>

int FindCaseClash(const std::vector<std::wstring>& names, size_t* first, size_t* second) {
    auto compare = [&names](size_t a, size_t b) {
        return CompareStringOrdinal(names[a].c_str(), -1, names[b].c_str(), -1, TRUE);
    };
    // Sorted ignoring case, names that clash end up next to each other.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&compare](size_t a, size_t b) { return compare(a, b) == CSTR_LESS_THAN; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (compare(order[i - 1], order[i]) == CSTR_EQUAL) {
            *first = order[i - 1];
            *second = order[i];
            return 1;
        }
    }
    return 0;
}
