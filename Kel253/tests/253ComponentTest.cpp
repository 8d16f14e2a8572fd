// Component 253 as the host sees it (the report frame's table of this
// module), and the author catalogue end to end: the component opened, a
// call-number range set by the script, printed through the shipped layout
// to a PDF file whose text holds the authors and titles it selects.
#include "AuthorFixture.h"
#include "testing/Tool.h"

#include "253Component.h"
#include "Kel253Ids.h"

#include "CatalogueRptDlg.h"
#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel253test;

TEST(C253ComponentTest, ReportComponentOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "253",
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Reports", "Catalogues", "Author", 15}, {"Management", "Catalogues", "Author", 15}}}},
                   1);
}

namespace
{

class C253EndToEndTest : public CAuthorFixture
{
};

} // namespace

TEST_F(C253EndToEndTest, PrintsTheAuthorsOfTheRestrictedTitlesToPdf)
{
    // Titles with a copy held here between A 600 and B 599, by plain rules.
    const std::string strFrom = "A  600";
    const std::string strTo = "B  599";
    std::map<std::string, std::string> mapTitles;  // BRLK, the line the layout prints
    for (const STitle& title : kTitles)
        for (const SCopy& copy : kCopies)
        {
            const std::string strCall = (std::string(copy.pszLocation) + "   ").substr(0, 3) + copy.pszClass;
            if (std::string(copy.pszBrlk) == title.pszBrlk && copy.bLocal && strCall >= strFrom &&
                strCall.substr(0, strTo.size()) <= strTo && !mapTitles.count(title.pszBrlk))
                mapTitles[title.pszBrlk] = std::string(title.pszTitle) + " " + title.pszYear + " " +
                                           copy.pszLocation + " " + copy.pszClass;
        }
    std::vector<std::string> vecWant = {"Author Catalogue Page 1", "Restrictions:", "Call numbers:", "From: A 600",
                                        "To: B 599"};
    int nAuthors = 0;
    for (const SAuthor& author : kAuthors)  // in name order
    {
        std::vector<std::string> vecTitles;
        for (const SLink& link : kLinks)
            if (std::string(link.pszAuthor) == author.pszCode && mapTitles.count(link.pszBrlk))
                vecTitles.push_back(mapTitles[link.pszBrlk]);
        if (vecTitles.empty())
            continue;
        ++nAuthors;
        std::sort(vecTitles.begin(), vecTitles.end());
        vecWant.push_back(author.pszName);
        vecWant.insert(vecWant.end(), vecTitles.begin(), vecTitles.end());
    }
    size_t nTitles = 0;
    for (const SLink& link : kLinks)
        nTitles += mapTitles.count(link.pszBrlk);
    vecWant.push_back("Authors " + std::to_string(nAuthors) + " Titles " + std::to_string(nTitles));
    ASSERT_EQ(nAuthors, 2);

    CPdfReport report(KEL253_MODULE_DIR, m_library, "authors.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_AUTHORCATALOGUE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_CALL_LOC_FROM, "A");
        pDlg->SetDlgItemText(IDC_CALL_CLAS_FROM, "600");
        pDlg->SetDlgItemText(IDC_CALL_LOC_TO, "B");
        pDlg->SetDlgItemText(IDC_CALL_CLAS_TO, "599");
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_CAT_FORMAT)->ChooseLayout("01"));
        GetDlgItemAs<CButton>(pDlg, IDC_CAT_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel253", &GetMenuComponent, "253");
    ExpectNoMessageBoxes(m_user);
    EXPECT_EQ(report.Lines(), vecWant);
}

TEST_F(C253EndToEndTest, EveryAuthorPrintsWithItsTitlesOrItsNameAlone)
{
    CPdfReport report(KEL253_MODULE_DIR, m_library, "every.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_AUTHORCATALOGUE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_CAT_FORMAT)->ChooseLayout("02"));
        GetDlgItemAs<CButton>(pDlg, IDC_CAT_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel253", &GetMenuComponent, "253");
    ExpectNoMessageBoxes(m_user);
    // Each author's titles in title order, not in the order of its links;
    // COOK's one title has no copy to pass with.
    const std::vector<std::string> vecWant = {
        "Author Catalogue (all authors) Page 1",
        "ADAMS",
        "Birds of prey 2005",
        "Painting 1999",
        "BAKER",
        "Birds of prey 2005",
        "Video art 2010",
        "COOK",
    };
    EXPECT_EQ(report.Lines(), vecWant);
}
