// The fingerprint enrolment dialog over the scripted monitor, opened
// modeless and driven as the operator drives it: the start button and the
// finger boxes, Start and Cancel, Find by barcode and by part of a name,
// the finger shown while scanning, closing while a borrower is scanned, a
// saver that fails to start or fails in its run, and how the dialog looks.
#include "FingerprintEnrolDlg.h"
#include "Kel073Ids.h"
#include "ScriptedMonitor.h"

#include "KELCPNT/ComponentMessages.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LFP.h"
#include "testing/Library.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"
#include "testing/TestWindow.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <thread>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

using D = CFingerprintEnrolDlg;

// A saver that will not start: it offers the saver's interface but is
// never runnable.
class CUnstartableSaver : public CQorComponent, public virtual ISaveBorrowerFingers
{
public:
    CUnstartableSaver() : CQorComponent("1022", 1, false) {}
    void* ConvertTo(const char* pszName) override
    {
        if (pszName && std::string(pszName) == "ISaveBorrowerFingers")
            return static_cast<ISaveBorrowerFingers*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    bool IsRunnable() override { return false; }
    void SetBorrowerFingers(const char*, bool*) override {}
    void SetAbort(bool) override {}
    bool GetAbort() override { return false; }
};

class CFingerprintEnrolDlgTest : public CLibraryTest
{
protected:
    CFingerprintEnrolDlgTest()
    {
        CMenuComponents::RegisterModule("Kel073", &GetMenuComponent);
        m_permission.SetRights(CPermission::RightAll);
        Library().AddBorrower("100", {{"SURNAME", "Adams"}, {"GIVENNAME", "Amy"}});
        m_nBaker = Library().AddBorrower("200", {{"SURNAME", "Baker"}, {"GIVENNAME", "Ben"}});
    }
    ~CFingerprintEnrolDlgTest() override
    {
        CMenuComponents::RegisterFactory("1022", {});
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    void SetUp() override { ASSERT_TRUE(m_dlg.Create()); }

    static void Click(CQorDlg& dlg, int nID)
    {
        auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
        ASSERT_NE(pButton, nullptr) << nID;
        ASSERT_TRUE(pButton->IsWindowEnabled()) << nID;
        pButton->Click();
    }
    bool Enabled(int nID) const { return m_dlg.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    std::string Status() const { return m_dlg.GetDlgItemText(IDC_073_STATUS).str(); }
    // The ticked boxes as "0123456789" positions.
    std::string Ticked()
    {
        std::string str;
        for (int n = 0; n < kFingerCount; ++n)
            str += m_dlg.IsFingerChecked(n) ? char('0' + n) : '.';
        return str;
    }
    // Ticks the fingers and starts waiting for borrowers.
    void StartWith(std::initializer_list<int> fingers)
    {
        for (int n : fingers)
            Click(m_dlg, IDC_073_FINGER + n);
        Click(m_dlg, IDOK);
        ASSERT_EQ(m_dlg.GetState(), D::StateWaiting);
    }
    void Type(const char* pszText) { m_dlg.SetDlgItemText(IDC_073_BORROWER, pszText); }
    // Pumps until a saver has been started and its completion has brought
    // the dialog back to waiting.
    bool WaitForTheSaver()
    {
        return PumpMessagesUntil(
            [&] {
                const auto vecCalls = m_monitor.Calls();
                return !vecCalls.empty() && vecCalls.back() == "deleted" && m_dlg.GetRunningSaver() == nullptr;
            },
            CTestWindow::kDefaultWaitMs);
    }

    CPermission m_permission;
    CScriptedUser m_user;
    CMonitorScript m_monitor;
    D m_dlg{nullptr, &m_permission};
    long m_nBaker = 0;
};

// The start button is there exactly while a finger is ticked. Start moves
// to the borrower; Cancel brings the fingers back as they were; Cancel
// while choosing fingers closes.
TEST_F(CFingerprintEnrolDlgTest, StartFollowsTheFingersAndCancelStepsBack)
{
    EXPECT_EQ(m_dlg.GetState(), D::StateChoosing);
    EXPECT_EQ(Status(), "Please select fingers to scan");
    EXPECT_EQ(Ticked(), "..........");
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_FALSE(Enabled(IDC_073_BORROWER));
    EXPECT_FALSE(Enabled(IDC_073_FIND));
    Click(m_dlg, IDC_073_FINGER + 3);
    EXPECT_TRUE(Enabled(IDOK));
    Click(m_dlg, IDC_073_FINGER + 3);
    EXPECT_FALSE(Enabled(IDOK));

    StartWith({0, 9});
    EXPECT_EQ(Status(), "Please enter a borrower");
    for (int n = 0; n < kFingerCount; ++n)
        EXPECT_FALSE(Enabled(IDC_073_FINGER + n)) << n;
    EXPECT_TRUE(Enabled(IDC_073_BORROWER));
    EXPECT_TRUE(Enabled(IDC_073_FIND));
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_EQ(m_dlg.GetDefID(), IDC_073_FIND);
    EXPECT_EQ(CWnd::GetFocus(), m_dlg.GetDlgItem(IDC_073_BORROWER));

    Click(m_dlg, IDCANCEL);
    EXPECT_EQ(m_dlg.GetState(), D::StateChoosing);
    EXPECT_EQ(Ticked(), "0........9");
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_TRUE(Enabled(IDC_073_FINGER + 4));
    EXPECT_FALSE(Enabled(IDC_073_BORROWER));
    EXPECT_EQ(m_dlg.GetResult(), 0);
    Click(m_dlg, IDCANCEL);
    EXPECT_EQ(m_dlg.GetResult(), IDCANCEL);
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

// A barcode typed and Find scans at once: the entry is locked while the
// saver runs, the finger being scanned is the only one ticked, and at the
// end the dialog waits for the next borrower with the selection shown.
TEST_F(CFingerprintEnrolDlgTest, FindWithABarcodeScansAtOnce)
{
    StartWith({0, 9});
    Type("100");
    Click(m_dlg, IDC_073_FIND);
    EXPECT_EQ(m_dlg.GetState(), D::StateSaving);
    EXPECT_EQ(Status(), "Scanning the indicated finger");
    for (int nID : {IDC_073_BORROWER, IDC_073_FIND, IDCANCEL})
        EXPECT_FALSE(Enabled(nID)) << nID;
    // The saver's announcements reach the dialog only as the queue is
    // pumped; one handled now shows what each does.
    m_dlg.SendMessage(WM_FINGER_SCANNING, 0, 9);
    EXPECT_EQ(Ticked(), ".........9");

    ASSERT_TRUE(WaitForTheSaver());
    EXPECT_EQ(m_dlg.GetState(), D::StateWaiting);
    EXPECT_EQ(m_monitor.Calls(), (std::vector<std::string>{"made 1020", "event", "cancel flag", "enrol 0 100 F",
                                                          "enrol 9 100 F", "cancel flag withdrawn", "deleted"}));
    EXPECT_EQ(Ticked(), "0........9");
    EXPECT_EQ(Status(), "Please enter a borrower");
    for (int nID : {IDC_073_BORROWER, IDC_073_FIND, IDCANCEL})
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_EQ(CWnd::GetFocus(), m_dlg.GetDlgItem(IDC_073_BORROWER));
    EXPECT_TRUE(m_user.MessageBoxes().empty());
}

// Part of a name opens the find list; the borrower chosen there is
// scanned. A list left with Cancel scans nobody and keeps the text.
TEST_F(CFingerprintEnrolDlgTest, FindWithPartOfANameOpensTheFindList)
{
    StartWith({4});
    Type("Bak");
    m_user.AnswerModal(IDD_FINGERPRINT_FIND, IDCANCEL);
    Click(m_dlg, IDC_073_FIND);
    PumpWaitingMessages();
    EXPECT_EQ(m_dlg.GetState(), D::StateWaiting);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_073_BORROWER), "Bak");
    EXPECT_TRUE(m_monitor.Calls().empty());

    m_user.OnModal(IDD_FINGERPRINT_FIND, [this](CWnd* pWnd) -> INT_PTR {
        auto* pFind = dynamic_cast<CFindDlg*>(pWnd);
        EXPECT_NE(pFind, nullptr);
        if (!pFind)
            return IDCANCEL;
        EXPECT_EQ(pFind->GetLineCount(), 2);
        auto* pWindow = static_cast<QWidget*>(pFind->GetNativeWidget());
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "fingerprint-find-borrower").empty());
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        EXPECT_TRUE(pFind->SelectRecNo(m_nBaker));
        GetDlgItemAs<CButton>(pFind, IDOK)->Click();
        return pFind->GetResult();
    });
    Click(m_dlg, IDC_073_FIND);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_073_BORROWER), "200");
    ASSERT_TRUE(WaitForTheSaver());
    EXPECT_EQ(m_monitor.Calls().at(3), "enrol 4 200 F");
    EXPECT_EQ(m_dlg.GetState(), D::StateWaiting);
}

// Closing or Cancel while a borrower is scanned is refused with a beep: the
// saver still reports to this window. Its completion brings the dialog
// back, and the dialog then closes as usual.
TEST_F(CFingerprintEnrolDlgTest, ClosingWhileScanningIsRefused)
{
    m_monitor.HoldCompletion();
    StartWith({6});
    Type("100");
    Click(m_dlg, IDC_073_FIND);
    ASSERT_EQ(m_dlg.GetState(), D::StateSaving);
    m_dlg.SendMessage(WM_CLOSE);
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(m_dlg.GetResult(), 0);
    EXPECT_EQ(m_dlg.GetState(), D::StateSaving);
    EXPECT_EQ(m_user.Beeps(), (std::vector<UINT>{MB_OK, MB_OK}));

    m_monitor.Complete();
    ASSERT_TRUE(WaitForTheSaver());
    EXPECT_EQ(m_dlg.GetState(), D::StateWaiting);
    EXPECT_EQ(m_monitor.Calls().at(3), "enrol 6 100 F");
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    m_dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_dlg.GetState(), D::StateChoosing);
    m_dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_dlg.GetResult(), IDCANCEL);
}

// A saver whose run fails (no monitor) is not taken for one that failed to
// start: the dialog scans until the completion, which shows the saver's
// reason and makes the dialog ready for the next borrower.
TEST_F(CFingerprintEnrolDlgTest, ASaverWithoutAMonitorIsReportedAtCompletion)
{
    CMenuComponents::RegisterFactory("1020", {});
    StartWith({1});
    Type("100");
    Click(m_dlg, IDC_073_FIND);
    EXPECT_EQ(m_dlg.GetState(), D::StateSaving);
    EXPECT_EQ(m_user.MessageBoxCount(), 0U);
    m_user.ExpectMessageBox("The fingerprint monitor component could not be found", IDOK,
                            std::string("The fingerprint saver failed"));
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_dlg.GetRunningSaver() == nullptr; }, CTestWindow::kDefaultWaitMs));
    EXPECT_EQ(m_user.MessageBoxCount(), 1U);
    EXPECT_EQ(m_dlg.GetState(), D::StateWaiting);
    EXPECT_EQ(Status(), "Please enter a borrower");
    EXPECT_TRUE(Enabled(IDC_073_BORROWER));
    EXPECT_TRUE(Enabled(IDCANCEL));
}

// A saver that cannot be had or will not start is reported at once with
// its own texts and leaves the dialog waiting for a borrower.
TEST_F(CFingerprintEnrolDlgTest, ASaverThatDoesNotStartIsReportedAtOnce)
{
    struct SCase
    {
        const char* pszName;
        CMenuComponents::Factory fnFactory;
        const char* pszText;
        const char* pszCaption;
    };
    const SCase aCases[] = {
        {"no saver", [] { return nullptr; }, "Unable to find the fingerprint saver component",
         "Fingerprint save error"},
        {"no saver interface", [] { return new CQorComponent("1022", 1, false); },
         "Unable to find the fingerprint saver interface", "Fingerprint save error"},
        {"Invoke refused", [] { return new CUnstartableSaver; }, "The fingerprint saver failed to invoke",
         "The fingerprint saver failed"},
    };
    StartWith({2});
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CMenuComponents::RegisterFactory("1022", c.fnFactory);
        m_user.ExpectMessageBox(c.pszText, IDOK, std::string(c.pszCaption));
        Type("100");
        Click(m_dlg, IDC_073_FIND);
        EXPECT_EQ(m_dlg.GetState(), D::StateWaiting);
        EXPECT_EQ(m_dlg.GetRunningSaver(), nullptr);
        for (int nID : {IDC_073_BORROWER, IDC_073_FIND, IDCANCEL})
            EXPECT_TRUE(Enabled(nID)) << nID;
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 3U);
    EXPECT_TRUE(m_monitor.Calls().empty());
}

TEST_F(CFingerprintEnrolDlgTest, TheDialogOpensSoundOnTheScreen)
{
    auto* pWindow = static_cast<QWidget*>(m_dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    StartWith({3, 6});
    Type("100");
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "fingerprint-enrolment").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    for (const std::string& strFault : screencheck::ControlFaults(pWindow))
        ADD_FAILURE() << strFault;
}

} // namespace

namespace
{
// The dialog needs its three tables: one that cannot be opened keeps it
// shut.
TEST(CFingerprintEnrolDlgOpenTest, ATableThatCannotBeOpenedKeepsTheDialogShut)
{
    CTestLibrary library;
    // Made on a thread of its own, so that this one meets the damage.
    std::thread([] {
        CFPBorr fingers;
        EXPECT_TRUE(fingers.Use(1, 1));
    }).join();
    library.BreakTable("LFP");
    CPermission permission;
    D dlg(nullptr, &permission);
    EXPECT_FALSE(dlg.Create());
}
} // namespace
