// The message routes; see CtrlRouter.h.
#include "QORDB32/CtrlRouter.h"

#include "win/Wnd.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{

std::mutex s_mutex;                   // guards s_vecRoutes
std::vector<CCtrlRouteData> s_vecRoutes; // in the order they were added

} // namespace

void CCtrlRouter::Add(const CCtrlRouteData& route)
{
    if (!route.GetHwnd() || route.GetMessageNumber() == 0)
        return;
    std::lock_guard<std::mutex> guard(s_mutex);
    // Equality covers window and message together, so one window may hold several routes but gets
    // a given post once.
    if (std::find(s_vecRoutes.begin(), s_vecRoutes.end(), route) == s_vecRoutes.end())
        s_vecRoutes.push_back(route);
}

void CCtrlRouter::Remove(const CCtrlRouteData& route)
{
    std::lock_guard<std::mutex> guard(s_mutex);
    // Erasing moves the later routes down without reordering them, which keeps the posting order
    // intact.
    s_vecRoutes.erase(std::remove(s_vecRoutes.begin(), s_vecRoutes.end(), route), s_vecRoutes.end());
}

void CCtrlRouter::RemoveWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> guard(s_mutex);
    s_vecRoutes.erase(std::remove_if(s_vecRoutes.begin(), s_vecRoutes.end(),
                                     [hWnd](const CCtrlRouteData& r) { return r.GetHwnd() == hWnd; }),
                      s_vecRoutes.end());
}

int CCtrlRouter::Post(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // Targets are gathered under the lock and posted to after it is released, so the mutex is not
    // held during PostMessage; a window destroyed in between makes its post fail and is left out
    // of the count.
    std::vector<HWND> vecTargets;
    {
        std::lock_guard<std::mutex> guard(s_mutex);
        // A window that has gone takes its routes with it.
        s_vecRoutes.erase(std::remove_if(s_vecRoutes.begin(), s_vecRoutes.end(),
                                         [](const CCtrlRouteData& r) { return !::IsWindow(r.GetHwnd()); }),
                          s_vecRoutes.end());
        for (const CCtrlRouteData& route : s_vecRoutes)
            if (route.GetMessageNumber() == nMessage)
                vecTargets.push_back(route.GetHwnd());
    }
    int nPosted = 0;
    for (HWND hWnd : vecTargets)
        if (::PostMessage(hWnd, nMessage, wParam, lParam))
            ++nPosted;
    return nPosted;
}

bool CCtrlRouter::IsRouted(const CCtrlRouteData& route)
{
    std::lock_guard<std::mutex> guard(s_mutex);
    // Consults the list alone: the route of a destroyed window still answers true until Post or a
    // removal drops it.
    return std::find(s_vecRoutes.begin(), s_vecRoutes.end(), route) != s_vecRoutes.end();
}
