// The Plugin Manager: what it lists, Download with and without a
// selection, the order of downloads, a second Download after a failed one,
// and its windows on the screen.
#include "075Component.h"
#include "AutoPluginDlg.h"
#include "Kel075Ids.h"
#include "PluginFixture.h"

#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

class C075Test : public CPluginTest
{
protected:
    void SetUp() override
    {
        CPluginTest::SetUp();
        InstallTestApplier();
        // 011 stands before 010 in the list file, so a window that kept the file's order instead
        // of sorting would fail the tests.
        WritePluginList("PLUGIN = \"008\" {}\r\nPLUGIN = \"011\" {}\r\nPLUGIN = \"010\" {}\r\nPLUGIN = \"012\" {}\r\n"
                        "PLUGIN = \"013\" {}");
        for (const char* pszName : {"008", "010", "011", "012", "013"})
            AddSitePlugin(pszName);
        // Either marker counts as present: 012 has been applied, 013 is downloaded and waits for
        // the applier, and neither may be listed.
        WriteTestFile(Local("012/APPLIED.OK"), "");
        WriteTestFile(Local("013/APPLIED.FTP"), "");
    }

    // Opens the Plugin Manager; fnUse runs while it is open.
    void Run(const std::function<void(CAutoPluginDlg&)>& fnUse)
    {
        // The handler must be registered before Do, which opens the window and comes back once it
        // is closed; IDCANCEL closes it after fnUse.
        m_user.OnModal(IDD_AUTOPLUGIN, [&](CWnd* pWnd) -> INT_PTR {
            fnUse(*static_cast<CAutoPluginDlg*>(pWnd));
            return IDCANCEL;
        });
        C075Component comp;
        comp.UpdateState(nullptr);
        EXPECT_TRUE(comp.Do(true));
    }

    static std::vector<std::string> Listed(CAutoPluginDlg& dlg)
    {
        std::vector<std::string> vec;
        for (int i = 0; i < dlg.m_lbPlugins.GetCount(); ++i)
        {
            CText str;
            dlg.m_lbPlugins.GetText(i, str);
            vec.push_back(str.str());
        }
        return vec;
    }

    // Download pressed; the status window is expected and closed.
    void Download(CAutoPluginDlg& dlg)
    {
        // Set before the click, as the status window opens inside Click.
        m_user.OnModal(IDD_DOWNLOAD_STATUS, [](CWnd*) -> INT_PTR { return IDOK; });
        GetDlgItemAs<CButton>(&dlg, IDC_DOWNLOAD)->Click();
    }

    CScriptedUser m_user;
};

TEST_F(C075Test, ListsEveryPluginNotPresentInOrderAndFitsTheScreen)
{
    C075Component comp;
    EXPECT_EQ(comp.GetAliasPart(0, 0), "System");
    EXPECT_EQ(comp.GetAliasPart(0, 1), "Utilities");
    EXPECT_EQ(comp.GetAliasPart(0, 2), "Plugin Manager");
    EXPECT_EQ(comp.GetAliasPosition(0), 5u);
    // There is one alias; an index past it gives 0xFFFFFFFF instead of a position.
    EXPECT_EQ(comp.GetAliasPosition(1), 0xFFFFFFFFu);
    Run([&](CAutoPluginDlg& dlg) {
        EXPECT_EQ(Listed(dlg), (std::vector<std::string>{"008", "010", "011"}));
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "plugin-manager").empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow));
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

TEST_F(C075Test, DownloadWithNothingSelectedShowsCompletionAndStartsTheApplier)
{
    Run([&](CAutoPluginDlg& dlg) {
        m_user.OnModal(IDD_DOWNLOAD_STATUS, [](CWnd* pWnd) -> INT_PTR {
            auto* pWindow = static_cast<QWidget*>(static_cast<CQorDlg*>(pWnd)->GetNativeWidget());
            screencheck::Show(pWindow);
            EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "plugin-download-status").empty());
            for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
                ADD_FAILURE() << strFault;
            return IDOK;
        });
        GetDlgItemAs<CButton>(&dlg, IDC_DOWNLOAD)->Click();
    });
    // Two windows: the Plugin Manager and the status window it opened.
    ASSERT_EQ(m_user.Dialogs().size(), 2u);
    EXPECT_EQ(m_user.Dialogs()[0].strCaption, "Downloading Plugins");
    // The four are the applier's path, /PROCESS, this process's id and the program folder.
    EXPECT_EQ(WaitForApplierArgs().size(), 4u);
    EXPECT_FALSE(fs::exists(Local("010")));
}

TEST_F(C075Test, SelectedPluginsAreDownloadedInListOrderAtOrBelowTheHostBuildToo)
{
    Run([&](CAutoPluginDlg& dlg) {
        // Selected in reverse: the list reads 008, 010, 011, so index 2 is 011 and index 0 is 008,
        // yet 008 must be fetched first.
        dlg.m_lbPlugins.SetSel(2); // 011
        dlg.m_lbPlugins.SetSel(0); // 008
        Download(dlg);
    });
    // 008 is not above the host build and DownloadPlugins would pass it over; a plug-in selected
    // by hand is fetched all the same.
    EXPECT_TRUE(fs::exists(Local("008/APPLIED.FTP")));
    EXPECT_TRUE(fs::exists(Local("011/APPLIED.FTP")));
    EXPECT_FALSE(fs::exists(Local("010")));
    struct stat a{}, b{};
    ASSERT_EQ(stat(Local("008/APPLIED.FTP").c_str(), &a), 0);
    ASSERT_EQ(stat(Local("011/APPLIED.FTP").c_str(), &b), 0);
    // Seconds and nanoseconds are compared as a pair, so two markers written in the same second
    // still show their order: (100, 5) comes before (100, 9). Equal times pass, for a coarse file
    // clock.
    EXPECT_LE(std::make_pair(a.st_mtim.tv_sec, a.st_mtim.tv_nsec), std::make_pair(b.st_mtim.tv_sec, b.st_mtim.tv_nsec));
    EXPECT_EQ(WaitForApplierArgs().size(), 4u);
}

TEST_F(C075Test, ASecondDownloadAfterAFailedOneDoesNotCrash)
{
    Run([&](CAutoPluginDlg& dlg) {
        dlg.m_lbPlugins.SetSel(1); // 010
        // Stopped after the window has read its list, so 010 can be selected but not fetched.
        m_server.Stop();
        Download(dlg);
        EXPECT_FALSE(fs::exists(Local("010")));
        fs::remove(Home() + "/applier.args");
        Download(dlg);
        EXPECT_FALSE(fs::exists(Local("010")));
    });
    // The Plugin Manager once and the status window twice make three.
    EXPECT_EQ(m_user.Dialogs().size(), 3u);
}

TEST_F(C075Test, ASiteThatCannotBeReachedLeavesAnEmptyList)
{
    m_server.Stop();
    m_user.ExpectMessageBox("Couldn't connect to the plugin ftp site", IDOK);
    Run([&](CAutoPluginDlg& dlg) {
        EXPECT_EQ(dlg.m_lbPlugins.GetCount(), 0);
        // With no updater Download must still come through and start the applier.
        EXPECT_EQ(dlg.GetUpdater(), nullptr);
        Download(dlg);
    });
    EXPECT_EQ(WaitForApplierArgs().size(), 4u);
}

} // namespace
