// The screen saver's system command: posted to the windows that watch for
// it, to no other and to none that stopped watching.
#include "testing/TestWindow.h"
#include "win/ScreenSaver.h"

#include <gtest/gtest.h>

TEST(ScreenSaverTest, StartingPostsTheCommandToWatchingWindowsOnly)
{
    CTestWindow desk;
    CTestWindow other;
    WatchScreenSaver(desk.GetSafeHwnd());
    WatchScreenSaver(desk.GetSafeHwnd()); // twice is once
    EXPECT_EQ(NotifyScreenSaverStarted(), 1);
    ASSERT_TRUE(desk.WaitForMessage(WM_SYSCOMMAND));
    const auto received = desk.Received(WM_SYSCOMMAND);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, static_cast<WPARAM>(SC_SCREENSAVE));
    EXPECT_EQ(other.Count(WM_SYSCOMMAND), 0u);

    UnwatchScreenSaver(desk.GetSafeHwnd());
    EXPECT_EQ(NotifyScreenSaverStarted(), 0);
    PumpWaitingMessages();
    EXPECT_EQ(desk.Count(WM_SYSCOMMAND), 1u);
}
