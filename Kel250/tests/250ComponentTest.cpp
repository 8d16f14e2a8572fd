// Component 250 as the host sees it, the monthly loan statistics end to end
// (opened through its menu entry, printed through the shipped layout to a
// PDF file whose counts equal those worked out with SQL over the fixture's
// tables), and Cancel while the statistics are being built.
#include "MonthStatFixture.h"
#include "testing/Tool.h"

#include "250Component.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LLoan.h"
#include "testing/InterruptedLoans.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "win/Wnd.h"

#include <sqlite3.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel250test;

TEST(C250ComponentTest, TheComponentInTheReportFrame)
{
    // Build mask 0: the framework's stays.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "250",
                     .nBuildMask = 0,
                     .vecAliases = {{"Circulation", "Reports", "Monthly loan statistics", 37},
                                    {"Reports", "Circulation Reports", "Monthly loan statistics", 37}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
    // The template follows build flag 0x20.
    const unsigned nBuild = CQorComponent::m_nCurrentBuild;
    CQorComponent::m_nCurrentBuild = nBuild & ~0x20u;
    EXPECT_EQ(C250Component::DialogTemplate(), 25000u);
    CQorComponent::m_nCurrentBuild = nBuild | 0x20u;
    EXPECT_EQ(C250Component::DialogTemplate(), 25001u);
    CQorComponent::m_nCurrentBuild = nBuild;
}

namespace
{

// The counts of one month by classification: kind (T, E, O) and day.
using CDays = std::array<std::array<int, 32>, 3>;
using CMonthCounts = std::map<std::string, CDays>;

class C250EndToEndTest : public CMonthStatFixture
{
protected:
    // The counts of the fixture's tables, worked out with SQL of the test's
    // own: every loan by LENT, returned history by SENT, renewals by
    // RENEWDATE, of borrowers with a type, from strFirst to strLast
    // (YYYYMMDD), by month (YYYYMM).
    std::map<std::string, CMonthCounts> CountWithSql(const char* pszFirst, const char* pszLast)
    {
        std::map<std::string, CMonthCounts> mapMonths;
        const std::string strDb = m_library.GetDataDirectory() + "/library.db";
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(strDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << strDb;
        const char* pszSql = R"SQL(
            WITH ev(d, item, who) AS (
              SELECT LENT, BARCODE, BORRCODE FROM LLOAN WHERE _del = 0
              UNION ALL SELECT SENT, BARCODE, BORRCODE FROM LLOANHIS
                WHERE _del = 0 AND COALESCE(ACTUAL, '') <> ''
              UNION ALL SELECT RENEWDATE, BARCODE, BORRCODE FROM LLOANHIS
                WHERE _del = 0 AND COALESCE(ACTUAL, '') = '')
            SELECT substr(ev.d, 1, 6),
              CASE WHEN c.BARCODE IS NULL THEN '?'
                   WHEN trim(COALESCE(c.DEWCLASS, '')) = '' THEN ' '
                   WHEN substr(trim(c.DEWCLASS), 1, 1) BETWEEN '0' AND '9' THEN
                     CASE WHEN CAST(trim(c.DEWCLASS) AS INTEGER) >= 900 THEN '900'
                          WHEN CAST(trim(c.DEWCLASS) AS INTEGER) < 100 THEN '000'
                          ELSE substr(CAST(CAST(trim(c.DEWCLASS) AS INTEGER) AS TEXT), 1, 1) || '00' END
                   ELSE substr(trim(c.DEWCLASS), 1, 1) END,
              CAST(substr(ev.d, 7, 2) AS INTEGER),
              CASE substr(trim(ev.item), 1, 1) WHEN 'T' THEN 0 WHEN 'E' THEN 1 ELSE 2 END
            FROM ev JOIN LBORROW w ON w.BARCODE = trim(ev.who) AND w._del = 0
              LEFT JOIN LBARITEM c ON c.BARCODE = trim(ev.item) AND c._del = 0
            WHERE ev.d BETWEEN ?1 AND ?2 AND w.INTEXT IN ('D', 'F', 'E', 'I'))SQL";
        sqlite3_stmt* pStmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, pszSql, -1, &pStmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(pStmt, 1, pszFirst, -1, SQLITE_STATIC);
        sqlite3_bind_text(pStmt, 2, pszLast, -1, SQLITE_STATIC);
        std::set<std::string> setClasses = {"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"};
        while (sqlite3_step(pStmt) == SQLITE_ROW)
        {
            const std::string strMonth = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0));
            const std::string strClass = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 1));
            const int nDay = sqlite3_column_int(pStmt, 2);
            const int nKind = sqlite3_column_int(pStmt, 3);
            ++mapMonths[strMonth][strClass][nKind][nDay];
            setClasses.insert(strClass);
        }
        sqlite3_finalize(pStmt);
        sqlite3_close(db);
        // Every month of the period has every class met.
        for (const char* pszMonth : {"202403", "202404", "202405"})
            for (const std::string& strClass : setClasses)
                (void)mapMonths[pszMonth][strClass];
        return mapMonths;
    }

    // The printed line of a row: the class, the 31 days, T, E, O, total.
    static std::string RowLine(const std::string& strClass, const CDays& days)
    {
        std::ostringstream out;
        out << strClass;
        int aKinds[3] = {0, 0, 0};
        for (int nDay = 1; nDay <= 31; ++nDay)
        {
            out << " " << days[0][nDay] + days[1][nDay] + days[2][nDay];
            for (int k = 0; k < 3; ++k)
                aKinds[k] += days[k][nDay];
        }
        out << " " << aKinds[0] << " " << aKinds[1] << " " << aKinds[2] << " " << aKinds[0] + aKinds[1] + aKinds[2];
        std::string str = out.str();
        return str.substr(str.find_first_not_of(' '));  // the blank class prints nothing
    }

};

} // namespace

TEST_F(C250EndToEndTest, ThreeMonthsPrintedFromTheMenuEqualTheCountsOfTheTables)
{
    // March to May 2024, with records before and after the period.
    Loan("T1", "D7", Day(1, 3, 2024));
    Loan("T2", "D10", Day(15, 3, 2024));
    Loan("E3", "F1", Day(31, 3, 2024));
    Loan("C4", "E1", Day(2, 4, 2024));
    Loan("C5", "I1", Day(2, 4, 2024));
    Loan("NOSUCH", "DK", Day(30, 4, 2024));
    Loan("T6", "N1", Day(3, 4, 2024));        // no type: not counted
    Loan("C9", "D7", Day(29, 2, 2024));       // before
    Loan("E10", "D7", Day(14, 5, 2024));
    Loan("E10", "D10", Day(14, 5, 2024));
    Loan("C7", "F1", Day(1, 6, 2024));        // after
    History("T2", "D7", Day(5, 3, 2024), Day(12, 3, 2024), "");            // returned
    History("C8", "E1", Day(20, 4, 2024), Day(22, 4, 2024), Day(21, 4, 2024));  // returned
    History("T1", "D10", Day(1, 2, 2024), "", Day(3, 3, 2024));            // renewed
    History("C4", "DK", Day(1, 2, 2024), Day(2, 3, 2024), "");             // lent before
    History("E3", "I1", Day(1, 4, 2024), "", Day(31, 5, 2024));            // renewed
    History("T2", "D7", Day(1, 5, 2024), "", Day(1, 6, 2024));             // renewed after

    CPdfReport report(KEL250_MODULE_DIR, m_library, "monthly.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    CMenuEntryRunner runner(KEL250_MODULE_DIR, "Kel250", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    std::vector<std::string> vecLayouts;
    CText strAfter;
    m_user.OnModal(IDD_MONTHSTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_250_FORMAT);
        vecLayouts = ComboEntries(*pFormats);
        GetDlgItemAs<CComboBox>(pDlg, IDC_250_FROM_MONTH)->SetCurSel(2);
        GetDlgItemAs<CComboBox>(pDlg, IDC_250_FROM_YEAR)->SetCurSel(2024 - 1990);
        GetDlgItemAs<CComboBox>(pDlg, IDC_250_TO_MONTH)->SetCurSel(4);
        GetDlgItemAs<CComboBox>(pDlg, IDC_250_TO_YEAR)->SetCurSel(2024 - 1990);
        for (int nID : {IDC_250_LOANS, IDC_250_RENEWALS, IDC_250_YEAR_ALL, IDC_250_SEX_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        pFormats->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_250_PRINT)->Click();
        // After the run the "All" choices are made again; what to count
        // must be chosen again.
        strAfter = CText(pDlg->IsDlgButtonChecked(IDC_250_SEX_ALL) ? "sex" : "") +
                   (pDlg->IsDlgButtonChecked(IDC_250_LOANS) ? "loans" : "") +
                   (pDlg->GetDlgItem(IDC_250_PRINT)->IsWindowEnabled() ? "print" : "");
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Reports", "Monthly loan statistics"));
    EXPECT_EQ(vecLayouts, (std::vector<std::string>{"01 Monthly loan statistics"}));
    EXPECT_EQ(strAfter, CText("sex"));
    ExpectNoMessageBoxes(m_user);

    std::vector<std::string> vecWant = {"Monthly Loan Statistics Page 1", "Including loans and Including renewals",
                                        "Including Students, Staff, External, Institutions"};
    std::string strHeader = "Class";
    for (int nDay = 1; nDay <= 31; ++nDay)
        strHeader += " " + std::to_string(nDay);
    strHeader += " T E O Total";
    const std::map<std::string, CMonthCounts> mapMonths = CountWithSql("20240301", "20240531");
    ASSERT_EQ(mapMonths.size(), 3u);
    for (const auto& [strMonth, mapClasses] : mapMonths)
    {
        vecWant.push_back(std::string(CDate(1, std::stoi(strMonth.substr(4)), 2024).GetMonthStr()) + " " +
                          strMonth.substr(0, 4));
        vecWant.push_back(strHeader);
        for (const auto& [strClass, days] : mapClasses)
            vecWant.push_back(RowLine(strClass, days));
    }
    const std::vector<std::string> vecLines = report.Lines();
    EXPECT_EQ(vecLines, vecWant) << report.Text("-layout");
    // A sample the SQL and the report must both hold: the 900 row of May
    // counts E10 twice on the 14th.
    EXPECT_EQ(mapMonths.at("202405").at("900")[1][14], 2);
}

TEST_F(C250EndToEndTest, CancelDuringTheBuildStopsItAndTheRun)
{
    constexpr long kLoans = 1000;
    AddMarchLoans("T2", "D7", kLoans);
    History("T2", "D7", Day(5, 3, 2024), Day(12, 3, 2024), "");
    CPdfReport report(KEL250_MODULE_DIR, m_library, "cancelled.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.ExpectMessageBox("Report terminated by user request", IDOK, "Report");
    long nLoansRead = 0;
    long nHistoryRead = 0;
    bool bBusyAfter = true;
    bool bOpenAfter = false;
    m_user.OnModal(IDD_MONTHSTAT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CMonthStatisticDlg*>(pWnd);
        pDlg->AddView("LLOAN", new CInterruptedLoans(pDlg, &nLoansRead));
        pDlg->AddView("LLOANHIS", new CCountedHistory(&nHistoryRead));
        GetDlgItemAs<CComboBox>(pDlg, IDC_250_FROM_MONTH)->SetCurSel(2);
        GetDlgItemAs<CComboBox>(pDlg, IDC_250_TO_MONTH)->SetCurSel(2);
        for (int nID : {IDC_250_LOANS, IDC_250_RENEWALS, IDC_250_YEAR_ALL, IDC_250_SEX_ALL})
            GetDlgItemAs<CButton>(pDlg, nID)->Click();
        GetDlgItemAs<CReportCombo>(pDlg, IDC_250_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_250_PRINT)->Click();
        bBusyAfter = pDlg->IsBusy();
        bOpenAfter = pDlg->IsOpen();
        return IDCANCEL;
    });
    CMonthStatisticDlg dlg(IDD_MONTHSTAT, nullptr, &m_permission);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The click was handled at the first look at the queue, long before the
    // end of the loans; the history was never read.
    EXPECT_GE(nLoansRead, 1);
    EXPECT_LE(nLoansRead, 200);
    EXPECT_EQ(nHistoryRead, 0);
    EXPECT_FALSE(bBusyAfter);
    EXPECT_TRUE(bOpenAfter) << "Cancel stopped the report, not the dialog";
    const auto boxes = m_user.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].strText, "Report terminated by user request");
    EXPECT_EQ(boxes[0].strCaption, "Report");
}
