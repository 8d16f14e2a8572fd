// Component 641 as the host sees it, the loan statistics by classification
// end to end (opened through its menu entry, printed through the shipped
// layout to a PDF file whose figures equal those worked out with SQL over
// the fixture's tables), and a count that fails or is cancelled.
#include "LoanStatClassFixture.h"
#include "testing/Tool.h"

#include "641Component.h"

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

#include <map>
#include <memory>
#include <vector>

// C linkage has to match the module's definition of this function, or the test does not link.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel641test;

TEST(C641ComponentTest, TheComponentInTheReportFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "641",
                     .nBuildMask = 0x1133,
                     .vecAliases = {{"Circulation", "Reports", "Loan Statistics by Classification", 30},
                                    {"Reports", "Circulation Reports", "Loan Statistics by Classification", 30}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}

namespace
{

// Opens no dialog in SetUp, so each test opens it in its own way: the first through the menu
// entry, the second through Open() as often as its helper asks.
class C641EndToEndTest : public CLoanStatClassFixture
{
protected:
    // Loans (kind 0), returns (1) and copies (2) per first letter of the
    // class number in capitals, worked out with SQL of the test's own:
    // current loans by LENT, history by SENT (loans) and DUEDATE (returns).
    std::map<char, std::array<int, 3>> CountWithSql(const char* pszFirst, const char* pszLast)
    {
        // operator[] starts a letter's three counts at zero, and a letter without any row has no
        // entry at all, so callers look it up with find.
        std::map<char, std::array<int, 3>> mapLetters;
        const std::string strDb = m_library.GetDataDirectory() + "/library.db";
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(strDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << strDb;
        // The inner join drops a copy whose title is gone, with its loans. A history record gives
        // two events that the dates test apart: B1 sent 20/02 and due back 05/03 is, for March, a
        // return only. UNION ALL keeps equal rows, since plain UNION would merge two loans of one
        // copy on one day. Copies are taken from cls without the date test. Dates compare as
        // yyyymmdd text, so an empty date passes when the first bound is empty.
        const char* pszSql = R"SQL(
            WITH cls(barcode, letter) AS (
              SELECT c.BARCODE, upper(substr(COALESCE(t.CLASSN, ''), 1, 1))
              FROM LBARITEM c JOIN LBIBRES t ON t.BRLK = c.BRLK AND t._del = 0 WHERE c._del = 0),
            ev(kind, d, item) AS (
              SELECT 0, LENT, BARCODE FROM LLOAN WHERE _del = 0
              UNION ALL SELECT 0, SENT, BARCODE FROM LLOANHIS WHERE _del = 0
              UNION ALL SELECT 1, DUEDATE, BARCODE FROM LLOANHIS WHERE _del = 0)
            SELECT ev.kind, cls.letter FROM ev JOIN cls ON cls.barcode = trim(ev.item)
              WHERE ev.d BETWEEN ?1 AND ?2
            UNION ALL SELECT 2, letter FROM cls)SQL";
        sqlite3_stmt* pStmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, pszSql, -1, &pStmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // SQLITE_STATIC makes no copy: both strings must stay alive until the statement is
        // finalized.
        sqlite3_bind_text(pStmt, 1, pszFirst, -1, SQLITE_STATIC);
        sqlite3_bind_text(pStmt, 2, pszLast, -1, SQLITE_STATIC);
        while (sqlite3_step(pStmt) == SQLITE_ROW)
        {
            const int nKind = sqlite3_column_int(pStmt, 0);
            // The text belongs to SQLite and lasts only until the next step, so its letter is used
            // at once.
            const char* pszLetter = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 1));
            // A title without a class gives an empty letter and is skipped. Digits and letters
            // outside the list do get entries here, which the test never asks for as it walks
            // kLetters.
            if (pszLetter && *pszLetter)
                ++mapLetters[*pszLetter][static_cast<size_t>(nKind)];
        }
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(pStmt);
        sqlite3_close(db);
        return mapLetters;
    }
};

} // namespace

// March alone, and every date: the whole history's rates have long
// fractions, whose figures (the bold total the widest) must print whole.
TEST_F(C641EndToEndTest, PrintedFromTheMenuEqualsTheCountsOfTheTables)
{
    struct SCase
    {
        const char* pszFrom;  // the dialog's dates
        const char* pszTo;
        const char* pszFirst;  // the same as SQL compares them
        const char* pszLast;
        const char* pszCriteria;  // the criteria line, none when empty
    };
    for (const SCase& c : {SCase{"01/03/2024", "31/03/2024", "20240301", "20240331", "Date: 01/03/2024 to 31/03/2024"},
                           SCase{"", "", "", "99999999", ""}})
    {
        SCOPED_TRACE(c.pszLast);
        if (!*c.pszCriteria)
        {
            // Twenty loans over three copies of a letter, one over seven of
            // another: rates and a total with a long fraction.
            for (const char* pszCopy : {"C1", "C2", "C3", "K1", "K2", "K3", "K4", "K5", "K6", "K7"})
            {
                const std::string strBrlk = std::string("T1") + pszCopy;
                m_library.AddTitle(strBrlk.c_str(), (std::string("Title ") + pszCopy).c_str(),
                                   {{"CLASSN", std::string(1, *pszCopy) + "1"}});
                m_library.AddCopy(pszCopy, strBrlk.c_str());
            }
            // C1 takes all twenty loans, but the rate divides by the letter's three copies, lent
            // or not: 20 / 3 = 6.666...
            for (int nDay = 1; nDay <= 20; ++nDay)
                History("C1", "P1", Day(nDay, 9, 2023), Day(nDay + 7, 9, 2023));
            // K rates 1 / 7 = 0.142857...; with A 1.5, B 2 and Z 2 from the fixture and C above,
            // the total is 12.3095...
            History("K7", "P2", Day(6, 9, 2023), Day(20, 9, 2023));
        }
        CPdfReport report(KEL641_MODULE_DIR, m_library, "classification.pdf");
        ASSERT_TRUE(report.IsLoaded()) << report.GetError();
        CMenuEntryRunner runner(KEL641_MODULE_DIR, "Kel641", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        std::vector<std::string> vecLayouts;
        CText strAfter;
        // Registered before Run, which opens the dialog and so brings this handler into play. It
        // captures locals by reference, so they must outlive Run.
        m_user.OnModal(IDD_LOANSTATCLASS, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_641_FORMAT);
            vecLayouts = ComboEntries(*pFormats);
            pDlg->SetDlgItemText(IDC_RANGE_DATE_FROM, c.pszFrom);
            pDlg->SetDlgItemText(IDC_RANGE_DATE_TO, c.pszTo);
            pFormats->ChooseLayout("01");
            GetDlgItemAs<CButton>(pDlg, IDC_641_PRINT)->Click();
            // Read after the click, while the dialog is still open: "chosen||on" means the format
            // is still chosen, the from-date emptied, Print enabled and no wait cursor left.
            strAfter = CText(pFormats->GetCurSel() < 0 ? "none" : "chosen") + "|" +
                       pDlg->GetDlgItemText(IDC_RANGE_DATE_FROM) + "|" +
                       (pDlg->GetDlgItem(IDC_641_PRINT)->IsWindowEnabled() ? "on" : "off") +
                       (static_cast<CQorDlg*>(pDlg)->IsWaitCursor() ? " waiting" : "");
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run("Reports", "Circulation Reports", "Loan Statistics by Classification"));
        EXPECT_EQ(vecLayouts, (std::vector<std::string>{"01 Loan statistics by classification"}));
        EXPECT_EQ(strAfter, CText("chosen||on")) << "the format chosen again: ready for the next report";
        ExpectNoMessageBoxes(m_user);

        const auto mapLetters = CountWithSql(c.pszFirst, c.pszLast);
        std::vector<std::string> vecWant = {"Loan Statistics by Classification Page 1"};
        if (*c.pszCriteria)
            vecWant.emplace_back(c.pszCriteria);
        vecWant.emplace_back("Classification Loans Returns Rate");
        int nLoans = 0;
        int nReturns = 0;
        double dRates = 0;
        auto text = [](double d) { return CText().FromDouble(d).str(); };
        for (const char* p = CLoanStatClassDlg::kLetters; *p; ++p)
        {
            // A letter without copies or loans still has its line, with zeros, so the report holds
            // all 22.
            const auto it = mapLetters.find(*p);
            const std::array<int, 3> a = it == mapLetters.end() ? std::array<int, 3>{} : it->second;
            // Without copies the rate is the number of loans itself, which also avoids dividing by
            // zero.
            const double dRate = a[2] == 0 ? a[0] : static_cast<double>(a[0]) / a[2];
            nLoans += a[0];
            nReturns += a[1];
            // The total adds up the letters' rates: in March A 3 / 2 and Z 1 / 1 make 2.5, where 4
            // loans over 4 copies would make 1.
            dRates += dRate;
            // For March the line of A reads "A Code A 3 1 1.5".
            vecWant.push_back(std::string(1, *p) + " Code " + *p + " " + std::to_string(a[0]) + " " +
                              std::to_string(a[1]) + " " + text(dRate));
        }
        vecWant.push_back("Total " + std::to_string(nLoans) + " " + std::to_string(nReturns) + " " + text(dRates));
        const std::vector<std::string> vecLines = report.Lines();
        // Comparing every line also catches one too many, such as a letter outside the list, and a
        // wrong order.
        EXPECT_EQ(vecLines, vecWant) << report.Text("-layout");
        if (*c.pszCriteria)
        {
            // Samples the SQL and the report must both hold.
            EXPECT_EQ(nLoans, 4);
            // A1 and A2, the latter of class a5: SQL must have raised its letter to a capital.
            EXPECT_EQ(mapLetters.at('A')[2], 2);
        }
        else
            EXPECT_GE(text(dRates).size(), 10u) << "the fixture's rates must have long fractions";
    }
}

TEST_F(C641EndToEndTest, ACountThatFailsOrIsCancelledPrintsNothingAndEndsTheWaitCursor)
{
    AddMarchLoans("A1", "P1", 1000);
    ExpectInterruptedCountsStopCleanly(
        m_user, IDC_641_PRINT, IDC_RANGE_ROLL_FROM, "count",
        [&]() -> CReportDlg* {
            // A failed ASSERT inside Open() returns from Open() alone, so the lines after it still
            // run.
            Open();
            EXPECT_TRUE(Formats().ChooseLayout("01"));
            return m_pDlg.get();
        },
        [&] {
            // The window is destroyed while its object still lives. The reset then leaves a null
            // pointer, so the fixture's destructor does not destroy it again.
            m_pDlg->DestroyWindow();
            m_pDlg.reset();
        });
}
