// The control router: a message announced once reaches every window routed
// for it, and no window that has gone or has removed its route.
#include "QORDB32/CtrlRouter.h"
#include "testing/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CCtrlRouterTest, AnnouncedMessagesReachTheRoutedWindowsOnly)
{
    const UINT nMessage = RegisterWindowMessage("KEL_ROUTER_TEST");
    const UINT nOther = RegisterWindowMessage("KEL_ROUTER_TEST_OTHER");
    CTestWindow first;
    CTestWindow second;
    auto pGone = std::make_unique<CTestWindow>();
    CCtrlRouter::Add(CCtrlRouteData(first.GetSafeHwnd(), nMessage));
    CCtrlRouter::Add(CCtrlRouteData(first.GetSafeHwnd(), nMessage)); // once is enough
    CCtrlRouter::Add(CCtrlRouteData(second.GetSafeHwnd(), nOther));
    CCtrlRouter::Add(CCtrlRouteData(pGone->GetSafeHwnd(), nMessage));
    // The handle is copied out while the window object still exists, because the route check
    // further down needs it after the reset.
    const HWND hGone = pGone->GetSafeHwnd();
    pGone.reset();

    // Of the four routes added, one delivery is expected: the repeated one counts once, the second
    // window is routed for nOther only, and the third window is gone.
    EXPECT_EQ(CCtrlRouter::Post(nMessage, 3, 4), 1);
    EXPECT_TRUE(first.WaitForMessage(nMessage));
    EXPECT_EQ(first.Received(nMessage).size(), 1u);
    EXPECT_EQ(first.Received(nMessage)[0].wParam, 3u);
    EXPECT_EQ(first.Received(nMessage)[0].lParam, 4);
    EXPECT_EQ(second.Count(nMessage), 0u);
    // Nobody called Remove for this window, so its route must have been dropped without a request.
    EXPECT_FALSE(CCtrlRouter::IsRouted(CCtrlRouteData(hGone, nMessage)));

    CCtrlRouter::Remove(CCtrlRouteData(first.GetSafeHwnd(), nMessage));
    // Zero also shows that one Remove undoes both Adds of the same route.
    EXPECT_EQ(CCtrlRouter::Post(nMessage), 0);
    EXPECT_EQ(CCtrlRouter::Post(nOther), 1);
    EXPECT_TRUE(second.WaitForMessage(nOther));
    CCtrlRouter::RemoveWindow(second.GetSafeHwnd());
    EXPECT_FALSE(CCtrlRouter::IsRouted(CCtrlRouteData(second.GetSafeHwnd(), nOther)));
}

}  // namespace
