// The launcher's splash against a stand-in host (KelFakeHost) on the test
// clock, and against the real kel.
#include "SplashDlg.h"

#include "testing/ScriptedUser.h"
#include "testing/ScreenCheck.h"
#include "testing/TempRuntime.h"
#include "win/TimerClock.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Generous: a child process under the sanitizers on a loaded machine.
constexpr unsigned ChildWaitMs = 30000;

std::string ArtFolder()
{
    return std::string(KEL_BUILD_BIN_DIR) + "/art";
}

// Two clocks are at work in these tests. Splash timers run only when a test calls
// AdvanceTimerClock, while the host is a real process whose end and messages come in real time. So
// a test first waits for the host, with WaitUntilEnded or PumpMessagesUntil, and then moves the
// clock.
class CSplashDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { UseManualTimerClock(true); }
    void TearDown() override
    {
        // The pid comes from the dialog, so the child is stopped before the dialog is destroyed.
        // The close and idle hosts go on waiting after the splash has ended and would otherwise
        // outlive the test.
        if (m_pDlg)
            StopChild(m_pDlg->GetHostPid(), 2000);
        m_pDlg.reset();
        UseManualTimerClock(false);
    }

    // Opens the splash for the host at strHost and lets timer 1 start it.
    CSplashDlg& OpenAndStart(const std::string& strHost, std::vector<std::string> vecArgs = {})
    {
        // A second call in one test builds the new dialog first and then destroys the earlier one,
        // so a reference returned before is dead from here on.
        m_pDlg = std::make_unique<CSplashDlg>(strHost, std::move(vecArgs), ArtFolder());
        EXPECT_TRUE(m_pDlg->Open());
        // The clock now stands 1 ms after Open, and the sums in the tests below count from there.
        EXPECT_EQ(AdvanceTimerClock(1), 1u);
        return *m_pDlg;
    }

    CTempRuntimeFolder m_runtime;
    CTempTestFolder m_folder;
    std::unique_ptr<CSplashDlg> m_pDlg;
};

// Splits the record at its NULs. Each entry is ended by one, so an empty argument survives as an
// empty string: "/tmp", NUL, "--demo", NUL, NUL gives "/tmp", "--demo" and "". Text after the last
// NUL would be dropped.
std::vector<std::string> ReadRecord(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string str((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> vec;
    for (size_t nStart = 0, nEnd; (nEnd = str.find('\0', nStart)) != std::string::npos; nStart = nEnd + 1)
        vec.push_back(str.substr(nStart, nEnd - nStart));
    return vec;
}

} // namespace

TEST_F(CSplashDlgTest, HostGetsTheArgumentsAndFolderAndItsEndClosesAtTheNextCheck)
{
    const fs::path record = m_folder.Path() / "record";
    CScopedEnv mode("KEL_FAKE_MODE", "record");
    CScopedEnv file("KEL_FAKE_RECORD", record.string());
    // Blanks, both kinds of quote, an empty argument and a backslash would be split, lost or
    // changed if the command line were joined and parsed again on its way to the host.
    const std::vector<std::string> vecArgs = {"--demo", "two words", "say \"hi\"", "it's", "", "back\\slash"};

    CSplashDlg& dlg = OpenAndStart(KEL_FAKE_HOST, vecArgs);
    ASSERT_GT(dlg.GetHostPid(), 0);
    // The host must be gone before the clock moves, or the first check could still find it running
    // and the splash would stay open.
    ASSERT_TRUE(WaitUntilEnded(dlg.GetHostPid(), ChildWaitMs));

    // The record begins with the host's working folder, which must be the one the test itself runs
    // in.
    std::vector<std::string> vecExpected = {fs::current_path().string()};
    vecExpected.insert(vecExpected.end(), vecArgs.begin(), vecArgs.end());
    EXPECT_EQ(ReadRecord(record), vecExpected);

    AdvanceTimerClock(CSplashDlg::HostCheckMs - 1);
    EXPECT_FALSE(dlg.IsEnded()) << "the host is checked once a second";
    AdvanceTimerClock(1);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
}

// Covers two ways to fail: a path where nothing exists, and a file that exists but is plain text
// without the right to execute.
TEST_F(CSplashDlgTest, HostThatCannotStartIsAFatalError)
{
    const fs::path notProgram = m_folder.Path() / "kel";
    std::ofstream(notProgram) << "not a program\n";
    for (const std::string& strHost : {(m_folder.Path() / "missing" / "kel").string(), notProgram.string()})
    {
        SCOPED_TRACE(strHost);
        // Made anew for each path, so the count of one message box holds for each failure by
        // itself.
        CScriptedUser user;
        user.ExpectMessageBox("Unable to start Tamsel", IDOK, "Fatal Error", MB_OK | MB_ICONERROR);
        CSplashDlg& dlg = OpenAndStart(strHost);
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_EQ(dlg.GetResult(), IDCANCEL);
        EXPECT_EQ(dlg.GetHostPid(), -1);
        EXPECT_EQ(user.MessageBoxCount(), 1u);
    }
}

TEST_F(CSplashDlgTest, CloseMessagesCloseTheSplashOneSecondAfterTheLast)
{
    CScopedEnv mode("KEL_FAKE_MODE", "close");
    CSplashDlg& dlg = OpenAndStart(KEL_FAKE_HOST);
    // The message travels through a real pipe, so it is awaited in real time. The test clock
    // stands still meanwhile, and the closing delay starts at a known moment.
    ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetCloseMessages() == 1; }, ChildWaitMs));

    AdvanceTimerClock(500);
    EXPECT_FALSE(dlg.IsEnded());
    // A second one restarts the second.
    ASSERT_TRUE(PostMessage(dlg.GetSafeHwnd(), RegisterWindowMessage("KEL_SPLASH_CLOSE")));
    ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetCloseMessages() == 2; }, ChildWaitMs));
    // Together with the 500 ms above, this passes the moment at which the first message alone
    // would have closed the splash. Still being open proves that the second message restarted the
    // delay.
    AdvanceTimerClock(CSplashDlg::CloseDelayMs - 1);
    EXPECT_FALSE(dlg.IsEnded());
    AdvanceTimerClock(1);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
    // A wait of 0 ms only asks whether the host has ended; TearDown stops it later.
    EXPECT_FALSE(WaitUntilEnded(dlg.GetHostPid(), 0)) << "the host outlives the splash";
}

TEST_F(CSplashDlgTest, SilentHostLeavesTheSplashUpNinetySecondsWhilePicturesSwap)
{
    CScopedEnv mode("KEL_FAKE_MODE", "idle");
    CSplashDlg& dlg = OpenAndStart(KEL_FAKE_HOST); // now 1 ms after the start
    auto shown = [&](int nID) { return dlg.GetDlgItem(nID)->IsWindowVisible() != FALSE; };
    EXPECT_EQ(dlg.GetPicture(), 0);
    EXPECT_TRUE(shown(CSplashDlg::IDC_PICTURE_FIRST));
    EXPECT_FALSE(shown(CSplashDlg::IDC_PICTURE_SECOND));

    // With the 1 ms from OpenAndStart this makes PictureMs - 1 since Open, the last moment of the
    // first picture. The next millisecond swaps it.
    AdvanceTimerClock(CSplashDlg::PictureMs - 2);
    EXPECT_EQ(dlg.GetPicture(), 0);
    AdvanceTimerClock(1);
    EXPECT_EQ(dlg.GetPicture(), 1);
    EXPECT_FALSE(shown(CSplashDlg::IDC_PICTURE_FIRST));
    EXPECT_TRUE(shown(CSplashDlg::IDC_PICTURE_SECOND));
    AdvanceTimerClock(CSplashDlg::PictureMs);
    EXPECT_EQ(dlg.GetPicture(), 0);
    EXPECT_TRUE(shown(CSplashDlg::IDC_PICTURE_FIRST));

    // Exactly two picture periods have passed since Open, so this brings the total to
    // CloseTimeoutMs. The timeout counts from the host's start, 1 ms after Open, which is why one
    // more millisecond is needed.
    AdvanceTimerClock(CSplashDlg::CloseTimeoutMs - 2 * CSplashDlg::PictureMs); // 90 s after the start
    EXPECT_FALSE(dlg.IsEnded());
    AdvanceTimerClock(1);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
}

// The real host, started by the launcher in an empty library home, says
// when its main window is up.
TEST_F(CSplashDlgTest, RealHostSendsTheCloseMessageOnceItsWindowIsUp)
{
    // The host inherits the current folder, so changing it here, before the start, is what gives
    // it the empty home.
    CScopedCurrentFolder home(m_folder.Path());
    CScopedEnv rights("KEL_OPERATOR_RIGHTS", "31");
    CSplashDlg& dlg = OpenAndStart(std::string(KEL_BUILD_BIN_DIR) + "/kel");
    ASSERT_GT(dlg.GetHostPid(), 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return dlg.GetCloseMessages() == 1; }, 2 * ChildWaitMs));
    EXPECT_FALSE(dlg.IsEnded());
    AdvanceTimerClock(CSplashDlg::CloseDelayMs);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetCloseMessages(), 1u) << "the host says it once";
}

// The splash fits the smallest screen and shows the shipped picture, not
// a blank window.
TEST_F(CSplashDlgTest, SplashFitsTheScreenAndShowsItsPictures)
{
    CScopedEnv mode("KEL_FAKE_MODE", "idle");
    CSplashDlg& dlg = OpenAndStart(KEL_FAKE_HOST);
    auto* pWidget = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    PumpWaitingMessages();
    EXPECT_TRUE(pWidget->isVisible());
    EXPECT_TRUE(screencheck::FitsScreen(pWidget));
    EXPECT_EQ(screencheck::LayoutFaults(pWidget), std::vector<std::string>{});
    // The first pass sees the first picture; the advance at the end of the pass brings up the
    // second for the next one.
    for (const char* pszName : {"splash-first", "splash-second"})
    {
        EXPECT_FALSE(screencheck::SaveScreenshot(pWidget, pszName).empty());
        // The lower sample row is scaled to the height of the grabbed image: row 172 at a height
        // of 241, row 344 at 482.
        const QImage image = pWidget->grab().toImage();
        // The sky at the top and the shelf near the bottom differ in colour.
        EXPECT_NE(image.pixel(5, 5), image.pixel(5, image.height() * 172 / 241)) << pszName;
        AdvanceTimerClock(CSplashDlg::PictureMs);
        PumpWaitingMessages();
    }
}
