// The four dialogs that run a worker, opened through their menu entries as
// kel opens them (the module loaded as the host loads it), each running its
// worker to the end over a small library through the scripted user.
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LRequest.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedUser.h"
#include "WorkerDialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace workerdialogsmenutest
{

namespace
{

using namespace workerdialogtest;

// One day serves as the calendar day, the day of the loan and the period of the statistics run, so
// that run has exactly one loan to count.
const CDate kDay(5, 3, 2027);
std::string Text(const CDate& date) { return date.Export(-2).str(); }

class CWorkerDialogsMenuTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        CTestLibrary& lib = Library();
        lib.AddBorrowerCategory("A", "Adults");
        // EXPIRY starts empty, so the date found after the first entry can only have come from its
        // run.
        lib.AddBorrower("B1", {{"BHMEMBER", "T"}, {"EXPIRY", ""}});
        lib.AddTitle("T1", "Algebra");
        lib.AddCopy("C1", "T1", {{"ISBOOKHIRE", "T"}});
        lib.AddLoan("C1", "B1", kDay, {{"LENT", kDay.DtoS()}});
        lib.AddCalendarDay(kDay);
        CLRequest requests;
        // The last entry works on this request: its run must leave a record for T1 and B1 that the
        // CLBibreq search at the end finds.
        CTestLibrary::AddRecord(requests, {{"REQNO", "1"}, {"BRLK", "T1"}, {"BORRCODE", "B1"}}, {});
    }

    // Opens the entry and runs fn in its dialog, then closes it.
    void Open(CMenuEntryRunner& runner, UINT nTemplate, const char* pszMenu, const char* pszSubmenu,
              const char* pszItem, unsigned nPosition, const std::function<void(CQorDlg&)>& fn)
    {
        SCOPED_TRACE(pszItem);
        const CMenuEntry* pEntry = runner.Find(pszMenu, pszSubmenu, pszItem);
        // A failed ASSERT leaves only this method; the test itself goes on with its next step.
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->nPosition, nPosition);
        bool bOpened = false;
        // The handler has to be in place before runner.Run, which opens the dialog and returns
        // after it has closed.
        m_user.OnModal(nTemplate, [&](CWnd* pWnd) -> INT_PTR {
            bOpened = true;
            auto& dlg = *static_cast<CQorDlg*>(pWnd);
            fn(dlg);
            // fn must have waited for its worker to end, because Cancel is expected to close the
            // dialog at once here.
            Click(dlg, IDCANCEL);
            EXPECT_EQ(dlg.GetResult(), IDCANCEL);
            return dlg.GetResult();
        });
        EXPECT_TRUE(runner.Run(pszMenu, pszSubmenu, pszItem));
        EXPECT_TRUE(bOpened);
        // The records are never cleared in this test, so each call also covers the entries opened
        // before it.
        EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    }

    CScriptedUser m_user;
};

TEST_F(CWorkerDialogsMenuTest, EachEntryOpensItsDialogWhichRunsItsWorkerToTheEnd)
{
    // The module is loaded once and the runner is kept for all four entries.
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();

    const std::string strExpiry = Text(CDate(31, 12, 2028));
    Open(runner, 17500, "Circulation", "Global Change", "Membership expiry", 40, [&](CQorDlg& dlg) {
        Choose(dlg, 13001, 2);
        Type(dlg, 13009, strExpiry.c_str());
        Click(dlg, IDOK);
        // The end of this run is recognised by the Cancel button's text changing to "Close".
        EXPECT_TRUE(PumpMessagesUntil([&] { return dlg.GetDlgItemText(IDCANCEL) == "Close"; }, kWaitMs));
    });
    {
        // The block ends the use of the borrower table before the next entry opens its dialog.
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
        EXPECT_EQ(Text(borrowers.GetDate("EXPIRY")), strExpiry);
    }

    const std::string strDue = Text(CDate(30, 6, 2027));
    Open(runner, 17600, "Circulation", "Global Change", "Textbook", 45, [&](CQorDlg& dlg) {
        Type(dlg, 15001, "T1");
        Choose(dlg, 15003, 1);
        Type(dlg, 15009, Text(kDay).c_str());
        Type(dlg, 15008, strDue.c_str());
        Click(dlg, IDOK);
        EXPECT_TRUE(PumpMessagesUntil([&] { return dlg.GetDlgItemText(15005) == "1"; }, kWaitMs));
        // The count in 15005 may show before the run is over, so the test also waits for OK to be
        // enabled before it reads the other fields and lets the dialog close.
        EXPECT_TRUE(PumpMessagesUntil([&] { return IsEnabled(dlg, IDOK); }, kWaitMs));
        EXPECT_EQ(dlg.GetDlgItemText(15004), "1");
        EXPECT_EQ(dlg.GetDlgItemText(15006), "0");
    });
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        ASSERT_TRUE(loans.Seek(loans.Key("C1")));
        EXPECT_EQ(Text(loans.GetDate("DUEDATE")), strDue);
    }

    Open(runner, 17200, "Circulation", "Utilities", "Set statistics", 20, [&](CQorDlg& dlg) {
        Type(dlg, 1001, Text(kDay).c_str());
        Type(dlg, 1002, Text(kDay).c_str());
        Click(dlg, IDOK);
        // OK must first be seen disabled; otherwise the wait on the next line could succeed before
        // the run had begun.
        EXPECT_FALSE(IsEnabled(dlg, IDOK));
        EXPECT_TRUE(PumpMessagesUntil([&] { return IsEnabled(dlg, IDOK); }, kWaitMs));
    });
    {
        CLCalendr calendar;
        calendar.MustUse(0, 1);
        ASSERT_TRUE(calendar.Seek(calendar.Key(kDay.DtoS().c_str())));
        // The loan from SetUp has LENT on kDay, hence 1.
        EXPECT_EQ(calendar.GetLong("LOANS"), 1);
    }

    Open(runner, 16201, "System", "Utilities", "Inquiry Processing", 5, [&](CQorDlg& dlg) {
        Click(dlg, IDOK);
        EXPECT_TRUE(PumpMessagesUntil([&] { return dlg.GetDlgItemText(1000) == "Processing completed."; }, kWaitMs));
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
    });
    CLBibreq bibreq;
    bibreq.MustUse(0, 1);
    EXPECT_TRUE(bibreq.Seek(bibreq.Key("T1", "B1")));
}

} // namespace

} // namespace workerdialogsmenutest
