// Borrower codes identified by fingerprint, reported from another thread:
// into the borrower file's find edit (Find pressed) unless it edits; into a
// borrower edit by the rules of the dialog around it; before a window
// exists; and edits made and destroyed while codes arrive.
#include "BorrowerFrameFixture.h"

#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerPage.h"
#include "borrowers/FingerprintBorrowerEdit.h"

#include "KelDlg/FPAware.h"
#include "KelDlg/FindDlg.h"
#include "KelDlg/FileMainDlg.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrow.h"
#include "outside/FingerprintMonitorComponent.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace borrowerframetest;

namespace
{

// Upper limit for waiting on a posted message, in milliseconds; the tests wait for a condition,
// not for the time to pass.
constexpr unsigned kWaitMs = 5000;
constexpr int IDC_CODE = 1030;
constexpr int IDC_GO = 1031;
constexpr UINT IDD_FP_PLAIN = 59601;
constexpr UINT IDD_FP_FILE = 59602;
constexpr UINT IDD_FP_REPORT = 59603;

// Shared by the three templates below, so the dialogs differ in their class alone. Go is the
// default button: it is the one a borrower edit presses when told to, and the one the dialogs
// count.
const DLGITEM s_items[] = {
    {.nID = IDC_CODE, .nKind = DLG_EDIT, .pszText = "Borrower"},
    {.nID = IDC_GO, .nKind = DLG_BUTTON, .pszText = "Go", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
// Static objects, so the three templates are registered before a test creates a dialog by its id.
const CDlgTemplateReg s_regPlain(IDD_FP_PLAIN, "Plain", s_items);
const CDlgTemplateReg s_regFile(IDD_FP_FILE, "File", s_items);
const CDlgTemplateReg s_regReport(IDD_FP_REPORT, "Report", s_items);

// Reports a code as the fingerprint service does, from its own thread.
void Report(const char* pszCode)
{
    // The join means the code has been delivered when Report returns, but its effect on a window
    // has not happened yet: that waits as a posted message until the test's own thread pumps,
    // through Settle or PumpMessagesUntil.
    std::thread([pszCode] { IFPAware::DeliverFingerprint(pszCode); }).join();
}

// Every message posted so far has been handled.
void Settle()
{
    // Several rounds, because handling one message may post another, such as the press of a button
    // after a code has been taken.
    for (int i = 0; i < 3; ++i)
        PumpWaitingMessages();
}

// The dialogs around a borrower edit: each counts the presses of its
// default button (Go).
template <class TBase>
class TEditDlg : public TBase
{
public:
    // The first argument goes to the edit and says whether a code also presses the default button;
    // the others go to the base dialog unchanged.
    template <class... TArgs>
    TEditDlg(char cPressDefault, TArgs&&... args) : TBase(std::forward<TArgs>(args)...), m_edit(cPressDefault)
    {
        this->AddCommand(IDC_GO, IDC_GO, BN_CLICKED, [this](UINT) { ++m_nPressed; });
    }
    // Ties m_edit to the control IDC_CODE. Until this has run the edit is an object without a
    // window.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_CODE, m_edit); }

    CFingerprintBorrowerEdit m_edit;
    int m_nPressed = 0;
};

class CPlainDlg : public TEditDlg<CQorDlg>
{
public:
    explicit CPlainDlg(char cPress) : TEditDlg<CQorDlg>(cPress, IDD_FP_PLAIN) {}
};

class CFileDlg : public TEditDlg<CFileMainDlg>
{
public:
    explicit CFileDlg(char cPress) : TEditDlg<CFileMainDlg>(cPress, IDD_FP_FILE, nullptr, 1, nullptr) {}
    // Gives the base dialog an open borrower table under index 0, so that OnEditsave has a record
    // to edit.
    int OpenFiles() override
    {
        m_view.Use(1, 1);
        SetIndex(0, &m_view);
        return 1;
    }
    // The template has no list and no browsing buttons, so no find dialog is made and there is
    // nothing for EnableBrowse to switch.
    CWnd* CreateFindDlg() override { return nullptr; }
    void EnableBrowse(bool) override {}

    CBorrBarcode m_view;
};

class CReportTestDlg : public TEditDlg<CReportDlg>
{
public:
    CReportTestDlg(char cPress, int nMode) : TEditDlg<CReportDlg>(cPress, IDD_FP_REPORT, nullptr, "TESTF", "", nMode, nullptr) {}
};

class CBorrowerFingerprintTest : public CBorrowerFrameTest
{
protected:
    void SetUp() override
    {
        m_permission.SetRights(CPermission::RightAll);
        // By name the order is 5678 (Adams), 9999 (Moss), 1234 (Zed). The frame therefore opens on
        // 5678, and a find for either of the others shows as a move.
        Library().AddBorrower("1234", {{"SURNAME", "Zed"}});
        Library().AddBorrower("5678", {{"SURNAME", "Adams"}});
        Library().AddBorrower("9999", {{"SURNAME", "Moss"}});
    }
};

TEST_F(CBorrowerFingerprintTest, BrowsingShowsTheIdentifiedBorrower)
{
    // The setting is static and outlives the test, so it is switched off again at the end. A
    // failed ASSERT inside the lambda leaves only the lambda, and that last line still runs.
    CFingerprintMonitor::SetSimulatedReader(true);
    RunFrame([](CBorrowerMainDlg& frame) {
        ASSERT_EQ(Shown(frame), "5678"); // first by name
        // Goes through the fingerprint monitor instead of delivering straight to the registered
        // windows as Report does, so the monitor's part of the path is tested too.
        std::thread([] { CFingerprintMonitor::SimulateIdentification("9999"); }).join();
        ASSERT_TRUE(PumpMessagesUntil([&] { return Shown(frame) == "9999"; }, kWaitMs));
        EXPECT_EQ(frame.GetDlgItemText(IDC_FM_FINDEDIT), "9999");
        EXPECT_EQ(frame.GetFindDlg()->GetSelectedRecNo(), frame.GetView()->RecNo());
    });
    CFingerprintMonitor::SetSimulatedReader(false);
}

TEST_F(CBorrowerFingerprintTest, EditingIgnoresTheCode)
{
    RunFrame([](CBorrowerMainDlg& frame) {
        // A mark in the find edit: it shows that the code neither replaced the text nor emptied
        // it.
        frame.SetDlgItemText(IDC_FM_FINDEDIT, "typed");
        GetDlgItemAs<CButton>(&frame, IDC_FM_EDITSAVE)->Click();
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        Report("9999");
        Settle();
        // The code did reach the frame and is kept as pending; it is the editing state that stops
        // it from going into the find edit.
        EXPECT_EQ(frame.GetPendingCode(), "9999");
        EXPECT_EQ(frame.GetDlgItemText(IDC_FM_FINDEDIT), "typed");
        EXPECT_EQ(Shown(frame), "5678");
    });
}

TEST_F(CBorrowerFingerprintTest, EmptyCodeEmptiesTheFindEditAndPressesNothing)
{
    RunFrame([](CBorrowerMainDlg& frame) {
        // Moves off the first borrower, where an empty Find would change nothing and so could not
        // be noticed.
        GetDlgItemAs<CButton>(&frame, CBorrowerDetailsDlg::IDC_NEXT)->Click();
        ASSERT_EQ(Shown(frame), "9999");
        frame.SetDlgItemText(IDC_FM_FINDEDIT, "typed");
        Report("");
        ASSERT_TRUE(PumpMessagesUntil([&] { return frame.GetDlgItemText(IDC_FM_FINDEDIT).IsEmpty(); }, kWaitMs));
        // The edit is empty by now; this gives a press of Find that might have been posted as well
        // the time to show itself.
        Settle();
        EXPECT_EQ(Shown(frame), "9999"); // an empty Find would have gone to the first
    });
}

TEST_F(CBorrowerFingerprintTest, CodeBeforeTheWindowIsKeptAndNothingPosted)
{
    // The frame object exists and receives codes from here on, but its window is only made in
    // DoModal.
    CBorrowerMainDlg frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
    Report("9999");
    EXPECT_EQ(frame.GetPendingCode(), "9999");
    m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [](CWnd* pWnd) -> INT_PTR {
        auto& open = *static_cast<CBorrowerMainDlg*>(pWnd);
        // Gives a message posted for the early code the chance to arrive. The find edit must still
        // be empty and the first borrower shown: a kept code is not caught up on when the window
        // opens.
        Settle();
        EXPECT_EQ(open.GetDlgItemText(IDC_FM_FINDEDIT), "");
        EXPECT_EQ(Shown(open), "5678");
        return IDCANCEL;
    });
    frame.DoModal();
}

// The Borrower page's master field: its nearest dialog is the page, so it
// takes a code whatever the frame does, and presses nothing.
TEST_F(CBorrowerFingerprintTest, MasterFieldOnThePageTakesCodesInEveryState)
{
    RunFrame([](CBorrowerMainDlg& frame) {
        CFingerprintBorrowerEdit& master = frame.GetBorrowerPage()->GetMasterEdit();
        // The frame is browsing, so this code goes both into the master field and into the find
        // edit. The second one comes while editing and goes into the master field alone.
        Report("1234");
        ASSERT_TRUE(PumpMessagesUntil([&] { return master.GetWindowTextString() == "1234"; }, kWaitMs));
        GetDlgItemAs<CButton>(&frame, IDC_FM_EDITSAVE)->Click();
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        Report("9999");
        ASSERT_TRUE(PumpMessagesUntil([&] { return master.GetWindowTextString() == "9999"; }, kWaitMs));
        Settle();
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEdit); // nothing pressed
        // The frame took the first code into its find edit, not the second.
        EXPECT_EQ(frame.GetDlgItemText(IDC_FM_FINDEDIT), "1234");
    });
}

TEST_F(CBorrowerFingerprintTest, BorrowerEditFollowsTheDialogAroundIt)
{
    // One surrounding dialog: fnMake builds it with the given press flag, fnPrepare brings it into
    // its state once its window exists (null: nothing to do), and bTakes says whether the edit
    // should accept the code.
    struct SCase
    {
        const char* pszWhat;
        std::function<std::unique_ptr<CQorDlg>(char)> fnMake;
        std::function<void(CQorDlg&)> fnPrepare;
        bool bTakes;
    };
    // The three dialogs share no base that has m_edit, hence the casts. The last one casts to a
    // reference, so an unexpected type throws instead of giving a null pointer.
    auto edit = [](CQorDlg& dlg) -> CFingerprintBorrowerEdit& {
        if (auto* p = dynamic_cast<CPlainDlg*>(&dlg))
            return p->m_edit;
        if (auto* p = dynamic_cast<CFileDlg*>(&dlg))
            return p->m_edit;
        return dynamic_cast<CReportTestDlg&>(dlg).m_edit;
    };
    auto pressed = [](CQorDlg& dlg) {
        if (auto* p = dynamic_cast<CPlainDlg*>(&dlg))
            return p->m_nPressed;
        if (auto* p = dynamic_cast<CFileDlg*>(&dlg))
            return p->m_nPressed;
        return dynamic_cast<CReportTestDlg&>(dlg).m_nPressed;
    };
    // A file dialog lets the code in only while it edits, a report dialog in mode 2 but not in
    // mode 1, and a plain dialog as it is.
    const SCase aCases[] = {
        {"plain dialog", [](char c) { return std::make_unique<CPlainDlg>(c); }, nullptr, true},
        {"file dialog browsing", [](char c) { return std::make_unique<CFileDlg>(c); }, nullptr, false},
        {"file dialog editing", [](char c) { return std::make_unique<CFileDlg>(c); },
         [](CQorDlg& dlg) { static_cast<CFileDlg&>(dlg).OnEditsave(); }, true},
        {"report dialog, mode 1", [](char c) { return std::make_unique<CReportTestDlg>(c, 1); }, nullptr, false},
        {"report dialog, mode 2", [](char c) { return std::make_unique<CReportTestDlg>(c, 2); }, nullptr, true},
    };
    for (const SCase& c : aCases)
        for (char cPress : {char(0), char(1)})
        {
            SCOPED_TRACE(std::string(c.pszWhat) + (cPress ? ", pressing" : ""));
            std::unique_ptr<CQorDlg> pDlg = c.fnMake(cPress);
            ASSERT_TRUE(pDlg->Create());
            if (c.fnPrepare)
                c.fnPrepare(*pDlg);
            Report("1234");
            Settle();
            // cPress, 0 or 1, serves as the expected number of presses. It does not depend on
            // bTakes: a dialog that refuses the text still has its default button pressed when the
            // flag is set.
            ASSERT_TRUE(PumpMessagesUntil([&] { return pressed(*pDlg) == cPress; }, kWaitMs));
            EXPECT_EQ(edit(*pDlg).GetWindowTextString() == "1234", c.bTakes);
            Settle();
            // Counted again after more pumping, so that a second press from the same code would be
            // found.
            EXPECT_EQ(pressed(*pDlg), cPress);
            pDlg->DestroyWindow();
        }
}

// Edits made and destroyed while codes arrive: each unregisters first in
// its own destructor, before its pending code goes. The code is long enough
// to live on the heap, so that a report reaching a pending code already
// destroyed is a use after free (AddressSanitizer).
TEST_F(CBorrowerFingerprintTest, EditsComeAndGoWhileCodesArrive)
{
    static const char* const kCode = "B1234567890123456789012345";
    // Taken before this test makes an edit, so the count at the end does not depend on what else
    // is registered.
    const int nRegisteredBefore = IFPAware::GetRegisteredCount();
    std::atomic<bool> bStop{false};
    std::atomic<long> nDelivered{0};
    // Delivers without a pause while the main thread makes and destroys edits, so that deliveries
    // fall into constructors and destructors. The counters are atomic because both threads use
    // them.
    std::thread deliverer([&] {
        while (!bStop)
            nDelivered += IFPAware::DeliverFingerprint(kCode);
    });
    for (int i = 0; i < 2000; ++i)
    {
        auto pEdit = std::make_unique<CFingerprintBorrowerEdit>(0);
        // Every twentieth pass, 100 of the 2000, also makes a dialog with a window, so that
        // messages are posted to a window about to go. The other passes have only an edit without
        // one.
        if (i % 20 == 0)
        {
            CPlainDlg dlg(0);
            ASSERT_TRUE(dlg.Create());
            PumpWaitingMessages();
            dlg.DestroyWindow();
        }
        pEdit.reset();
    }
    // After all the coming and going one more dialog must still receive the code, which shows that
    // delivery goes on working.
    CPlainDlg last(0);
    ASSERT_TRUE(last.Create());
    ASSERT_TRUE(PumpMessagesUntil([&] { return last.m_edit.GetWindowTextString() == kCode; }, kWaitMs));
    bStop = true;
    // Joined before the window goes and the counts are read, so that no delivery is under way any
    // more.
    deliverer.join();
    last.DestroyWindow();
    PumpWaitingMessages();
    EXPECT_GT(nDelivered, 0);
    // The one extra is the edit in "last": its window is destroyed, but the object lives to the
    // end of the test and stays registered until its destructor.
    EXPECT_EQ(IFPAware::GetRegisteredCount(), nRegisteredBefore + 1);
}

} // namespace
