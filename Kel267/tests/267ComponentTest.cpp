// Component 267 as the host sees it (the report frame's table of this
// module, and no run on a database of version 2), and the loan activity
// end to end: the component opened through its menu entry, all call
// numbers and a loan-date range set by the script, printed through the
// shipped layout to a PDF file whose lines hold, for each call number and
// title, the copies, loans, renewals and average that SQL over the
// collection's own tables gives.
#include "LoanActivityFixture.h"
#include "testing/Tool.h"

#include "267Component.h"
#include "Kel267Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/CallRangeDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/MenuEntryRunner.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/SqliteProbe.h"
#include "testing/VersionGate.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel267test;

TEST(C267ComponentTest, ReportComponentsOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "267",
                     .vecAliases = {{"Reports", "Circulation Reports", "Loan Activity", 10},
                                    {"Circulation", "Reports", "Loan Activity", 10}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}

TEST(C267ComponentTest, OnADatabaseOfVersionTwoTheDialogDoesNotOpen)
{
    CheckVersionGate(&GetMenuComponent, 0, IDD_LOANACTIVITY);
}

namespace
{

class C267EndToEndTest : public CLoanActivityFixture
{
protected:
    // The report's lines as SQL over the library's copy, loan and loan-history
    // tables gives them for loans of 2024: per call number and title, the
    // copies, the loans (returned loans sent in the range and current loans
    // lent in it), the renewals (renewal records of the range), the average
    // loans per copy as the layout prints it, and "*" for a title under more
    // than one call number; a call number and title without a loan in the
    // range is not listed.
    std::vector<std::string> ExpectedLines()
    {
        const std::string strInRange = " BETWEEN '20240101' AND '20241231'";
        const std::string strSql =
            "SELECT c.LOCATION, c.DEWCLASS, COALESCE(c.DEWSUFFIX, ''), t.TITLE, COUNT(*),"
            " SUM((SELECT COUNT(*) FROM LLOANHIS h WHERE h._del = 0 AND h.BRLK = c.BRLK AND h.BARCODE = c.BARCODE"
            "      AND COALESCE(h.ACTUAL, '') <> '' AND h.SENT" + strInRange + ")"
            "   + (SELECT COUNT(*) FROM LLOAN l WHERE l._del = 0 AND l.BARCODE = c.BARCODE AND l.LENT" + strInRange +
            ")),"
            " SUM((SELECT COUNT(*) FROM LLOANHIS h WHERE h._del = 0 AND h.BRLK = c.BRLK AND h.BARCODE = c.BARCODE"
            "      AND COALESCE(h.ACTUAL, '') = '' AND h.RENEWDATE" + strInRange + ")),"
            " (SELECT COUNT(DISTINCT o.LOCATION || '|' || o.DEWCLASS || '|' || COALESCE(o.DEWSUFFIX, ''))"
            "    FROM LBARITEM o WHERE o._del = 0 AND o.BRLK = c.BRLK)"
            " FROM LBARITEM c JOIN LBIBRES t ON t.BRLK = c.BRLK AND t._del = 0"
            " WHERE c._del = 0"
            " GROUP BY c.LOCATION, c.DEWCLASS, c.DEWSUFFIX, c.BRLK"
            " ORDER BY c.LOCATION, c.DEWCLASS, c.DEWSUFFIX, c.BRLK";
        std::vector<std::string> vecLines;
        for (const std::vector<std::string>& r :
             sqliteprobe::Query(m_library.GetDataDirectory() + "/library.db", strSql))
        {
            const long nCopies = std::stol(r[4]);
            const long nLoans = std::stol(r[5]);
            const long nRenewals = std::stol(r[6]);
            if (nLoans + nRenewals == 0)
                continue;
            // The layout prints the average with as many decimals as it
            // needs, up to ten.
            char szAverage[64];
            std::snprintf(szAverage, sizeof szAverage, "%.10f",
                          static_cast<double>(nLoans + nRenewals) / static_cast<double>(nCopies));
            std::string strAverage = szAverage;
            strAverage.erase(strAverage.find_last_not_of('0') + 1);
            if (strAverage.back() == '.')
                strAverage.pop_back();
            std::string strLine = r[0] + " " + r[1] + (r[2].empty() ? "" : " " + r[2]) + " " + r[3] + " " +
                                  std::to_string(nCopies) + " " + std::to_string(nLoans) + " " +
                                  std::to_string(nRenewals) + " " + strAverage;
            if (std::stol(r[7]) > 1)
                strLine += " *";
            vecLines.push_back(strLine);
        }
        return vecLines;
    }
};

} // namespace

TEST_F(C267EndToEndTest, TheMenuEntryPrintsEachCallNumberAndTitleWithItsCounts)
{
    CPdfReport report(KEL267_MODULE_DIR, m_library, "loanactivity.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();

    CMenuEntryRunner runner(KEL267_MODULE_DIR, "Kel267", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    for (auto [pszMenu, pszSubmenu] : {std::pair{"Reports", "Circulation Reports"}, {"Circulation", "Reports"}})
        EXPECT_NE(runner.Find(pszMenu, pszSubmenu, "Loan Activity"), nullptr) << pszMenu;
    CText strFormats;
    CText strAfter;
    m_user.OnModal(IDD_LOANACTIVITY, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        auto* pFormats = GetDlgItemAs<CReportCombo>(pDlg, IDC_267_FORMAT);
        pFormats->GetLBText(0, strFormats);
        GetDlgItemAs<CButton>(pDlg, IDC_CALL_ALL)->Click();
        GetDlgItemAs<CButton>(pDlg, IDC_267_DATES_RANGE)->Click();
        pDlg->SetDlgItemText(IDC_267_DATE_FROM, "01/01/2024");
        pDlg->SetDlgItemText(IDC_267_DATE_TO, "31/12/2024");
        pFormats->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_267_PRINT)->Click();
        strAfter = CText(pFormats->GetCurSel() < 0 ? "none" : "chosen") + "|" +
                   (pDlg->GetDlgItem(IDC_267_PRINT)->IsWindowEnabled() ? "on" : "off");
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Reports", "Circulation Reports", "Loan Activity"));
    EXPECT_EQ(strFormats, CText("01 Loan activity by call number and title"));
    EXPECT_EQ(strAfter, CText("chosen|on")) << "ready for the next report";
    ExpectNoMessageBoxes(m_user);

    std::vector<std::string> vecWant = {
        "Loan Activity Page 1",
        "All call numbers",
        "Loans from 01/01/2024 to 31/12/2024",
        "Average loans per copy from 0.001 to 9999.0",
        "Call number Title Copies Loans Renewals Average",
    };
    const std::vector<std::string> vecExpected = ExpectedLines();
    ASSERT_EQ(vecExpected.size(), 4u) << "the fixture's groups with loans in 2024";
    vecWant.insert(vecWant.end(), vecExpected.begin(), vecExpected.end());
    const std::vector<std::string> vecLines = report.Lines();
    EXPECT_EQ(vecLines, vecWant) << report.Text();
}

// With a topic the printer walks the topic table, filled when the layout
// asks for its lines: the topic's call numbers and titles with the same
// counts as without a topic.
TEST_F(C267EndToEndTest, ATopicPrintsItsTitlesLinesWithTheirCounts)
{
    CPdfReport report(KEL267_MODULE_DIR, m_library, "loanactivity.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    CMenuEntryRunner runner(KEL267_MODULE_DIR, "Kel267", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.OnModal(IDD_LOANACTIVITY, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CButton>(pDlg, IDC_CALL_ALL)->Click();
        GetDlgItemAs<CButton>(pDlg, IDC_267_DATES_RANGE)->Click();
        pDlg->SetDlgItemText(IDC_267_DATE_FROM, "01/01/2024");
        pDlg->SetDlgItemText(IDC_267_DATE_TO, "31/12/2024");
        EXPECT_TRUE(GetDlgItemAs<CLookUpCombo>(pDlg, IDC_267_TOPIC)->SelectCode("SPACE"));
        GetDlgItemAs<CReportCombo>(pDlg, IDC_267_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_267_PRINT)->Click();
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Reports", "Circulation Reports", "Loan Activity"));
    ExpectNoMessageBoxes(m_user);

    std::vector<std::string> vecWant = {
        "Loan Activity Page 1",
        "All call numbers",
        "Topic: Space travel",
        "Loans from 01/01/2024 to 31/12/2024",
        "Average loans per copy from 0.001 to 9999.0",
        "Call number Title Copies Loans Renewals Average",
    };
    // The topic holds Alpha and Delta.
    for (const std::string& str : ExpectedLines())
        if (str.find(" Alpha ") != std::string::npos || str.find(" Delta ") != std::string::npos)
            vecWant.push_back(str);
    ASSERT_EQ(vecWant.size(), 8u);
    EXPECT_EQ(report.Lines(), vecWant) << report.Text();
}

TEST_F(C267EndToEndTest, BothMenuEntriesOpenTheDialogWithItsLayout)
{
    CMenuEntryRunner runner(KEL267_MODULE_DIR, "Kel267", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    for (auto [pszMenu, pszSubmenu] : {std::pair{"Reports", "Circulation Reports"}, {"Circulation", "Reports"}})
    {
        SCOPED_TRACE(pszMenu);
        std::vector<std::string> vecLayouts;
        m_user.OnModal(IDD_LOANACTIVITY, [&](CWnd* pWnd) -> INT_PTR {
            auto* pFormats = GetDlgItemAs<CComboBox>(static_cast<CQorDlg*>(pWnd), IDC_267_FORMAT);
            vecLayouts = ComboEntries(*pFormats);
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run(pszMenu, pszSubmenu, "Loan Activity"));
        EXPECT_EQ(vecLayouts, std::vector<std::string>{"01 Loan activity by call number and title"});
    }
}
