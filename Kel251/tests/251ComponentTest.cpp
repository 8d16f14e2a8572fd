// Components 251 and 911 as the host sees them (the report frame's table
// of this module), and both end to end: the component opened, the inputs
// set by the script, printed through the shipped layout to a PDF file
// whose text holds the subjects and titles the restrictions select.
#include "SubjectFixture.h"
#include "testing/Tool.h"

#include "251Component.h"
#include "911Component.h"
#include "Kel251Ids.h"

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
#include <memory>
#include <map>
#include <vector>

// Compares the component rows with what the frame expects, then prints fixture subjects and
// compares the lines read back from the PDF. The end-to-end tests go through Print, which installs
// a handler for the modal dialog before it runs the component; the handler enters the inputs,
// chooses the layout and presses the print button. The first of them works out its expected lines
// from the fixture's tables, the later ones spell them out, so a change to the fixture data
// affects both kinds.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel251test;

namespace
{

struct SAliasRow
{
    unsigned nIndex;
    const char* pszMenu;
    const char* pszSubmenu;
    const char* pszItem;
    unsigned nPosition;
};

struct SComponentRow
{
    const char* pszNumber;
    unsigned nEntryIndex;
    std::vector<SAliasRow> vecAliases;
};

const SComponentRow s_aComponents[] = {
    {"251",
     0,
     {{0, "Reports", "Catalogues", "Subject", 5},
      {1, "Management", "Catalogues", "Subject", 5},
      {2, "", "", "", 0xFFFFFFFF}}},
    {"911",
     1,
     {{0, "Management", "Catalogue export", "Subject", 10},
      {1, "", "", "", 0xFFFFFFFF},
      {2, "", "", "", 0xFFFFFFFF}}},
};

} // namespace

TEST(C251ComponentTest, ReportComponentsOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "251",
                     .nEntryIndex = 0,
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Reports", "Catalogues", "Subject", 5}, {"Management", "Catalogues", "Subject", 5}}},
                    {.pszNumber = "911",
                     .nEntryIndex = 1,
                     .nBuildMask = 0x100,
                     .vecAliases = {{"Management", "Catalogue export", "Subject", 10}}}},
                   2);
    // The unique_ptr takes over the component, so the test deletes it. The cast also fails on a
    // null result.
    std::unique_ptr<CQorComponent> pExport(GetMenuComponent(1));
    EXPECT_NE(dynamic_cast<C251Component*>(pExport.get()), nullptr) << "the export is a subject catalogue component";
}

namespace
{

class C251EndToEndTest : public CSubjectFixture
{
protected:
    // Prints component pszNumber with layout pszLayout after fnInputs set
    // the inputs; the PDF's text, folded, and the dialog's caption.
    std::vector<std::string> Print(const char* pszNumber, const char* pszLayout,
                                   const std::function<void(CQorDlg*)>& fnInputs, std::string& strCaption)
    {
        // Set up before the component runs, and read only after the dialog has closed.
        CPdfReport report(KEL251_MODULE_DIR, m_library, "subjects.pdf");
        EXPECT_TRUE(report.IsLoaded()) << report.GetError();
        // Must be registered before RunReportComponent, which opens the dialog. The lambda
        // captures by reference, which holds because it is called while Print is still on the
        // stack.
        m_user.OnModal(IDD_SUBJECTCATALOGUE, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            strCaption = pDlg->GetWindowTextString();
            fnInputs(pDlg);
            EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_CAT_FORMAT)->ChooseLayout(pszLayout));
            // Pressed last, because the report takes the inputs and the layout as they stand.
            // IDCANCEL then ends the dialog, since the printing is done.
            GetDlgItemAs<CButton>(pDlg, IDC_CAT_PRINT)->Click();
            return IDCANCEL;
        });
        RunReportComponent("Kel251", &GetMenuComponent, pszNumber);
        ExpectNoMessageBoxes(m_user);
        return report.Lines();
    }

    // The lines of the PDF that begin with a subject's name or a title.
    static std::vector<std::string> SubjectAndTitleLines(const std::vector<std::string>& vecLines)
    {
        std::vector<std::string> vecOut;
        for (const std::string& str : vecLines)
        {
            // A subject must match the whole line, but a title only its beginning, because the
            // call number follows it: "Painting A 700" is kept for Painting. Headings and
            // restriction lines fall away.
            bool bKeep = false;
            for (const SSubject& subject : kSubjects)
                bKeep = bKeep || str == subject.pszName;
            for (const STitle& title : kTitles)
                bKeep = bKeep || str.rfind(title.pszTitle, 0) == 0;
            if (bKeep)
                vecOut.push_back(str);
        }
        return vecOut;
    }
};

} // namespace

TEST_F(C251EndToEndTest, PrintsTheSubjectsOfTheRestrictedTitlesToPdf)
{
    // The restriction: books with a copy held here between A 700 and A 701.
    const std::string strFrom = "A  700";
    const std::string strTo = "A  701";
    // Each selected title with the call number of its first copy that passes.
    std::map<std::string, std::string> mapTitles;
    for (const STitle& title : kTitles)
        for (const SCopy& copy : kCopies)
        {
            // The location is padded to three characters to match strFrom and strTo, so "A" and
            // "700" give "A  700". The upper bound compares only as many characters as strTo has,
            // so a class such as 701.5 would still be inside. Of the fixture's copies C1 and C5b
            // pass; C2 fails on its GMD, C5a is held elsewhere, and C3 ("B  598") and C7 (no
            // location) lie outside the range.
            const std::string strCall = (std::string(copy.pszLocation) + "   ").substr(0, 3) + copy.pszClass;
            if (std::string(copy.pszBrlk) == title.pszBrlk && std::string(title.pszGMD) == "B" && copy.bLocal &&
                strCall >= strFrom && strCall.substr(0, strTo.size()) <= strTo && !mapTitles.count(title.pszBrlk))
                mapTitles[title.pszBrlk] = std::string(copy.pszLocation) + " " + copy.pszClass;
        }
    // Subjects in name order, each with its selected titles in title order;
    // a see-reference under its own name, without titles.
    std::vector<std::string> vecWant;
    std::vector<SSubject> vecSubjects(std::begin(kSubjects), std::end(kSubjects));
    std::sort(vecSubjects.begin(), vecSubjects.end(),
              [](const SSubject& a, const SSubject& b) { return std::string(a.pszName) < b.pszName; });
    // Gives the selected titles linked to one subject code, each followed by its call number.
    // Sorting the joined strings puts them in title order.
    auto titlesOf = [&](const char* pszCode) {
        std::vector<std::string> vec;
        for (const SLink& link : kLinks)
            for (const STitle& title : kTitles)
                if (std::string(link.pszSubject) == pszCode && std::string(link.pszBrlk) == title.pszBrlk &&
                    mapTitles.count(title.pszBrlk))
                    vec.push_back(std::string(title.pszTitle) + " " + mapTitles[title.pszBrlk]);
        std::sort(vec.begin(), vec.end());
        return vec;
    };
    for (const SSubject& subject : vecSubjects)
    {
        // A see-reference is listed if the subject it refers to has selected titles. DRAWING
        // refers to ART and stays; ETCHING refers to CATS, whose only title has no copies, and is
        // left out.
        const bool bSee = *subject.pszSee != 0;
        if (titlesOf(bSee ? subject.pszSee : subject.pszCode).empty())
            continue;
        vecWant.push_back(subject.pszName);
        if (!bSee)
            for (const std::string& str : titlesOf(subject.pszCode))
                vecWant.push_back(str);
    }
    // Guards the calculation above: if the fixture changed so that nothing was selected, the
    // comparison below could pass on two empty lists. The four are ART, Art history, Painting and
    // DRAWING.
    ASSERT_EQ(vecWant.size(), 4u);  // two subjects, two titles

    std::string strCaption;
    const std::vector<std::string> vecLines = Print(
        "251", "01",
        [](CQorDlg* pDlg) {
            // The same bounds as strFrom and strTo, entered as separate location and class fields.
            pDlg->SetDlgItemText(IDC_CALL_LOC_FROM, "A");
            pDlg->SetDlgItemText(IDC_CALL_CLAS_FROM, "700");
            pDlg->SetDlgItemText(IDC_CALL_LOC_TO, "A");
            pDlg->SetDlgItemText(IDC_CALL_CLAS_TO, "701");
            GetDlgItemAs<CListBox>(pDlg, IDC_CAT_GMD)->SetSel(0, TRUE);  // Book
        },
        strCaption);
    EXPECT_EQ(strCaption, "Subject: Catalogues: Reports: Kel");
    // Stops the test here when there is no text, since front() on an empty vector is undefined.
    ASSERT_FALSE(vecLines.empty());
    EXPECT_EQ(vecLines.front(), "Subject Catalogue Page 1");
    const std::string strAll = [&] {
        std::string s;
        for (const std::string& str : vecLines)
            s += str + "\n";
        return s;
    }();
    EXPECT_NE(strAll.find("Restrictions:"), std::string::npos) << strAll;
    EXPECT_NE(strAll.find("General material designations:"), std::string::npos) << strAll;
    // Compares the order as well as the content, with the full text shown on failure.
    EXPECT_EQ(SubjectAndTitleLines(vecLines), vecWant) << strAll;
}

TEST_F(C251EndToEndTest, TheExportPrintsUnderItsOwnCaption)
{
    std::string strCaption;
    // Only the start of the range is entered, yet the expected heading reads "From BIRDS To BIRDS"
    // and no later subject follows. Here the whole output is compared, without the filter for
    // subjects and titles.
    const std::vector<std::string> vecLines = Print(
        "911", "01", [](CQorDlg* pDlg) { pDlg->SetDlgItemText(IDC_251_HEADING_FROM, "BIRDS"); }, strCaption);
    EXPECT_EQ(strCaption, "Subject: Catalogue export: Management: Kel");
    const std::vector<std::string> vecWant = {
        "Subject Catalogue Export Page 1",
        "From BIRDS To BIRDS",
        "BIRDS",
        "T3 Birds of prey 2005 B",
    };
    EXPECT_EQ(vecLines, vecWant);
}

TEST_F(C251EndToEndTest, TheOtherShippedLayoutsPrint)
{
    // No restrictions are entered, so Art history appears at A 100 although that copy is held
    // elsewhere. CATS, whose title has no copies, and WHALES, without titles, appear in none of
    // the lists. DRAWING is missing only from layout 04 and ETCHING is present only there, because
    // the index judges see-references by their own titles.
    const struct
    {
        const char* pszLayout;
        std::vector<std::string> vecWant;  // the lines after the heading and the rule
    } aCases[] = {
        {"02",
         {"Subject Catalogue by Shelf Location Page 1", "ART", "A 100 Art history", "A 700 Painting", "A 750 Video art",
          "BIRDS", "B 598 Birds of prey", "DRAWING", "ZOOLOGY", "590 Zebras"}},
        {"03",
         {"Subject Catalogue by Material Page 1", "ART", "Book", "Art history", "Painting", "Video recording", "Video art",
          "BIRDS", "Book", "Birds of prey", "DRAWING", "ZOOLOGY", "Book", "Zebras"}},
        {"04", {"Subject Index Page 1", "ART", "BIRDS", "ETCHING", "ZOOLOGY"}},
    };
    for (const auto& c : aCases)
    {
        // Names the layout in a failure message, as the three cases share one check.
        SCOPED_TRACE(c.pszLayout);
        std::string strCaption;
        EXPECT_EQ(Print("251", c.pszLayout, [](CQorDlg*) {}, strCaption), c.vecWant);
    }
}
