// CRedrawHold: keeps a window's changes off the screen while it is held and
// then draws them at once. A window that changes several times for one
// action of the operator (the desk for one scan: the entry cleared, the
// buttons of the transaction's state, the chain's reports, the new loan line
// and counters) is drawn once for the action, not once each time the UI
// thread comes back to its event loop between the chain's messages.
//
// Nothing is lost: what changed while the hold lasted is drawn when it ends.
// A hold ends when the guard is released or destroyed, or by itself after
// kMostHeldMs, so that a window whose action waits (for an operator, for a
// long run) still shows what it has. A control disabled or hidden under the
// hold and put back as it was before it ends is not drawn again. Exposing
// the window (another window moved away) draws it as always. UI thread only;
// the window may go first.
#pragma once

#include <memory>

class CWnd;

class CRedrawHold
{
public:
    // How long a hold lasts at most, ms (a timer of the message queue).
    static constexpr unsigned kMostHeldMs = 250;

    // Holds the drawing of pWnd's top-level window; holds nothing when pWnd
    // is null or has no window on the screen.
    explicit CRedrawHold(CWnd* pWnd);
    ~CRedrawHold();
    CRedrawHold(const CRedrawHold&) = delete;
    CRedrawHold& operator=(const CRedrawHold&) = delete;

    // Ends the hold now: what changed is drawn at the next turn of the event
    // loop. Further calls do nothing.
    void Release();

    // Repaints the window would have made meanwhile and did not (one at most
    // for each turn of the event loop that had changes to draw).
    unsigned GetHeldCount() const;

    // The hold's workings, which the controls also reach (RedrawHold_p.h).
    class CFilter;

private:
    std::unique_ptr<CFilter> m_pFilter; // null once released
};
