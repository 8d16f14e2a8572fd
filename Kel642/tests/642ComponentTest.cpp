// Component 642 as the host sees it, the loan statistics by borrower end to
// end (opened through its menu entry, printed through the shipped layout to
// a PDF file whose events equal those worked out with SQL over the
// fixture's tables), and a collection that fails or is cancelled.
#include "LoanStatBorrFixture.h"
#include "testing/Tool.h"

#include "642Component.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LLoan.h"
#include "testing/InterruptedLoans.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "win/Wnd.h"

#include <sqlite3.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

// Checks the component from the host's side, through the component function and the menu entry
// rather than by making the dialog itself. The end-to-end test fills in and prints the dialog from
// a modal handler, then compares the text of the PDF with lines worked out by a query that never
// touches the dialog's event table. The last test interrupts the collection over a larger set of
// loans.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel642test;

TEST(C642ComponentTest, TheComponentInTheReportFrame)
{
    // The first alias is the path by which the end-to-end test opens the dialog, so a change to it
    // here has to be made there as well.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "642",
                     .nBuildMask = 0x2,
                     .vecAliases = {{"Circulation", "Reports", "Loan Statistics by Borrower", 30},
                                    {"Reports", "Circulation Reports", "Loan Statistics by Borrower", 30}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}

namespace
{

// Works out the expected lines by a second route: the borrower, title, dates and days come from
// SQL over the stored tables, and only the fine from CLLoan.
class C642EndToEndTest : public CLoanStatBorrFixture
{
protected:
    // The printed lines of the events of one kind (0 loans, 1 overdue
    // loans, 2 returns) from pszFirst to pszLast (YYYYMMDD), in the
    // report's order, worked out with SQL of the test's own over the loans,
    // history, borrowers, roll classes, copies and titles.
    std::vector<std::string> EventsWithSql(int nKind, const char* pszFirst, const char* pszLast)
    {
        std::vector<std::string> vecLines;
        const std::string strDb = m_library.GetDataDirectory() + "/library.db";
        sqlite3* db = nullptr;
        // Opened read-only, so the check cannot change the tables it reads. EXPECT is used because
        // gtest's ASSERT macros cannot return from a function that has a value to return.
        EXPECT_EQ(sqlite3_open_v2(strDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << strDb;
        // type, loan record, borrower, item, lent, due, returned, overdue days.
        const char* pszSql = R"SQL(
            WITH ev(type, src, rec, who, item, lent, due, back, days) AS (
              SELECT CASE WHEN DUEDATE < ?3 THEN 'LO' ELSE 'L' END, 0, rowid, BORRCODE, BARCODE, LENT, DUEDATE, '',
                MAX(0, CAST(julianday(substr(?3,1,4)||'-'||substr(?3,5,2)||'-'||substr(?3,7,2)) -
                            julianday(substr(DUEDATE,1,4)||'-'||substr(DUEDATE,5,2)||'-'||substr(DUEDATE,7,2))
                       AS INTEGER))
              FROM LLOAN WHERE _del = 0 AND LENT BETWEEN ?1 AND ?2
              UNION ALL
              SELECT k.type, 1, h.rowid, h.BORRCODE, h.BARCODE, h.SENT, h.ACTUAL, h.DUEDATE,
                MAX(0, CAST(julianday(substr(h.DUEDATE,1,4)||'-'||substr(h.DUEDATE,5,2)||'-'||substr(h.DUEDATE,7,2)) -
                            julianday(substr(h.ACTUAL,1,4)||'-'||substr(h.ACTUAL,5,2)||'-'||substr(h.ACTUAL,7,2))
                       AS INTEGER))
              FROM LLOANHIS h JOIN (SELECT 'L' AS type UNION ALL SELECT 'R') k
              WHERE h._del = 0 AND CASE k.type WHEN 'L' THEN h.SENT ELSE h.DUEDATE END BETWEEN ?1 AND ?2)
            SELECT ev.type, ev.src, ev.rec, trim(ev.who), COALESCE(r.DESC, ''), b.SURNAME || ', ' || b.GIVENNAME,
              COALESCE(t.TITLE, ''), ev.lent, ev.due, ev.back, ev.days
            FROM ev JOIN LBORROW b ON b.BARCODE = trim(ev.who) AND b._del = 0
              LEFT JOIN LROLL r ON r.CODE = b.GROUPCODE AND r._del = 0
              LEFT JOIN LBARITEM c ON c.BARCODE = trim(ev.item) AND c._del = 0
              LEFT JOIN LBIBRES t ON t.BRLK = c.BRLK AND t._del = 0
            WHERE (?4 = 0 AND ev.type IN ('L', 'LO')) OR (?4 = 1 AND ev.type = 'LO') OR (?4 = 2 AND ev.type = 'R')
            ORDER BY CASE ev.type WHEN 'L' THEN 0 WHEN 'LO' THEN 1 ELSE 2 END,
              CASE WHEN ?4 = 1 THEN trim(ev.who) ELSE COALESCE(r.DESC, '') END,
              CASE WHEN ?4 = 1 THEN '' ELSE b.SURNAME END, ev.src, ev.rec)SQL";
        // A current loan gives one row, L or LO. A history record is joined to both types and each
        // copy is tested by its own date, so one lent in February and back in March gives only the
        // R. Ties fall to src and rec: current loans first, then the history, each in record
        // order.
        sqlite3_stmt* pStmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, pszSql, -1, &pStmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // Bound with SQLITE_STATIC below, so SQLite keeps the pointer and this string must live
        // until the last step. Dates as YYYYMMDD compare as text: with today 20240415, a loan due
        // 20240414 is LO with 1 day, one due 20240415 is still L.
        const std::string strToday = CDate::GetSysDate().DtoS().str();
        sqlite3_bind_text(pStmt, 1, pszFirst, -1, SQLITE_STATIC);
        sqlite3_bind_text(pStmt, 2, pszLast, -1, SQLITE_STATIC);
        sqlite3_bind_text(pStmt, 3, strToday.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(pStmt, 4, nKind);
        // SQLite gives a null pointer for a NULL column, and its text lasts only until the next
        // step; hence the test for null and the copy.
        auto column = [&](int n) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, n));
            return std::string(p ? p : "");
        };
        // Turns 20240310 into 10/03/2024; text of another length, such as the empty return date of
        // a current loan, gives an empty string.
        auto date = [](const std::string& str) {
            return str.size() == 8 ? str.substr(6, 2) + "/" + str.substr(4, 2) + "/" + str.substr(0, 4) : "";
        };
        CLLoan loans;
        loans.MustUse(0, 1);
        while (sqlite3_step(pStmt) == SQLITE_ROW)
        {
            double dFine = 0;
            // Only src 0 holds a record number of LLOAN. For a history row the number belongs to
            // LLOANHIS and could hit an unrelated loan, so GoTo is not reached and the fine stays
            // 0.
            if (sqlite3_column_int(pStmt, 1) == 0 && loans.GoTo(sqlite3_column_int(pStmt, 2)))
                dFine = loans.CalculateFine(CDate::GetSysDate(), nullptr);
            // An empty title or return date is left out together with its blank, as the lines are
            // compared exactly. The overdue loan of P2 begins "P2 BROWN, Pat Beta 10/03/2024
            // 14/04/2024 1", followed by its fine.
            std::ostringstream out;
            out << column(3) << " " << column(5) << " ";
            if (!column(6).empty())
                out << column(6) << " ";
            out << date(column(7)) << " " << date(column(8)) << " ";
            if (!column(9).empty())
                out << date(column(9)) << " ";
            out << sqlite3_column_int(pStmt, 10) << " " << std::fixed << std::setprecision(2) << dFine;
            vecLines.push_back(out.str());
        }
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(pStmt);
        sqlite3_close(db);
        return vecLines;
    }
};

} // namespace

TEST_F(C642EndToEndTest, MarchPrintedFromTheMenuEqualsTheEventsOfTheTables)
{
    CPdfReport report(KEL642_MODULE_DIR, m_library, "borrowers.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    CMenuEntryRunner runner(KEL642_MODULE_DIR, "Kel642", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    std::vector<std::string> vecLayouts;
    CText strAfter;
    // Registered before the menu entry is run, because the dialog is modal and the handler does
    // its work while Run is under way. What it finds is kept in the locals above and checked after
    // Run returns.
    m_user.OnModal(IDD_LOANSTATBORR, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_642_FORMAT);
        vecLayouts = ComboEntries(*pFormats);
        pDlg->SetDlgItemText(IDC_RANGE_DATE_FROM, "01/03/2024");
        pDlg->SetDlgItemText(IDC_RANGE_DATE_TO, "31/03/2024");
        pFormats->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_642_PRINT)->Click();
        // Read after the click: "chosen||on" means a format is selected, the from-date has been
        // emptied and the print button is enabled. A wait cursor left on would add " waiting".
        strAfter = CText(pFormats->GetCurSel() < 0 ? "none" : "chosen") + "|" +
                   pDlg->GetDlgItemText(IDC_RANGE_DATE_FROM) + "|" +
                   (pDlg->GetDlgItem(IDC_642_PRINT)->IsWindowEnabled() ? "on" : "off") +
                   (pDlg->IsWaitCursor() ? " waiting" : "");
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Reports", "Loan Statistics by Borrower"));
    EXPECT_EQ(vecLayouts, (std::vector<std::string>{"01 Loan statistics by borrower"}));
    EXPECT_EQ(strAfter, CText("chosen||on")) << "the format chosen again: ready for the next report";
    ExpectNoMessageBoxes(m_user);

    std::vector<std::string> vecWant = {"Loan Statistics by Borrower Page 1", "Date: from 01/03/2024 to 31/03/2024",
                                        "Borrower Name Title Lent Due Returned Days Fine"};
    const char* aTitles[] = {"Loans", "Overdue loans", "Returns"};
    size_t nEvents = 0;
    for (int nKind = 0; nKind < 3; ++nKind)
    {
        // Kind 0 takes in LO as well as L, so an overdue loan is expected under "Loans" and again
        // under "Overdue loans".
        const std::vector<std::string> vecEvents = EventsWithSql(nKind, "20240301", "20240331");
        nEvents += vecEvents.size();
        vecWant.push_back(aTitles[nKind]);
        vecWant.insert(vecWant.end(), vecEvents.begin(), vecEvents.end());
        vecWant.push_back(std::string(aTitles[nKind]) + " " + std::to_string(vecEvents.size()));
    }
    // Fixes the number apart from the query, so that an empty result on both sides cannot pass: 5
    // + 1 + 2 = 8, the overdue loan counted twice.
    EXPECT_EQ(nEvents, 8u) << "5 loans, 1 of them overdue, 2 returns";
    const std::vector<std::string> vecLines = report.Lines();
    EXPECT_EQ(vecLines, vecWant) << report.Text("-layout");
}

TEST_F(C642EndToEndTest, ACollectionThatFailsOrIsCancelledPrintsNothingAndEndsTheWaitCursor)
{
    AddMarchLoans("C1", "P1", 1000);
    ExpectInterruptedCountsStopCleanly(
        m_user, IDC_642_PRINT, IDC_RANGE_ROLL_FROM, "collection",
        [&]() -> CReportDlg* {
            // The fixture keeps ownership in m_pDlg and the helper gets a plain pointer, valid
            // until the second function destroys the window and resets it.
            Open();
            EXPECT_TRUE(Formats().ChooseLayout("01"));
            return m_pDlg.get();
        },
        [&] {
            m_pDlg->DestroyWindow();
            m_pDlg.reset();
        });
}
