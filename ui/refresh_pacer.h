#pragma once
// CUIRefreshPacer: when a control's content may change faster than anyone can read it (a status
// line fed one text per copied file), this decides when the change is painted and announced to
// screen readers. The first change after a quiet spell shows at once; the changes that follow
// within the interval are gathered and shown together, once, when the interval has passed since
// the last showing. Times are milliseconds of a wrapping 32-bit tick count (GetTickCount).
#include <windows.h>

enum UIRefreshDecision {
    kRefreshNow,      // show the change now
    kRefreshLater,    // start a timer for Delay() and show the change when it runs
    kRefreshWaiting,  // a timer is already running; it shows this change too
};

class CUIRefreshPacer {
public:
    // A change at now, with interval between two showings.
    UIRefreshDecision OnChange(DWORD now, DWORD interval);
    // Milliseconds until the gathered changes may show (after kRefreshLater).
    DWORD Delay() const { return delay_; }
    // The timer ran at now: true when there are changes to show (they count as shown now).
    bool OnTimer(DWORD now);
    bool Waiting() const { return waiting_; }
    // Forgets everything: the next change shows at once.
    void Reset();

private:
    DWORD lastShown_ = 0;
    DWORD delay_ = 0;
    bool shownBefore_ = false;
    bool waiting_ = false;
};
