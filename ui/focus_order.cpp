#include "ui/focus_order.h"

// Insertion sorts: a window has a few dozen controls, and both sorts must keep the page order
// of equal rectangles.
template <typename Before>
static void StableSort(UIAccessItem* items, size_t begin, size_t end, Before before) {
    for (size_t i = begin + 1; i < end; ++i) {
        UIAccessItem item = items[i];
        size_t j = i;
        while (j > begin && before(item, items[j - 1])) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

void SortReadingOrder(UIAccessItem* items, size_t count) {
    if (!items || count < 2) return;
    StableSort(items, 0, count, [](const UIAccessItem& a, const UIAccessItem& b) {
        return a.rect.top < b.rect.top;
    });
    size_t rowStart = 0;
    while (rowStart < count) {
        const RECT& first = items[rowStart].rect;
        LONG middle = first.top + (first.bottom - first.top) / 2;
        size_t rowEnd = rowStart + 1;
        while (rowEnd < count && items[rowEnd].rect.top < middle) ++rowEnd;
        StableSort(items, rowStart, rowEnd, [](const UIAccessItem& a, const UIAccessItem& b) {
            return a.rect.left < b.rect.left;
        });
        rowStart = rowEnd;
    }
}

int NextStopIndex(size_t count, int current, int backwards) {
    if (!count) return -1;
    int last = static_cast<int>(count) - 1;
    if (current < 0 || current > last) return backwards ? last : 0;
    if (backwards) return current == 0 ? last : current - 1;
    return current == last ? 0 : current + 1;
}
