// CCtrlRouter: routes of window messages that no sender addresses to one
// window. A window adds a route for each message it wants (CCtrlRouteData:
// the window and the message number); whoever announces such a message
// (Post) reaches every window routed for it, whichever module made the
// window and however deep among pages and panels it lies. The registered
// message "TAMSEL_LBORROW_REFRESH" (a borrower's data changed) reaches the
// bookings dialog this way.
// Any thread may add, remove and post; messages are only posted, never
// sent, so an announcer never waits for a receiver. A route whose window
// has gone is dropped at the next post.
#pragma once

#include "win/WinTypes.h"

class CCtrlRouteData
{
public:
    CCtrlRouteData() = default;
    CCtrlRouteData(HWND hWnd, UINT nMessage) : m_hWnd(hWnd), m_nMessage(nMessage) {}

    [[nodiscard]] HWND GetHwnd() const { return m_hWnd; }
    [[nodiscard]] UINT GetMessageNumber() const { return m_nMessage; }

    friend bool operator==(const CCtrlRouteData& a, const CCtrlRouteData& b)
    {
        return a.m_hWnd == b.m_hWnd && a.m_nMessage == b.m_nMessage;
    }

private:
    HWND m_hWnd = nullptr;
    UINT m_nMessage = 0;
};

class CCtrlRouter
{
public:
    // Adds the route; a route added twice is kept once. A null window or
    // message 0 is not added.
    static void Add(const CCtrlRouteData& route);
    // Removes the route; nothing when there is none.
    static void Remove(const CCtrlRouteData& route);
    // Removes every route of the window.
    static void RemoveWindow(HWND hWnd);
    // Posts the message to every window routed for it, in the order the
    // routes were added; returns how many windows it went to.
    static int Post(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    // True when the window has a route for the message.
    [[nodiscard]] static bool IsRouted(const CCtrlRouteData& route);
};
