// The fingerprint enrolment entry: its place in the menu, offered only
// while the monitor has a reader (the monitor asked is deleted again), and
// fingers enrolled for a borrower through the menu entry with the
// stand-in's simulated reader.
#include "073Component.h"
#include "FingerprintEnrolDlg.h"
#include "Kel073Ids.h"
#include "ScriptedMonitor.h"

#include "QORDB32/L2Appl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LFP.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedUser.h"
#include "testing/TestWindow.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks the module from its exported factory up to stored enrolments. The first test reads the
// properties of both components; the fixture tests replace the monitor, by script or by factory,
// and ask the entry whether it can run. The last test loads the module as a menu would, drives the
// dialog with a scripted user and reads the enrolled fingers back from the table. Monitor
// registrations and the simulated reader setting are shared by the tests, so each change has to be
// undone.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

TEST(C073ComponentTest, TheEntryAndTheSaverOfTheModule)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "073",
                     .nEntryIndex = 0,
                     .vecAliases = {{"Circulation", "Utilities", "Fingerprint", 100}},
                     .nRights = CPermission::RightModify,
                     .nFlags = 66}},
                   2);
    // The caller owns what the factory returns, hence the unique_ptr. The saver has no menu place,
    // so its alias text is empty and its position is NoPosition.
    std::unique_ptr<CQorComponent> pSaver(GetMenuComponent(1));
    ASSERT_NE(pSaver, nullptr);
    EXPECT_STREQ(pSaver->GetID(), "1022");
    EXPECT_EQ(pSaver->GetFlags(), 1);
    EXPECT_EQ(pSaver->m_nDialog, 0);
    EXPECT_EQ(pSaver->GetAliasPart("ISaveBorrowerFingers", 0, 0), CText());
    EXPECT_EQ(pSaver->GetAliasPosition("ISaveBorrowerFingers", 0), CDlgComponent::NoPosition);
}

class C073RunnableTest : public CLibraryTest
{
protected:
    // Puts the usual monitor registration back after a test has replaced it.
    ~C073RunnableTest() override { CFingerprintMonitor::Register(); }
    C073Component m_component;
};

// The entry runs exactly while the monitor of the library's scheme has a
// reader; the monitor it asked is gone again.
TEST_F(C073RunnableTest, RunnableOnlyWhileTheMonitorHasAReader)
{
    struct SCase
    {
        bool bFP2;
        bool bReader;
    };
    // The order matters: the FP2 record stays in the library once added, so both first scheme
    // cases must run before it exists.
    for (const SCase c : {SCase{false, true}, SCase{false, false}, SCase{true, true}, SCase{true, false}})
    {
        SCOPED_TRACE(std::string(c.bFP2 ? "FP2" : "first scheme") + (c.bReader ? ", reader" : ", no reader"));
        if (c.bFP2)
        {
            // The third case adds the record; in the fourth GoTop finds it and nothing is added.
            // The view closes at the end of this block, before the entry is asked.
            CL2Appl appl;
            if (appl.Use(1, 1) && !appl.GoTop())
                CTestLibrary::AddRecord(appl, {{"FP2", "T"}}, {});
        }
        CMonitorScript monitor;
        monitor.SetReader(c.bReader);
        EXPECT_EQ(m_component.IsRunnable(), c.bReader);
        EXPECT_EQ(monitor.Calls(),
                  (std::vector<std::string>{c.bFP2 ? "made 1025" : "made 1020", "reader?", "deleted"}));
    }
}

TEST_F(C073RunnableTest, NoMonitorCannotBeAskedForAReader)
{
    // The empty factory stands for a component that cannot be made, the plain component for one
    // without the monitor interface. Both must give the same exception.
    for (CMenuComponents::Factory fnFactory :
         {CMenuComponents::Factory{}, CMenuComponents::Factory([] { return new CQorComponent("1020", 1, false); })})
    {
        CMenuComponents::RegisterFactory("1020", fnFactory);
        try
        {
            (void)m_component.IsRunnable();
            ADD_FAILURE() << "no exception";
        }
        catch (const CQorException& e)
        {
            EXPECT_STREQ(e.GetMessage(), "Unable to create fingerprint monitor component");
            EXPECT_EQ(e.GetCode(), 4);
        }
    }
}

// Through the menu as kel builds it, with the stand-in monitor: no entry
// without a reader; with the simulated reader the operator ticks two
// fingers, enters a borrower and both fingers are enrolled.
TEST(C073MenuTest, FingersAreEnrolledThroughTheMenuEntry)
{
    CTestLibrary library;
    library.AddBorrower("100", {{"SURNAME", "Adams"}});
    CFingerprintMonitor::SetSimulatedReader(false);
    {
        CMenuEntryRunner runner(KEL073_MODULE_DIR, "Kel073", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        EXPECT_EQ(runner.Find("Circulation", "Utilities", "Fingerprint"), nullptr);
    }
    CFingerprintMonitor::SetSimulatedReader(true);
    CScriptedUser user;
    // A second runner is made because the first one built its menu while no reader was present.
    CMenuEntryRunner runner(KEL073_MODULE_DIR, "Kel073", "31");
    user.OnModal(IDD_FINGERPRINT_ENROL, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CFingerprintEnrolDlg*>(pWnd);
        // Left index, right index, then Start. The fingers come first because Start is disabled
        // until one is ticked.
        for (int nID : {IDC_073_FINGER + 3, IDC_073_FINGER + 6, IDOK})
            GetDlgItemAs<CButton>(&dlg, nID)->Click();
        dlg.SetDlgItemText(IDC_073_BORROWER, "100");
        GetDlgItemAs<CButton>(&dlg, IDC_073_FIND)->Click();
        // The typed code is found, so Find starts the saver before Click returns.
        EXPECT_EQ(dlg.GetState(), CFingerprintEnrolDlg::StateSaving);
        // The saver reports by posted messages, so the test must pump them. The handler that
        // clears the pointer also restores StateWaiting before it returns, which the next check
        // relies on.
        EXPECT_TRUE(PumpMessagesUntil([&] { return dlg.GetRunningSaver() == nullptr; }, CTestWindow::kDefaultWaitMs));
        EXPECT_EQ(dlg.GetState(), CFingerprintEnrolDlg::StateWaiting);
        // The first close only leads from waiting back to choosing fingers; the second ends the
        // dialog.
        dlg.SendMessage(WM_CLOSE);
        dlg.SendMessage(WM_CLOSE);
        return dlg.GetResult();
    });
    EXPECT_TRUE(runner.Run("Circulation", "Utilities", "Fingerprint"));
    CFingerprintMonitor::SetSimulatedReader(false);
    EXPECT_TRUE(user.MessageBoxes().empty());

    CFPBorr fingers;
    ASSERT_TRUE(fingers.Use(0, 1));
    std::set<std::string> setEnrolled;
    for (int bOn = fingers.GoTop(); bOn; bOn = fingers.Skip(1))
        setEnrolled.insert(fingers.GetString("BARCODE", 1).str() + "/" + fingers.GetString("KIND", 1).str() + "/" +
                           fingers.GetString("FINGER", 1).str());
    // F is the saver's kEnrolKind, character 70, and 3 and 6 are the boxes ticked above. A set
    // makes the order of the records irrelevant.
    EXPECT_EQ(setEnrolled, (std::set<std::string>{"100/F/3", "100/F/6"}));
}

} // namespace
