#include "tools/case_clash.h"

#include <algorithm>

#include "tools/tool_platform.h"

int FindCaseClash(const std::vector<std::wstring>& names, size_t* first, size_t* second) {
    // Sorted ignoring case, names that clash end up next to each other.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&names](size_t a, size_t b) { return CompareIgnoringCase(names[a], names[b]) < 0; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (CompareIgnoringCase(names[order[i - 1]], names[order[i]]) == 0) {
            *first = order[i - 1];
            *second = order[i];
            return 1;
        }
    }
    return 0;
}
