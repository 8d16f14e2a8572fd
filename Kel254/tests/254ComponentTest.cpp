// Components 254 and 912 as the host sees them (the report frame's table of
// this module), and the series catalogue end to end: the component opened,
// a call-number range set by the script, printed through the shipped layout
// to a PDF file whose text holds the series and titles it selects.
#include "SeriesFixture.h"
#include "testing/Tool.h"

#include "254Component.h"
#include "912Component.h"
#include "Kel254Ids.h"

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

// Declared by hand, so the C linkage and the signature have to agree with the module's own
// definition.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel254test;

TEST(C254ComponentTest, ReportComponentsOfTheFrame)
{
    // The aliases are compared as loaded words, so this covers the string table as well as both
    // definitions.
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "254",
                     .nEntryIndex = 0,
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Reports", "Catalogues", "Series", 20}, {"Management", "Catalogues", "Series", 20}}},
                    {.pszNumber = "912",
                     .nEntryIndex = 1,
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Management", "Catalogue export", "Series", 15}}}},
                   2);
    // The caller owns the component it is given, hence the unique_ptr.
    std::unique_ptr<CQorComponent> pExport(GetMenuComponent(1));
    EXPECT_NE(dynamic_cast<C254Component*>(pExport.get()), nullptr);
}

namespace
{

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class C254EndToEndTest : public CSeriesFixture
{
};

} // namespace

// The wanted lines are worked out from the fixture's rows with plain loops, without the views and
// filters, so that a mistake in the selection chain cannot hide in the expectation too.
TEST_F(C254EndToEndTest, PrintsTheSeriesOfTheRestrictedTitlesToPdf)
{
    // Titles with a copy between A 700 and A 700, by plain rules.
    const std::string strFrom = "A  700";
    const std::string strTo = "A  700";
    std::map<std::string, std::string> mapCall;  // BRLK, its copy's call number
    for (const SCopy& copy : kCopies)
    {
        // The location is padded to three characters before the class is added: "A" and "700" give
        // "A  700", the form of both limits.
        const std::string strCall = (std::string(copy.pszLocation) + "   ").substr(0, 3) + copy.pszClass;
        // The lower limit is compared with the whole call number, the upper one only with as many
        // characters as it has. So "A  700.5" is cut to "A  700" and counts as inside, while "A
        // 701" does not. If several copies of a title are inside, the last one's call number is
        // kept.
        if (strCall >= strFrom && strCall.substr(0, strTo.size()) <= strTo)
            mapCall[copy.pszBrlk] = std::string(copy.pszLocation) + " " + copy.pszClass;
    }
    std::vector<std::string> vecWant = {"Series Catalogue Page 1", "Restrictions:", "Call numbers:", "From: A 700",
                                        "To: A 700"};
    int nSeries = 0;
    int nTitles = 0;
    for (const SSeries& series : kSeries)  // in name order
    {
        std::vector<std::string> vecTitles;
        // Joins links to titles by BRLK and drops titles without a copy in the range, which have
        // no entry in mapCall.
        for (const SLink& link : kLinks)
            for (const STitle& title : kTitles)
                if (std::string(link.pszSeries) == series.pszCode && std::string(link.pszBrlk) == title.pszBrlk &&
                    mapCall.count(title.pszBrlk))
                {
                    // The same fallback as in the title table: the link's part, or the title's
                    // language when the part is empty.
                    std::string strPart = *link.pszPart ? link.pszPart : title.pszLanguage;
                    vecTitles.push_back((strPart.empty() ? "" : strPart + ". ") + title.pszTitle + " " +
                                        mapCall[title.pszBrlk]);
                }
        // A series without a passing title prints no heading and is not counted in the closing
        // line.
        if (vecTitles.empty())
            continue;
        ++nSeries;
        nTitles += static_cast<int>(vecTitles.size());
        // Sorted as whole lines, with the part in front, after the count is taken.
        std::sort(vecTitles.begin(), vecTitles.end());
        vecWant.push_back(series.pszName);
        vecWant.insert(vecWant.end(), vecTitles.begin(), vecTitles.end());
    }
    vecWant.push_back("Series " + std::to_string(nSeries) + " Titles " + std::to_string(nTitles));
    // Guards the test data: the range has to pick out exactly one series, so the comparison below
    // can neither pass on an empty report nor miss the filter's effect.
    ASSERT_EQ(nSeries, 1);

    CPdfReport report(KEL254_MODULE_DIR, m_library, "series.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    // The handler has to be in place before RunReportComponent, which opens the dialog it answers.
    // It captures by reference, so it may run only while this test's locals live.
    m_user.OnModal(IDD_SERIESCATALOGUE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_CALL_LOC_FROM, "A");
        pDlg->SetDlgItemText(IDC_CALL_CLAS_FROM, "700");
        pDlg->SetDlgItemText(IDC_CALL_LOC_TO, "A");
        pDlg->SetDlgItemText(IDC_CALL_CLAS_TO, "700");
        // The layout is chosen and the limits are filled in before the click, because printing
        // starts from what the controls hold then.
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_CAT_FORMAT)->ChooseLayout("01"));
        GetDlgItemAs<CButton>(pDlg, IDC_CAT_PRINT)->Click();
        // Ends the modal dialog once the print button has been handled.
        return IDCANCEL;
    });
    RunReportComponent("Kel254", &GetMenuComponent, "254");
    ExpectNoMessageBoxes(m_user);
    // Compares the complete text in order, so an extra series or title fails as surely as a
    // missing one.
    EXPECT_EQ(report.Lines(), vecWant);
}

TEST_F(C254EndToEndTest, TheExportPrintsOneTitleALineUnderItsOwnCaption)
{
    CPdfReport report(KEL254_MODULE_DIR, m_library, "export.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    std::string strCaption;
    m_user.OnModal(IDD_SERIESCATALOGUE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        // The caption is copied while the window exists and compared after the run has ended.
        strCaption = pDlg->GetWindowTextString();
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_CAT_FORMAT)->ChooseLayout("01"));
        GetDlgItemAs<CButton>(pDlg, IDC_CAT_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel254", &GetMenuComponent, "912");
    ExpectNoMessageBoxes(m_user);
    EXPECT_EQ(strCaption, "Series: Catalogue export: Management: Kel");
    // No limits are set, so both series appear. Within ART SERIES the order is by title, not by
    // BRLK: T5 "Art history" comes before T1 "Painting".
    const std::vector<std::string> vecWant = {
        "Series Catalogue Export Page 1",
        "ART SERIES T5 Art history",
        "ART SERIES Vol. 1 T1 Painting",
        "BIRD BOOKS ENG T2 Birds of prey",
    };
    EXPECT_EQ(report.Lines(), vecWant);
}

TEST_F(C254EndToEndTest, ATitleOfTwoSeriesIsListedUnderEachWithItsOwnPart)
{
    // Painting is in BIRD BOOKS too, as its ninth volume.
    CLSubCat links;
    // The record is added before the component runs, because the title index reads the links once
    // for a run.
    CTestLibrary::AddRecord(links, {{"SUBSER", "R"}, {"SUBCODE", "R2"}, {"BRLK", "T1"}}, {});
    CLOverFlw overflow;
    ASSERT_TRUE(overflow.Use(1, 1));
    // The key is built as SeriesPart builds it: BRLK padded to 7 and the series code padded to 6,
    // 13 characters in all.
    overflow.SetOFlow(CText("T1").Pad(7) + CText("R2").Pad(6), "Vol. 9");
    // The text is written and the file closed before the report opens a view of its own on it.
    overflow.Close();

    CPdfReport report(KEL254_MODULE_DIR, m_library, "export.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_SERIESCATALOGUE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_CAT_FORMAT)->ChooseLayout("01"));
        GetDlgItemAs<CButton>(pDlg, IDC_CAT_PRINT)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel254", &GetMenuComponent, "912");
    ExpectNoMessageBoxes(m_user);
    // T1 is listed twice, with "Vol. 1" under ART SERIES and "Vol. 9" under BIRD BOOKS. A part
    // looked up by BRLK alone could not give both.
    const std::vector<std::string> vecWant = {
        "Series Catalogue Export Page 1",
        "ART SERIES T5 Art history",
        "ART SERIES Vol. 1 T1 Painting",
        "BIRD BOOKS ENG T2 Birds of prey",
        "BIRD BOOKS Vol. 9 T1 Painting",
    };
    EXPECT_EQ(report.Lines(), vecWant);
}
