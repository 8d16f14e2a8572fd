// The claims dialog over the fixture orders: the due dates it completes when
// it opens, the late lines it collects, the suppliers it claims from, the
// marking after the question, and the claims lock.
#include "LateOrderFixture.h"

#include "Kel192Ids.h"
#include "LateOrderRptDlg.h"
#include "LateOrderView.h"
#include "LateSuppName.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Locker.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

using namespace kel192test;

namespace
{

// The wording PostReport uses for its question; Finish expects this text, so a changed wording
// fails the tests that end a run.
constexpr const char* kPrinted = "Did the claims for late orders print successfully?";

// Drives one real dialog without the report engine: Open makes it, SetScope fills in the controls,
// PreReport in the test collects the lines, Lines or Walked read them back, and Finish ends the
// run. PreReport needs Open before it, and a run that succeeded needs Finish, because the claims
// lock is held in between.
class CLateOrderDlgTest : public CLateOrderFixture
{
protected:
    CLateOrderDlgTest() { m_permission.SetRights(CPermission::RightAll); }
    ~CLateOrderDlgTest() override
    {
        // A test may have destroyed and reset its dialog already, so the pointer is checked first.
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    // Opens the dialog as the host does, with the views a run opens.
    CLateOrderRptDlg& Open()
    {
        // Assigning drops an earlier dialog object, so a test that opens twice destroys the first
        // window itself.
        m_pDlg = std::make_unique<CLateOrderRptDlg>(nullptr, &m_permission);
        EXPECT_TRUE(m_pDlg->Create());
        EXPECT_TRUE(m_pDlg->OpenViews());
        return *m_pDlg;
    }

    // The scope of a run as the operator sets it: "" for From means All.
    void SetScope(const char* pszFrom, const char* pszTo = "", int nEmail = 0, bool bUnprinted = true)
    {
        CLateOrderRptDlg& dlg = *m_pDlg;
        // An empty From clicks All and leaves pszTo unread. Otherwise Range is clicked first and
        // the two names are filled in after it.
        if (*pszFrom == 0)
            GetDlgItemAs<CButton>(&dlg, IDC_192_ALL)->Click();
        else
        {
            GetDlgItemAs<CButton>(&dlg, IDC_192_RANGE)->Click();
            dlg.SetDlgItemText(IDC_192_FROM, pszFrom);
            dlg.SetDlgItemText(IDC_192_TO, pszTo);
        }
        // The index is the e-mail choice: in the scope cases 0 takes suppliers of both kinds, 1
        // those with an address and 2 those without.
        GetDlgItemAs<CComboBox>(&dlg, IDC_192_EMAIL)->SetCurSel(nEmail);
        GetDlgItemAs<CButton>(&dlg, IDC_192_UNPRINTED)->SetCheck(bUnprinted ? BST_CHECKED : BST_UNCHECKED);
        dlg.SetDlgItemText(IDC_192_MESSAGE, "Please deliver these items.");
    }

    // Every line collected, in the table's order: "S1 T1 S2 T3".
    std::string Lines()
    {
        CLateOrderView& lines = m_pDlg->GetLateOrders();
        // Lifts the restriction that a walk may have left on the lines; otherwise one supplier's
        // part would be read instead of the whole table.
        lines.SetRestrictTo("", nullptr);
        std::string str;
        for (int bOn = lines.GoTop(); bOn; bOn = lines.Skip(1))
            str += (str.empty() ? "" : " ") + lines.GetString("SUPCODE").str() + " " + lines.GetString("BRLK").str();
        return str;
    }

    // "supplier: title title; ..." as a layout walks the views.
    std::string Walked()
    {
        std::string str;
        CDBViewOuter* pSuppliers = m_pDlg->GetDBFile(kLateOrderAlias);
        for (int bOn = pSuppliers->GoTop(); bOn; bOn = pSuppliers->Skip(1))
        {
            str += (str.empty() ? "" : "; ") + pSuppliers->GetString("SUPNAME").str() + ":";
            // Nothing here restricts the lines. Moving the supplier view does that, which is why
            // the inner loop gives just the current supplier's titles.
            CDBViewOuter* pLines = m_pDlg->GetDBFile(kOrderLinesAlias);
            for (int bLine = pLines->GoTop(); bLine; bLine = pLines->Skip(1))
                str += " " + pLines->GetString("BRLK").str();
        }
        return str;
    }

    // Ends a run as PostReport does after the question.
    void Finish(int nAnswer)
    {
        // Expected before the call, because the question is asked and answered inside PostReport.
        m_user.ExpectMessageBox(kPrinted, nAnswer, "Orders", MB_YESNO);
        m_pDlg->PostReport();
    }

    // Takes the lock and gives it back at once, so the check leaves nothing held. It answers false
    // while a run of this same process holds the lock.
    static bool LockIsFree()
    {
        if (!CLocker::Lock(kClaimsLock, 0))
            return false;
        CLocker::Unlock(kClaimsLock);
        return true;
    }

    // Declared before m_pDlg so that it is destroyed after the dialog, which was given its
    // address.
    CPermission m_permission;
    std::unique_ptr<CLateOrderRptDlg> m_pDlg;
};

} // namespace

// Opens the dialog twice: first while another view holds the record, so the item stays undated,
// then with the lock gone, so the date is completed.
TEST_F(CLateOrderDlgTest, OpeningCompletesTheDueDatesOfOrderedItems)
{
    // A second view holding the record keeps the item as it is for now.
    {
        CLWish other;
        ASSERT_TRUE(other.Use(1, 1));
        ASSERT_TRUE(other.GoTo(m_nBlank));
        ASSERT_TRUE(other.Lock(1, -1));
        // The lock has to be in place before this call, since opening is when the dates are
        // completed.
        Open();
        EXPECT_TRUE(Item(m_nBlank).due.IsEmpty());
        other.Unlock(-1);
        m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
    Open();
    // The order's date and the supplier's lead time.
    EXPECT_EQ(Item(m_nBlank).due, CDate(10, 3, 2026));
    // The lead time is stored along with the date; the item that already had a date keeps 0 below.
    EXPECT_EQ(Item(m_nBlank).nDelivery, 7);
    // No supplier, or no order: left without a date.
    EXPECT_TRUE(Item(m_nNoSupplier).due.IsEmpty());
    EXPECT_TRUE(Item(m_nNoOrder).due.IsEmpty());
    // An item with a date keeps it.
    EXPECT_EQ(Item(m_nLate).due, CDate(14, 3, 2026));
    EXPECT_EQ(Item(m_nLate).nDelivery, 0);
}

TEST_F(CLateOrderDlgTest, LateLinesAreOrderedItemsDueBeforeToday)
{
    Open();
    // T1 is due yesterday, T2 was claimed before, T3 got its order's date
    // on opening; T4 is due today, T5 and T6 have no due date, T7 is a
    // wish.
    struct SCase
    {
        bool bUnprinted;
        const char* pszLines;
    };
    // T2 is the whole difference between the cases: it was claimed before, so it is collected when
    // the Unprinted box is off.
    const SCase aCases[] = {
        {true, "S1 T1 S2 T3"},
        {false, "S1 T1 S1 T2 S2 T3"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.bUnprinted ? "unprinted only" : "claimed again");
        SetScope("", "", 0, c.bUnprinted);
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Lines(), c.pszLines);
        // Ending the run gives the claims lock back; without that the next PreReport would be
        // refused.
        Finish(IDNO);
    }
    // Two runs later the item without an order is still undated, so collecting lines does not fill
    // in what opening left blank.
    EXPECT_TRUE(Item(m_nNoOrder).due.IsEmpty());
}

TEST_F(CLateOrderDlgTest, OnlySuppliersWithLateLinesInTheScopeAreClaimed)
{
    Open();
    struct SCase
    {
        const char* pszWhy;
        const char* pszFrom;
        const char* pszTo;
        int nEmail;
        const char* pszWalked;  // "" nothing to print
        const char* pszToShown;
    };
    // An empty To takes the From name when the run starts. "Aardvark" alone thus becomes the range
    // Aardvark to Aardvark, which holds no supplier, and the To box shows "Aardvark" although
    // nothing is printed.
    const SCase aCases[] = {
        {"all: Cheap Paper has no late line", "", "", 0, "Acme Books: T1; Best Supplies: T3", ""},
        {"with an e-mail address", "", "", 1, "Acme Books: T1", ""},
        {"without an e-mail address", "", "", 2, "Best Supplies: T3", ""},
        {"To taken from From", "Best Supplies", "", 0, "Best Supplies: T3", "Best Supplies"},
        {"a range ending at a supplier without late lines", "Acme Books", "Cheap Paper", 0,
         "Acme Books: T1; Best Supplies: T3", "Cheap Paper"},
        {"a range without a supplier that has e-mail", "Best Supplies", "Cheap Paper", 1, "", "Cheap Paper"},
        {"before the first name", "Aardvark", "", 0, "", "Aardvark"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        SetScope(c.pszFrom, c.pszTo, c.nEmail);
        // Set up before PreReport, which shows this box itself and then returns false.
        if (*c.pszWalked == 0)
            m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(m_pDlg->PreReport(), *c.pszWalked != 0);
        EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_192_TO), CText(c.pszToShown));
        // A run with nothing to print asks no question, so there is nothing for Finish to answer.
        if (*c.pszWalked == 0)
            continue;
        EXPECT_EQ(Walked(), c.pszWalked);
        // The walk left the lines restricted to its last supplier; the
        // suppliers pass as before.
        EXPECT_EQ(Walked(), c.pszWalked);
        Finish(IDNO);
    }
}

TEST_F(CLateOrderDlgTest, YesMarksThePrintedSuppliersLinesAndBothAnswersReset)
{
    CLateOrderRptDlg& dlg = Open();
    auto* pFormats = GetDlgItemAs<CReportCombo>(&dlg, IDC_192_FORMAT);
    // No has to come first: Yes marks T1 as claimed, and Acme Books would then have no unprinted
    // line left for a second run.
    for (const int nAnswer : {IDNO, IDYES})
    {
        SCOPED_TRACE(nAnswer == IDYES ? "yes" : "no");
        // The format, the range and the e-mail choice are moved off their reset values, so the
        // checks after Finish cannot pass on untouched controls.
        ASSERT_TRUE(pFormats->ChooseLayout("01"));
        SetScope("Acme Books");
        GetDlgItemAs<CComboBox>(&dlg, IDC_192_EMAIL)->SetCurSel(1);
        ASSERT_TRUE(dlg.PreReport());
        Finish(nAnswer);
        EXPECT_EQ(Item(m_nLate).bClaimed, nAnswer == IDYES);
        EXPECT_FALSE(Item(m_nBlank).bClaimed);  // Best Supplies was not claimed from
        EXPECT_FALSE(Item(m_nWish).bClaimed);
        // Holds after No as well, so this mark dates from before the runs and is not cleared by
        // them.
        EXPECT_TRUE(Item(m_nOld).bClaimed);
        EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_192_ALL)->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_192_RANGE)->GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_192_FROM), CText());
        EXPECT_EQ(dlg.GetDlgItemText(IDC_192_TO), CText());
        EXPECT_EQ(dlg.GetDlgItemText(IDC_192_MESSAGE), CText());
        EXPECT_FALSE(dlg.GetDlgItem(IDC_192_FROM)->IsWindowEnabled());
        EXPECT_EQ(pFormats->GetCurSel(), -1);
        EXPECT_EQ(GetDlgItemAs<CComboBox>(&dlg, IDC_192_EMAIL)->GetCurSel(), 0);
        EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_192_UNPRINTED)->GetCheck(), BST_CHECKED);
        // The cast relies on kLateOrderAlias naming the CLateSuppName view. Its filter belongs to
        // one run and must be off afterwards.
        EXPECT_FALSE(static_cast<CLateSuppName*>(dlg.GetView(kLateOrderAlias))->IsFilterOn());
        EXPECT_TRUE(LockIsFree());
    }
}

TEST_F(CLateOrderDlgTest, TheClaimsLockKeepsASecondRunOutAndIsReleasedAfterEveryRun)
{
    Open();
    ASSERT_TRUE(CLocker::Lock(kClaimsLock, 0));
    // With claimed lines let in there would be three lines to collect, so the empty result below
    // comes from the lock alone.
    SetScope("", "", 0, false);
    EXPECT_FALSE(m_pDlg->PreReport());
    EXPECT_EQ(Lines(), "");
    CLocker::Unlock(kClaimsLock);
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    EXPECT_FALSE(Item(m_nLate).bClaimed);

    // A run that prints, and one with nothing to print.
    SetScope("");
    ASSERT_TRUE(m_pDlg->PreReport());
    // The lock is held from PreReport until PostReport, so no second run can collect lines that
    // are still waiting to be marked.
    EXPECT_FALSE(LockIsFree());
    Finish(IDYES);
    EXPECT_TRUE(LockIsFree());
    SetScope("Zebra");
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    // No PostReport follows a run without suppliers, so PreReport has to release the lock itself.
    EXPECT_FALSE(m_pDlg->PreReport());
    EXPECT_TRUE(LockIsFree());
}

TEST_F(CLateOrderDlgTest, TheAccountIsPrintedOnlyWhenTheSupplierHasOne)
{
    Open();
    SetScope("");
    ASSERT_TRUE(m_pDlg->PreReport());
    std::string str;
    CDBViewOuter* pSuppliers = m_pDlg->GetDBFile(kLateOrderAlias);
    // Retrieve answers for the supplier the view stands on. Acme Books gives its account with the
    // label; Best Supplies gives an empty text, not a bare label.
    for (int bOn = pSuppliers->GoTop(); bOn; bOn = pSuppliers->Skip(1))
        str += "[" + m_pDlg->Retrieve("ACCOUNT_IF_EXISTS").str() + "]";
    EXPECT_EQ(str, "[Account: AC-100][]");
    // Read before Finish, because ending a run clears the message field.
    EXPECT_EQ(m_pDlg->Retrieve("LATE_ORDER_MESSAGE"), CText("Please deliver these items."));
    Finish(IDNO);
}

TEST_F(CLateOrderDlgTest, TheDialogFitsTheScreen)
{
    CLateOrderRptDlg& dlg = Open();
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "claims-for-late-orders").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    // Reported one by one without stopping, so a single run lists every fault found.
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

TEST_F(CLateOrderDlgTest, TheWorkingDirectoryComesBackAfterARunAndOnClosing)
{
    // Taken before Open, since this is the directory the dialog is expected to return to.
    const std::filesystem::path start = std::filesystem::current_path();
    Open();
    const std::filesystem::path elsewhere = m_library.GetHome();
    // Closing comes last, because the run case still needs the dialog.
    for (const bool bClose : {false, true})
    {
        SCOPED_TRACE(bClose ? "closing" : "after a run");
        std::filesystem::current_path(elsewhere);
        if (bClose)
        {
            m_pDlg->DestroyWindow();
            m_pDlg.reset();
        }
        else
        {
            SetScope("");
            ASSERT_TRUE(m_pDlg->PreReport());
            Finish(IDNO);
        }
        EXPECT_EQ(std::filesystem::current_path(), start);
    }
    // A failed EXPECT_EQ does not end the test, so this still puts the directory back for later
    // tests.
    std::filesystem::current_path(start);
}

TEST_F(CLateOrderDlgTest, ATemporaryTableThatCannotBeMadeEndsTheDialog)
{
    // The setting is static and would reach later tests, so the call with 0 below switches it off
    // again.
    CDBView::FailIndexCreationForTest("LLATEORD.D", 1);
    m_user.ExpectMessageBox("Unable to create temporary file", IDOK, "Late orders", MB_OK | MB_ICONEXCLAMATION);
    m_user.AnswerModal(IDD_LATEORDER, IDOK);
    {
        // Open is not used here, because it expects the views to open.
        CLateOrderRptDlg dlg(nullptr, &m_permission);
        // The result is 3 and not the IDOK prepared above, so the failure decided how the dialog
        // ended.
        EXPECT_EQ(dlg.DoModal(), 3);
    }
    CDBView::FailIndexCreationForTest("LLATEORD.D", 0);
    // The item is still undated: the dialog ended before it completed the due dates.
    EXPECT_TRUE(Item(m_nBlank).due.IsEmpty());
}
