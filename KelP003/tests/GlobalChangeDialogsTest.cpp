// The global change dialogs "Membership expiry" (175) and "Textbook" (176)
// driven through the scripted user and the real message queue: their OK
// rule and checks, a run to the end, Cancel and Escape during a run, a
// missing worker, and chosen categories that can no longer be read.
#include "circfiles/1001Component.h"
#include "circfiles/1002Component.h"
#include "circfiles/MembershipExpiryDlg.h"
#include "circfiles/TextbookDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Permission.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "WorkerDialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace globalchangedialogstest
{

namespace
{

using namespace workerdialogtest;
using CExpiryWorker = CTrackedWorker<C1001Component>;
using CTextbookWorker = CTrackedWorker<C1002Component>;

// Typed dates and expected dates both go through this, so the comparisons hold whatever format
// Export(-2) gives.
std::string Text(const CDate& date) { return date.Export(-2).str(); }

// Looks the borrower up by barcode in the stored table, not in the dialog. A blank date is
// returned as "", so that a borrower without an expiry date can be compared like the others.
std::string Expiry(const char* pszBarcode)
{
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    EXPECT_TRUE(borrowers.Seek(borrowers.Key(pszBarcode))) << pszBarcode;
    const CDate date = borrowers.GetDate("EXPIRY");
    return date.IsEmpty() ? "" : Text(date);
}

// Finds the loan by the copy's barcode. There is no case for a blank date, as there is in Expiry:
// the loans of these tests are set up with a due date.
std::string Due(const char* pszCopy)
{
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    EXPECT_TRUE(loans.Seek(loans.Key(pszCopy))) << pszCopy;
    return Text(loans.GetDate("DUEDATE"));
}

// Puts tracked workers behind the component numbers 1001 and 1002, where the dialogs look for
// them. The factory table outlives a test, so the destructor registers empty factories again; as a
// destructor it also runs when SetUp fails.
class CWorkerDialogTest : public CWorkerDialogFixture
{
protected:
    ~CWorkerDialogTest() override
    {
        CMenuComponents::RegisterFactory("1001", {});
        CMenuComponents::RegisterFactory("1002", {});
    }
    // The factories are called later, when a dialog starts a run, so they capture bHold by value.
    // A test may call this again after SetUp to replace the workers; the tests that cancel pass
    // true, to have a run still going when they press the key.
    void UseWorkers(bool bHold)
    {
        CMenuComponents::RegisterFactory("1001", [bHold] { return new CExpiryWorker(bHold); });
        CMenuComponents::RegisterFactory("1002", [bHold] { return new CTextbookWorker(bHold); });
    }
};

// ---- Membership expiry -----------------------------------------------------

class CMembershipExpiryDlgTest : public CWorkerDialogTest
{
protected:
    using Dlg = CMembershipExpiryDlg;

    // The dates and categories are picked so that each filter leaves out someone else: an end date
    // of 28/2/2027 takes in B1 and B2 but not B4, the category Students then drops B1, and B3 has
    // no date to fall in a range.
    void SetUp() override
    {
        Library().AddBorrowerCategory("A", "Adults");
        Library().AddBorrowerCategory("S", "Students");
        Library().AddBorrower("B1", {{"BORRCAT", "A"}, {"EXPIRY", CLibraryBuilder::Day(10, 1, 2027)}});
        Library().AddBorrower("B2", {{"BORRCAT", "S"}, {"EXPIRY", CLibraryBuilder::Day(15, 2, 2027)}});
        Library().AddBorrower("B3", {{"BORRCAT", "S"}, {"EXPIRY", ""}});
        Library().AddBorrower("B4", {{"BORRCAT", "A"}, {"EXPIRY", CLibraryBuilder::Day(20, 3, 2027)}});
        UseWorkers(false);
    }

    // Opens the dialog and runs fn in it; fn leaves it open or closed.
    void Open(const std::function<void(Dlg&)>& fn)
    {
        RunDialog<Dlg>(fn);
        // Checked after the dialog has closed: a worker still counted here was started by the
        // dialog and not destroyed.
        EXPECT_EQ(CExpiryWorker::s_nLive, 0);
    }

    // Adds to the selection, so calling it twice chooses two categories. The search from -1 covers
    // the whole list. A failed ASSERT leaves this helper, not the test that called it.
    static void SelectCategory(Dlg& dlg, const char* pszDesc)
    {
        auto* pList = GetDlgItemAs<CListBox>(&dlg, Dlg::IDC_CATEGORIES);
        const int nItem = pList->FindStringExact(-1, pszDesc);
        ASSERT_GE(nItem, 0) << pszDesc;
        pList->SetSel(nItem, TRUE);
    }

    // Later than the expiry dates given in SetUp, so a changed borrower can't be mistaken for an
    // untouched one.
    const std::string m_newExpiry = Text(CDate(31, 12, 2028));
};

// OK needs a selection and a readable expiry date. Selection 1, the range, also needs at least one
// range date, and neither may be unreadable: a start or an end alone is enough, but a good end
// does not make up for the start "99/99/2027".
TEST_F(CMembershipExpiryDlgTest, OKWaitsForAMethodAnExpiryDateAndForTheRangeARangeDate)
{
    const std::string jan = Text(CDate(1, 1, 2027));
    const struct
    {
        const char* pszName;
        int nSelection; // -1 none
        std::string strFrom;
        std::string strTo;
        std::string strExpiry;
        bool bEnabled;
    } aCases[] = {
        {"nothing chosen", -1, "", "", m_newExpiry, false},
        {"all, no expiry date", 0, "", "", "", false},
        {"all", 0, "", "", m_newExpiry, true},
        {"blank only", 2, "", "", m_newExpiry, true},
        {"range without dates", 1, "", "", m_newExpiry, false},
        {"range, start only", 1, jan, "", m_newExpiry, true},
        {"range, end only", 1, "", jan, m_newExpiry, true},
        {"range, no expiry date", 1, jan, jan, "", false},
        {"unreadable expiry date", 0, "", "", "31/02/2027", false},
        {"unreadable range start", 1, "99/99/2027", jan, m_newExpiry, false},
        {"unreadable range end", 1, jan, "31/13/2027", m_newExpiry, false},
    };
    Open([&](Dlg& dlg) {
        EXPECT_EQ(dlg.GetCaption(), "Membership expiry: Global change: Circulation: Kel");
        // The state on opening, before anything is typed: no selection is made yet, so OK and the
        // range are both off.
        EXPECT_FALSE(IsEnabled(dlg, IDOK));
        EXPECT_FALSE(IsEnabled(dlg, Dlg::IDC_RANGE_FROM));
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Cancel");
        auto* pList = GetDlgItemAs<CListBox>(&dlg, Dlg::IDC_CATEGORIES);
        ASSERT_EQ(pList->GetCount(), 2);
        CText str;
        pList->GetText(0, str);
        EXPECT_EQ(str, "Adults");
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(c.pszName);
            // A row sets all four controls, clearing the unused ones with empty text, so that
            // nothing is left over from the row before.
            Choose(dlg, Dlg::IDC_SELECTION, c.nSelection);
            Type(dlg, Dlg::IDC_RANGE_FROM, c.strFrom.c_str());
            Type(dlg, Dlg::IDC_RANGE_TO, c.strTo.c_str());
            Type(dlg, Dlg::IDC_EXPIRY, c.strExpiry.c_str());
            EXPECT_EQ(IsEnabled(dlg, IDOK), c.bEnabled);
            // The range fields follow the selection and not the dates: in the row "unreadable
            // range start" they stay enabled, so the date can be corrected, while OK is disabled.
            EXPECT_EQ(IsEnabled(dlg, Dlg::IDC_RANGE_FROM), c.nSelection == 1);
            EXPECT_EQ(IsEnabled(dlg, Dlg::IDC_RANGE_TO), c.nSelection == 1);
            EXPECT_EQ(IsEnabled(dlg, Dlg::IDC_RANGE_GROUP), c.nSelection == 1);
        }
        // A disabled OK starts nothing, whatever sends it.
        Click(dlg, IDOK);
        // The last row left OK disabled because of the end date "31/13/2027", so the click above
        // must not have created a worker.
        EXPECT_EQ(dlg.GetWorker(), nullptr);
    });
    EXPECT_EQ(Expiry("B1"), Text(CDate(10, 1, 2027)));
}

TEST_F(CMembershipExpiryDlgTest, ARunChangesTheChosenBorrowersAndLeavesTheRangeAvailable)
{
    Open([&](Dlg& dlg) {
        // A range with an end date and no start, which reaches back without limit.
        Choose(dlg, Dlg::IDC_SELECTION, 1);
        Type(dlg, Dlg::IDC_RANGE_TO, Text(CDate(28, 2, 2027)).c_str());
        Type(dlg, Dlg::IDC_EXPIRY, m_newExpiry.c_str());
        SelectCategory(dlg, "Students");
        Click(dlg, IDOK);
        // The worker reports through the message queue, so the test has to pump it; GetWorker()
        // turning null marks the end of the run. It is an ASSERT because the checks below mean
        // nothing while a run is going.
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetWorker() == nullptr; }, kWaitMs));
        // A result of 0 means that the dialog has not been ended: a completed run leaves it open
        // for another.
        EXPECT_EQ(dlg.GetResult(), 0);
        // The button reads "Cancel" when the dialog opens and "Close" once a run has completed,
        // and its tip changes with it.
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CANCEL_TIP), "{Tip}\nClose");
        EXPECT_TRUE(IsEnabled(dlg, IDOK));
        EXPECT_TRUE(IsEnabled(dlg, Dlg::IDC_RANGE_FROM));
        EXPECT_TRUE(IsEnabled(dlg, Dlg::IDC_RANGE_TO));
        EXPECT_TRUE(IsEnabled(dlg, Dlg::IDC_CATEGORIES));
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    // Only B2: B1 is an adult, B3 has no expiry date, B4 expires later.
    EXPECT_EQ(Expiry("B1"), Text(CDate(10, 1, 2027)));
    EXPECT_EQ(Expiry("B2"), m_newExpiry);
    EXPECT_EQ(Expiry("B3"), "");
    EXPECT_EQ(Expiry("B4"), Text(CDate(20, 3, 2027)));
}

TEST_F(CMembershipExpiryDlgTest, ABorrowerHeldAtAnotherDeskIsNamedWhenTheRunEnds)
{
    CBorrBarcode other;
    ASSERT_TRUE(other.MustUse(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("B2")));
    // Locks the record that the Seek found, so the order matters. The lock is declared outside the
    // dialog's function and lasts to the end of the test, which keeps B2 held for the whole run.
    CRecordLock held(other, 1);
    ASSERT_TRUE(held.IsLocked());
    // Expected before the dialog opens, because the box comes up while the run is being pumped.
    // Its text gives the number of borrowers passed over and then their barcodes.
    m_user.ExpectMessageBox("1 record(s) in use at another desk were passed over and not changed:\r\nB2", IDOK,
                            "Membership expiry", MB_OK | MB_ICONEXCLAMATION);
    Open([&](Dlg& dlg) {
        Choose(dlg, Dlg::IDC_SELECTION, 0);
        Type(dlg, Dlg::IDC_EXPIRY, m_newExpiry.c_str());
        Click(dlg, IDOK);
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetWorker() == nullptr; }, kWaitMs));
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    // B1 and B4 are changed although B2 between them is held: one locked record does not stop the
    // run.
    EXPECT_EQ(Expiry("B1"), m_newExpiry);
    EXPECT_EQ(Expiry("B2"), Text(CDate(15, 2, 2027)));
    EXPECT_EQ(Expiry("B4"), m_newExpiry);
}

TEST_F(CMembershipExpiryDlgTest, CancelOrEscapeDuringARunAbortsItAndTheDialogStaysOpen)
{
    // With ordinary workers the run could be over before the key is pressed; the held ones keep it
    // going until the abort.
    UseWorkers(true);
    for (const bool bEscape : {false, true})
    {
        SCOPED_TRACE(bEscape ? "Escape" : "Cancel");
        m_user.ExpectMessageBox("Operation aborted by user request", IDOK, "Operation failed", MB_OK | MB_ICONERROR);
        Open([&](Dlg& dlg) {
            Choose(dlg, Dlg::IDC_SELECTION, 0);
            Type(dlg, Dlg::IDC_EXPIRY, m_newExpiry.c_str());
            Click(dlg, IDOK);
            ASSERT_NE(dlg.GetWorker(), nullptr);
            // The choices are locked while the worker runs, so they can't change under it.
            EXPECT_FALSE(IsEnabled(dlg, IDOK));
            EXPECT_FALSE(IsEnabled(dlg, Dlg::IDC_SELECTION));
            EXPECT_FALSE(IsEnabled(dlg, Dlg::IDC_EXPIRY));
            EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CANCEL_TIP), "{Tip}\nCancel");
            if (bEscape)
                PressEscape(dlg);
            else
                Click(dlg, IDCANCEL);
            // Cancel during a run asks the worker to stop and does not end the dialog. The result
            // is checked here, before the worker has gone, and again after the pump, when the
            // abort has been reported.
            EXPECT_EQ(dlg.GetResult(), 0);
            ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetWorker() == nullptr; }, kWaitMs));
            EXPECT_EQ(dlg.GetResult(), 0);
            EXPECT_EQ(m_user.MessageBoxCount(), 1u);
            // Clears the count, so that the second pass also expects exactly one box.
            m_user.ClearRecords();
        });
    }
    EXPECT_EQ(Expiry("B1"), Text(CDate(10, 1, 2027)));
}

TEST_F(CMembershipExpiryDlgTest, AMissingWorkerIsReportedAndTheDialogStaysIdle)
{
    // Replaces the factory from SetUp with one that yields no component.
    CMenuComponents::RegisterFactory("1001", [] { return nullptr; });
    m_user.ExpectMessageBox("Unable to start \"expiry date\" component", IDOK, "Component error");
    Open([&](Dlg& dlg) {
        Choose(dlg, Dlg::IDC_SELECTION, 0);
        Type(dlg, Dlg::IDC_EXPIRY, m_newExpiry.c_str());
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.GetWorker(), nullptr);
        // A failed start must give the controls back, so that the user can try again without
        // reopening the dialog.
        EXPECT_TRUE(IsEnabled(dlg, IDOK));
        EXPECT_TRUE(IsEnabled(dlg, Dlg::IDC_SELECTION));
    });
}

TEST_F(CMembershipExpiryDlgTest, ChosenCategoriesThatCannotBeReadStartNothing)
{
    m_user.ExpectMessageBox("The chosen borrower loan categories could not be read", IDOK, "Component error");
    Open([&](Dlg& dlg) {
        Choose(dlg, Dlg::IDC_SELECTION, 0);
        Type(dlg, Dlg::IDC_EXPIRY, m_newExpiry.c_str());
        SelectCategory(dlg, "Adults");
        SelectCategory(dlg, "Students");
        // Both category records go while the dialog is open.
        {
            CLBorrCat categories;
            categories.MustUse(1, 1);
            // Takes the first record again after each Delete and ends when GoTop finds none. The
            // block closes the table before OK is clicked.
            for (int b = categories.GoTop(); b; b = categories.GoTop())
                categories.Delete();
            categories.Pack();
        }
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.GetWorker(), nullptr);
        EXPECT_TRUE(IsEnabled(dlg, IDOK));
    });
    // A run without a chosen category covers all of them, as the test with the held borrower
    // shows. A choice that can't be read must therefore not be taken for an empty one, or
    // borrowers in every category would get the new date.
    for (const char* psz : {"B1", "B2", "B4"})
        EXPECT_NE(Expiry(psz), m_newExpiry) << psz;
    EXPECT_EQ(Expiry("B3"), "");
}

// ---- Textbook --------------------------------------------------------------

class CTextbookDlgTest : public CWorkerDialogTest
{
protected:
    using Dlg = CTextbookDlg;

    // Three copies of one title, of which one matches: C1 is on loan to a textbook member, C2 to a
    // borrower who is not one, and C3 is not on loan.
    void SetUp() override
    {
        Library().AddTitle("T1", "Algebra");
        Library().AddBorrower("BH", {{"BHMEMBER", "T"}});
        Library().AddBorrower("NOTBH");
        for (const char* psz : {"C1", "C2", "C3"})
            Library().AddCopy(psz, "T1", {{"ISBOOKHIRE", "T"}});
        Library().AddLoan("C1", "BH", m_earliest);
        Library().AddLoan("C2", "NOTBH", m_earliest);
        UseWorkers(false);
    }

    void Open(const std::function<void(Dlg&)>& fn)
    {
        RunDialog<Dlg>(fn);
        EXPECT_EQ(CTextbookWorker::s_nLive, 0);
    }

    // Copies, matching and not matching in one string, so a single comparison covers all three:
    // "3/1/2" is three copies, one matching and two not.
    static std::string Counts(Dlg& dlg)
    {
        return dlg.GetDlgItemText(Dlg::IDC_COPIES).str() + "/" + dlg.GetDlgItemText(Dlg::IDC_MATCHING).str() + "/" +
               dlg.GetDlgItemText(Dlg::IDC_NOT_MATCHING).str();
    }

    // Both the due date of the loans and the earliest date typed in the tests, so a match on C1
    // also shows that the lower bound is inclusive.
    const CDate m_earliest{10, 3, 2027};
    const std::string m_newDue = Text(CDate(30, 6, 2027));
};

// Unlike the expiry dialog, this one leaves OK enabled and checks on the click. Each row has a
// single fault, so its message and focus can come from that check alone.
TEST_F(CTextbookDlgTest, ProcessRefusesWhatIsMissing)
{
    const struct
    {
        const char* pszName;
        const char* pszTitle;
        int nAction;
        std::string strDue;
        std::string strEarliest;
        std::string strLatest;
        const char* pszMessage;
        int nFocus;
    } aCases[] = {
        {"no title", "", 0, "", Text(m_earliest), "", "Must select a title", Dlg::IDC_TITLE},
        {"title not on file", "T9", 0, "", Text(m_earliest), "", "Must select a title", Dlg::IDC_TITLE},
        {"modify without a due date", "T1", 1, "", Text(m_earliest), "", "Must enter a due date", Dlg::IDC_DUEDATE},
        {"modify, unreadable due date", "T1", 1, "31/02/2027", Text(m_earliest), "", "Must enter a due date",
         Dlg::IDC_DUEDATE},
        {"no earliest date", "T1", 0, "", "", "", "Must enter an earliest due date", Dlg::IDC_EARLIEST},
        {"unreadable latest date", "T1", 0, "", Text(m_earliest), "99/99/2027", "Must enter a valid latest due date",
         Dlg::IDC_LATEST},
    };
    for (const auto& c : aCases)
        m_user.ExpectMessageBox(c.pszMessage, IDOK, "Textbook", MB_OK | MB_ICONERROR);
    Open([&](Dlg& dlg) {
        EXPECT_EQ(dlg.GetCaption(), "Textbook: Global change: Circulation: Kel");
        EXPECT_EQ(GetDlgItemAs<CComboBox>(&dlg, Dlg::IDC_ACTION)->GetCurSel(), 0);
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(c.pszName);
            Type(dlg, Dlg::IDC_TITLE, c.pszTitle);
            Choose(dlg, Dlg::IDC_ACTION, c.nAction);
            Type(dlg, Dlg::IDC_DUEDATE, c.strDue.c_str());
            Type(dlg, Dlg::IDC_EARLIEST, c.strEarliest.c_str());
            Type(dlg, Dlg::IDC_LATEST, c.strLatest.c_str());
            Click(dlg, IDOK);
            EXPECT_EQ(dlg.GetWorker(), nullptr);
            // The focus goes to the field at fault, ready to be corrected.
            EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(c.nFocus));
            EXPECT_EQ(Counts(dlg), "0/0/0");
        }
    });
    EXPECT_EQ(Due("C1"), Text(m_earliest));
}

TEST_F(CTextbookDlgTest, ViewOnlyCountsAndModifyAlsoMovesTheDueDates)
{
    Open([&](Dlg& dlg) {
        Type(dlg, Dlg::IDC_TITLE, "T1");
        Type(dlg, Dlg::IDC_EARLIEST, Text(m_earliest).c_str());
        Click(dlg, IDOK);
        // The click returns with the run still going, since its end arrives through the queue
        // pumped below.
        EXPECT_FALSE(IsEnabled(dlg, IDOK));
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Cancel");
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetWorker() == nullptr; }, kWaitMs));
        EXPECT_EQ(Counts(dlg), "3/1/2");
        EXPECT_EQ(Due("C1"), Text(m_earliest));

        // A second run in the same dialog: the title and the earliest date are still there from
        // the first.
        Choose(dlg, Dlg::IDC_ACTION, 1);
        Type(dlg, Dlg::IDC_DUEDATE, m_newDue.c_str());
        Click(dlg, IDOK);
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetWorker() == nullptr; }, kWaitMs));
        // The counts start afresh with each run; added to those of the first they would read
        // "6/2/4".
        EXPECT_EQ(Counts(dlg), "3/1/2");
        EXPECT_TRUE(IsEnabled(dlg, IDOK));
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CLOSE_TIP), "{Tip}\nClose");
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(Due("C1"), m_newDue);
    EXPECT_EQ(Due("C2"), Text(m_earliest));
}

TEST_F(CTextbookDlgTest, CloseOrEscapeDuringARunAbortsItAndTheDialogStaysOpen)
{
    UseWorkers(true);
    for (const bool bEscape : {false, true})
    {
        SCOPED_TRACE(bEscape ? "Escape" : "Close");
        m_user.ExpectMessageBox("Operation aborted at user request", IDOK, "Operation failed", MB_OK | MB_ICONERROR);
        Open([&](Dlg& dlg) {
            Type(dlg, Dlg::IDC_TITLE, "T1");
            Choose(dlg, Dlg::IDC_ACTION, 1);
            Type(dlg, Dlg::IDC_DUEDATE, m_newDue.c_str());
            Type(dlg, Dlg::IDC_EARLIEST, Text(m_earliest).c_str());
            Click(dlg, IDOK);
            ASSERT_NE(dlg.GetWorker(), nullptr);
            EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CLOSE_TIP), "{Tip}\nCancel");
            if (bEscape)
                PressEscape(dlg);
            else
                Click(dlg, IDCANCEL);
            EXPECT_EQ(dlg.GetResult(), 0);
            // Once the abort has been asked for, the button is off until the worker has gone, so
            // it can't be asked for twice.
            EXPECT_FALSE(IsEnabled(dlg, IDCANCEL));
            ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetWorker() == nullptr; }, kWaitMs));
            EXPECT_EQ(dlg.GetResult(), 0);
            // The held worker was stopped before it reported a count.
            EXPECT_EQ(Counts(dlg), "0/0/0");
            EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
            EXPECT_EQ(m_user.MessageBoxCount(), 1u);
            m_user.ClearRecords();
        });
    }
    EXPECT_EQ(Due("C1"), Text(m_earliest));
}

TEST_F(CTextbookDlgTest, AMissingWorkerIsReportedAndTheDialogStaysIdle)
{
    CMenuComponents::RegisterFactory("1002", [] { return nullptr; });
    m_user.ExpectMessageBox("Unable to create worker component", IDOK);
    Open([&](Dlg& dlg) {
        Type(dlg, Dlg::IDC_TITLE, "T1");
        Type(dlg, Dlg::IDC_EARLIEST, Text(m_earliest).c_str());
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.GetWorker(), nullptr);
        EXPECT_TRUE(IsEnabled(dlg, IDOK));
        // No run began, so the button must not be left reading "Cancel".
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
    });
}

} // namespace

} // namespace globalchangedialogstest
