#pragma once
// Reading order for the controls of a drawn window: rows from top to bottom, each row from left
// to right, as a person reads the page. Tab walks the keyboard stops in this order and a
// screen reader gets the window's children in it.
#include <windows.h>
#include <stddef.h>

class CUIControl;

struct UIAccessItem {
    CUIControl* control;  // not owned
    RECT rect;            // client coordinates
};

// Sorts items into reading order. A rectangle belongs to the row of the rectangle above it
// when it starts above that one's vertical middle, so a label a few pixels lower than the box
// it names still comes before the box.
void SortReadingOrder(UIAccessItem* items, size_t count);

// The stop after current (before it when backwards), wrapping around at either end; from no
// stop (current < 0 or past the end) the first, or the last when backwards. -1 without stops.
int NextStopIndex(size_t count, int current, int backwards);
