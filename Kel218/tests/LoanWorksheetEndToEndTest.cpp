// The worksheet from its menu entry to a PDF: three collections named and
// filled, March 2024, the shipped layout; every cell of the printed grid
// against counts the test makes with SQL of its own over the loans, the loan
// history and the copies. And a Cancel click during the count.
#include "LoanWorksheetFixture.h"
#include "testing/Tool.h"

#include "LoanActivityFilter.h"

#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedPrinter.h"
#include "win/Wnd.h"

#include <sqlite3.h>

#include <array>
#include <map>
#include <vector>

using namespace kel218test;

namespace
{

// The fixture with two additions for driving a worksheet dialog that the menu entry opened: the
// expected counts, worked out from the database itself, and helpers that take the dialog as an
// argument, because the fixture's own m_pDlg stays null when Open() is not called.
class CLoanWorksheetEndToEndTest : public CLoanWorksheetFixture
{
protected:
    // Counts per row (0-9 the hundreds, 10 Other) and column (the
    // location's place in strLocations), worked out with SQL: loans by LENT,
    // returned history by SENT, renewals (not returned) by RENEWDATE.
    std::map<int, std::map<int, int>> CountWithSql(const std::vector<std::string>& vecLocations)
    {
        // Sparse: a cell exists once something was counted in it, so a missing row or column
        // stands for 0.
        std::map<int, std::map<int, int>> mapCells;
        const std::string strDb = m_library.GetDataDirectory() + "/library.db";
        sqlite3* db = nullptr;
        // Read-only without the create flag, so a wrong path is an error instead of a new empty
        // database.
        EXPECT_EQ(sqlite3_open_v2(strDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << strDb;
        // UNION ALL keeps duplicates: a copy lent twice in March counts twice. Dates are stored as
        // yyyymmdd text, so BETWEEN compares them in calendar order, both ends included. Both
        // sides of the join are trimmed because codes may be stored padded, and a null class
        // becomes '', which lands in the Other row.
        const char* pszSql = R"SQL(
            WITH ev(item) AS (
              SELECT BARCODE FROM LLOAN WHERE _del = 0 AND LENT BETWEEN '20240301' AND '20240331'
              UNION ALL SELECT BARCODE FROM LLOANHIS WHERE _del = 0 AND trim(COALESCE(ACTUAL, '')) <> ''
                AND SENT BETWEEN '20240301' AND '20240331'
              UNION ALL SELECT BARCODE FROM LLOANHIS WHERE _del = 0 AND trim(COALESCE(ACTUAL, '')) = ''
                AND RENEWDATE BETWEEN '20240301' AND '20240331')
            SELECT trim(c.LOCATION), substr(trim(COALESCE(c.DEWCLASS, '')), 1, 1)
              FROM ev JOIN LBARITEM c ON trim(c.BARCODE) = trim(ev.item) AND c._del = 0)SQL";
        sqlite3_stmt* pStmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, pszSql, -1, &pStmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(pStmt) == SQLITE_ROW)
        {
            const std::string strLocation = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0));
            const std::string strFirst = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 1));
            int nColumn = -1;
            for (size_t i = 0; i < vecLocations.size(); ++i)
                if (vecLocations[i] == strLocation)
                    nColumn = static_cast<int>(i);
            // A copy outside the named locations is left out of the expected grid: C5 (AUD) and C6
            // (no location) have March events but end here.
            if (nColumn < 0)
                continue;
            // Class " 823.9" is trimmed in the SQL and gives '8', row 8; "A12" and an empty class
            // give row 10. The empty test must come before strFirst[0] is compared.
            const int nRow = !strFirst.empty() && strFirst[0] >= '0' && strFirst[0] <= '9' ? strFirst[0] - '0' : 10;
            ++mapCells[nRow][nColumn];
        }
        sqlite3_finalize(pStmt);
        sqlite3_close(db);
        return mapCells;
    }

    void NameInDialog(CQorDlg* pDlg, int k, const char* pszTitle)
    {
        // The answer to the title dialog is set up before the click at the end, since that click
        // is what opens the dialog.
        m_user.OnModal(IDD_COLLECTIONTITLE, [pszTitle](CWnd* pWnd) -> INT_PTR {
            auto* pTitle = static_cast<CQorDlg*>(pWnd);
            pTitle->SetDlgItemText(IDC_218_TITLE_EDIT, pszTitle);
            GetDlgItemAs<CButton>(pTitle, IDOK)->Click();
            return IDOK;
        });
        // k counts from 1, the id table from 0.
        GetDlgItemAs<CButton>(pDlg, kCollectionIds[k - 1].nTitle)->Click();
    }

    static void PutInDialog(CQorDlg* pDlg, const char* pszDesc, int k)
    {
        // SelectString with -1 searches the whole list for an entry beginning with pszDesc; the
        // include button then works on that selection, so the two steps can't be swapped.
        GetDlgItemAs<CListBox>(pDlg, IDC_218_UNASSIGNED)->SelectString(-1, pszDesc);
        GetDlgItemAs<CButton>(pDlg, kCollectionIds[k - 1].nInclude)->Click();
    }
};

// A loan view that clicks Cancel (posts it) at its first record.
class CCancellingLoans : public CLoanActivityFilter
{
public:
    explicit CCancellingLoans(CWnd* pDlg) : m_pDlg(pDlg) {}
    int PassFilter() override
    {
        // Posts once only, or each further record would queue another Cancel.
        if (!m_bPosted && RecNo() > 0)
        {
            m_bPosted = true;
            // Posted, not sent: the click waits in the queue until the run looks there, just as a
            // real click would.
            m_pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return CLoanActivityFilter::PassFilter();
    }

private:
    CWnd* m_pDlg;
    bool m_bPosted = false;
};

} // namespace

TEST_F(CLoanWorksheetEndToEndTest, MarchPrintedFromTheMenuEqualsTheCountsOfTheTables)
{
    CPdfReport report(KEL218_MODULE_DIR, m_library, "worksheet.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    CMenuEntryRunner runner(KEL218_MODULE_DIR, "Kel218", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    std::vector<std::string> vecLayouts;
    // The whole session happens inside this handler, while Run is still on the stack, so it must
    // be registered first. Collection 3 is left without a name or location to show that the print
    // closes the gap: the Ref column follows Junior directly.
    m_user.OnModal(IDD_LOANWORKSHEET, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_218_FORMAT);
        // Copied while the dialog exists; the check comes after Run, when the combo can no longer
        // be asked.
        vecLayouts = ComboEntries(*pFormats);
        NameInDialog(pDlg, 1, "Fict");
        NameInDialog(pDlg, 2, "Junior");
        NameInDialog(pDlg, 4, "Ref");
        PutInDialog(pDlg, "Fiction", 1);
        PutInDialog(pDlg, "Junior", 2);
        PutInDialog(pDlg, "Reference", 4);
        pDlg->SetDlgItemText(IDC_218_FROM, "01/03/2024");
        pDlg->SetDlgItemText(IDC_218_TO, "31/03/2024");
        pFormats->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_218_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Reports", "Circulation Reports", "Loan Activity Worksheet"));
    EXPECT_EQ(vecLayouts, (std::vector<std::string>{"01 Loan activity worksheet"}));
    ExpectNoMessageBoxes(m_user);

    // The order has to follow the printed columns Fict, Junior, Ref; a location's place here is
    // its column number in mapCells.
    const auto mapCells = CountWithSql({"FIC", "JUN", "RF"});
    std::vector<std::string> vecWant = {"Loan Activity Worksheet Page 1",
                                        "1 " + CDate(1, 5, 2024).GetMonthStr().str() + " 2024", "From: 01/03/2024",
                                        "To: 31/03/2024", "Class Fict Junior Ref Other Total"};
    // Places 0 to 2 are the three collections, place 3 is the grand total.
    std::array<int, 4> aTotals{};
    static const char* const s_apszRows[] = {"000", "100", "200", "300", "400", "500",
                                             "600", "700", "800", "900", "Other"};
    for (int nRow = 0; nRow < 11; ++nRow)
    {
        // With the fixture's data row 8 becomes "800 1 0 0 0 1" (C1), row 1 "100 0 0 1 0 1" (C2)
        // and the last row "Other 0 2 0 0 2" (C3 and C4).
        std::string strLine = s_apszRows[nRow];
        int nRowTotal = 0;
        for (int nColumn = 0; nColumn < 3; ++nColumn)
        {
            int n = 0;
            if (const auto it = mapCells.find(nRow); it != mapCells.end())
                if (const auto jt = it->second.find(nColumn); jt != it->second.end())
                    n = jt->second;
            strLine += " " + std::to_string(n);
            nRowTotal += n;
            aTotals[static_cast<size_t>(nColumn)] += n;
        }
        aTotals[3] += nRowTotal;
        // The fixed 0 is the Other column: the copies in unassigned locations are expected nowhere
        // in the grid.
        vecWant.push_back(strLine + " 0 " + std::to_string(nRowTotal));
    }
    // Here "Total 1 2 1 0 4".
    vecWant.push_back("Total " + std::to_string(aTotals[0]) + " " + std::to_string(aTotals[1]) + " " +
                      std::to_string(aTotals[2]) + " 0 " + std::to_string(aTotals[3]));
    // Whole lists are compared, so an extra, missing or reordered line fails as well as a wrong
    // number.
    const std::vector<std::string> vecLines = report.Lines();
    EXPECT_EQ(vecLines, vecWant) << report.Text("-layout");
    // Samples the SQL and the report must both hold.
    EXPECT_EQ(aTotals[3], 4);
}

TEST_F(CLoanWorksheetEndToEndTest, ACancelClickDuringTheCountStopsTheRun)
{
    CLoadedModule processor(KEL218_MODULE_DIR, "Kel402");
    CLoadedModule outputs(KEL218_MODULE_DIR, "Kel406");
    ASSERT_TRUE(processor.IsLoaded()) << processor.GetError();
    ASSERT_TRUE(outputs.IsLoaded()) << outputs.GetError();
    CScriptedPrinter printer;
    printer.PrintToPdf((std::filesystem::path(m_library.GetHome()) / "cancelled.pdf").string()).AcceptSetup();
    // With the fixture's own loan of C1 this makes 601 loans in March, all in Fiction and class
    // 823.9, so a count that ran to its end would pass the limit of 600 tested below.
    for (int i = 0; i < 600; ++i)
        Loan("C1", Day(10, 3, 2024));
    Open();
    // Open() has already opened the dialog's views; the cancelling view goes in under the filter's
    // alias, and the views are opened again with it.
    m_pDlg->AddView("LOANFILTER", new CCancellingLoans(m_pDlg.get()));
    ASSERT_TRUE(m_pDlg->OpenViews());
    Name(1, "Fict");
    Put("Fiction", 1);
    m_pDlg->SetDlgItemText(IDC_218_FROM, "01/03/2024");
    m_pDlg->SetDlgItemText(IDC_218_TO, "31/03/2024");
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    // The run ends as cancelled, and says so.
    m_user.ExpectMessageBox("Report terminated by user request", IDOK);
    // Posted so that the print runs from the message pump. The pump returns when the queue is
    // empty, by which time the run has ended and the checks can look at its result.
    m_pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_218_PRINT, BN_CLICKED), 0);
    PumpWaitingMessages();
    // The abort flag is set, the busy state is over and the dialog remains: a Cancel during a run
    // stops the run only.
    EXPECT_TRUE(*m_pDlg->GetAbortPtr());
    EXPECT_FALSE(m_pDlg->IsBusy());
    EXPECT_TRUE(m_pDlg->IsOpen()) << "the run stopped, not the dialog";
    CLoanWorksheetTemp& table = *m_pDlg->Worksheet();
    ASSERT_TRUE(table.GoTo(12));
    EXPECT_LT(table.GetLong("CAT3"), 600) << "the count stopped at a look at the queue";
}
