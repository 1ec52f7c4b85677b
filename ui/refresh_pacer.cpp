#include "ui/refresh_pacer.h"

UIRefreshDecision CUIRefreshPacer::OnChange(DWORD now, DWORD interval) {
    if (waiting_) return kRefreshWaiting;
    // Unsigned difference: right across the tick count's wrap.
    DWORD since = now - lastShown_;
    if (!shownBefore_ || since >= interval) {
        shownBefore_ = true;
        lastShown_ = now;
        return kRefreshNow;
    }
    waiting_ = true;
    delay_ = interval - since;
    return kRefreshLater;
}

bool CUIRefreshPacer::OnTimer(DWORD now) {
    if (!waiting_) return false;
    waiting_ = false;
    lastShown_ = now;
    return true;
}

void CUIRefreshPacer::Reset() { *this = CUIRefreshPacer(); }
