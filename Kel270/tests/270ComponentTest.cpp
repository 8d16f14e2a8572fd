// Component 270 as the host sees it (the report frame's table of this
// module, and no run on a database of version 2), and the top 100 end to
// end: the component opened through its menu entry, a loan-date range set
// by the script, printed through both shipped layouts to PDF files whose
// lines hold the ranks, titles, borrowers and counts that SQL over the
// fixture's loan history and loans gives.
#include "Top100Fixture.h"
#include "testing/Tool.h"

#include "270Component.h"
#include "Kel270Ids.h"

#include "KELCPNT/MenuComponents.h"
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
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel270test;

TEST(C270ComponentTest, ReportComponentsOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "270",
                     .vecAliases = {{"Reports", "Circulation Reports", "Top 100", 25},
                                    {"Circulation", "Reports", "Top 100", 25}},
                     .fnAlso = [](CDlgComponent& c) { EXPECT_EQ(c.ConvertTo("IReportDatabase"), nullptr); }}},
                   1);
}

TEST(C270ComponentTest, OnADatabaseOfVersionTwoTheDialogDoesNotOpen)
{
    CheckVersionGate(&GetMenuComponent, 0, IDD_TOP100);
}

namespace
{

class C270EndToEndTest : public CTop100Fixture
{
protected:
    // Rows of SQL over the library's tables.
    std::vector<std::vector<std::string>> Sql(const std::string& strSql)
    {
        return sqliteprobe::Query(m_library.GetDataDirectory() + "/library.db", strSql);
    }

    // Prints layout pszLayout for loans of 2024 through the menu entry; the
    // PDF's lines.
    std::vector<std::string> Print(CMenuEntryRunner& runner, const char* pszLayout, const char* pszNumber = "100")
    {
        CPdfReport report(KEL270_MODULE_DIR, m_library, (std::string(pszLayout) + ".pdf").c_str());
        EXPECT_TRUE(report.IsLoaded()) << report.GetError();
        m_user.OnModal(IDD_TOP100, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            GetDlgItemAs<CButton>(pDlg, IDC_270_DATES_RANGE)->Click();
            pDlg->SetDlgItemText(IDC_270_DATE_FROM, "01/01/2024");
            pDlg->SetDlgItemText(IDC_270_DATE_TO, "31/12/2024");
            pDlg->SetDlgItemText(IDC_270_NUMBER, pszNumber);
            GetDlgItemAs<CReportCombo>(pDlg, IDC_270_FORMAT)->ChooseLayout(pszLayout);
            GetDlgItemAs<CButton>(pDlg, IDC_270_PRINT)->Click();
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run("Reports", "Circulation Reports", "Top 100"));
        ExpectNoMessageBoxes(m_user);
        std::vector<std::string> vecLines = report.Lines();
        if (vecLines.empty())
            ADD_FAILURE() << report.Text();
        return vecLines;
    }

    static constexpr const char* kInRange = " BETWEEN '20240101' AND '20241231'";
};

} // namespace

TEST_F(C270EndToEndTest, TheMenuEntryPrintsBothRankingsAsTheTablesCountThem)
{
    CMenuEntryRunner runner(KEL270_MODULE_DIR, "Kel270", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    for (auto [pszMenu, pszSubmenu] : {std::pair{"Reports", "Circulation Reports"}, {"Circulation", "Reports"}})
        EXPECT_NE(runner.Find(pszMenu, pszSubmenu, "Top 100"), nullptr) << pszMenu;

    // Titles: returned loans sent in 2024 and current loans lent in 2024,
    // by the title on file; the highest count first, equal counts by title
    // key (the order the fixture's count writes them in).
    const std::string strTitles =
        "SELECT TITLE, n FROM (SELECT t.TITLE, t.BRLK,"
        " (SELECT COUNT(*) FROM LLOANHIS h WHERE h._del = 0 AND h.BRLK = t.BRLK AND COALESCE(h.ACTUAL, '') <> ''"
        "    AND h.SENT" + std::string(kInRange) + ")"
        " + (SELECT COUNT(*) FROM LLOAN l JOIN LBARITEM c ON c.BARCODE = l.BARCODE AND c._del = 0"
        "    WHERE l._del = 0 AND c.BRLK = t.BRLK AND l.LENT" + kInRange + ") AS n"
        " FROM LBIBRES t WHERE t._del = 0) WHERE n > 0 ORDER BY n DESC, BRLK";
    std::vector<std::string> vecWant = {"Top 100 Titles Page 1", "Loans from 01/01/2024 to 31/12/2024", "Rank Title Loans"};
    int nRank = 0;
    for (const auto& r : Sql(strTitles))
        vecWant.push_back(std::to_string(++nRank) + " " + r[0] + " " + r[1]);
    ASSERT_EQ(nRank, 4);
    EXPECT_EQ(Print(runner, "01"), vecWant);

    // Borrowers: the same loans by the borrower on file.
    const std::string strBorrowers =
        "SELECT BARCODE, SURNAME, GIVENNAME, n FROM (SELECT b.BARCODE, b.SURNAME, b.GIVENNAME,"
        " (SELECT COUNT(*) FROM LLOANHIS h WHERE h._del = 0 AND h.BORRCODE = b.BARCODE"
        "    AND COALESCE(h.ACTUAL, '') <> '' AND h.SENT" + std::string(kInRange) + ")"
        " + (SELECT COUNT(*) FROM LLOAN l WHERE l._del = 0 AND l.BORRCODE = b.BARCODE AND l.LENT" + kInRange +
        ") AS n FROM LBORROW b WHERE b._del = 0) WHERE n > 0 ORDER BY n DESC, BARCODE";
    vecWant = {"Top 100 Borrowers Page 1", "Loans from 01/01/2024 to 31/12/2024", "Rank Barcode Name Roll class Loans"};
    nRank = 0;
    for (const auto& r : Sql(strBorrowers))
        vecWant.push_back(std::to_string(++nRank) + " " + r[0] + " " + r[1] + ", " + r[2] + " " + r[3]);
    ASSERT_EQ(nRank, 4);
    EXPECT_EQ(Print(runner, "02"), vecWant);
}

// The layout processor steps the ranking through CDBViewOuter*: the rank
// limit holds there for a layout that prints the rank, and a layout that
// never reads it lists every entry.
TEST_F(C270EndToEndTest, TheRankLimitHoldsWhileTheLayoutProcessorSteps)
{
    std::ofstream(std::filesystem::path(m_library.GetHome()) / "RZEMAR" / "TP100R09.ZMT")
        << "Titles without ranks\nBLOCK TOP100\n  LINE COLUMN 40 FIELD ResBRLK->TITLE COLUMN 8 RIGHT FIELD LOAN_COUNT N\n"
           "ENDBLOCK\nREPORT 80\n  INSERT TOP100\nENDREPORT\n";
    CMenuEntryRunner runner(KEL270_MODULE_DIR, "Kel270", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    EXPECT_EQ(Print(runner, "01", "2"), (std::vector<std::string>{"Top 100 Titles Page 1", "Displaying the top 2",
                                                                  "Loans from 01/01/2024 to 31/12/2024",
                                                                  "Rank Title Loans", "1 Alpha 4", "2 Beta 2"}));
    EXPECT_EQ(Print(runner, "09", "2"), (std::vector<std::string>{"Alpha 4", "Beta 2", "Gamma 2", "Delta 1"}));
}

TEST_F(C270EndToEndTest, BothMenuEntriesOpenTheDialogWithItsLayouts)
{
    CMenuEntryRunner runner(KEL270_MODULE_DIR, "Kel270", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    for (auto [pszMenu, pszSubmenu] : {std::pair{"Reports", "Circulation Reports"}, {"Circulation", "Reports"}})
    {
        SCOPED_TRACE(pszMenu);
        std::vector<std::string> vecLayouts;
        m_user.OnModal(IDD_TOP100, [&](CWnd* pWnd) -> INT_PTR {
            auto* pFormats = GetDlgItemAs<CComboBox>(static_cast<CQorDlg*>(pWnd), IDC_270_FORMAT);
            vecLayouts = ComboEntries(*pFormats);
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run(pszMenu, pszSubmenu, "Top 100"));
        EXPECT_EQ(vecLayouts, (std::vector<std::string>{"01 Top 100 titles", "02 Top 100 borrowers"}));
    }
}
