// The subject catalogue dialog over the fixture library: which subjects the
// heading view delivers and which titles each title alias answers; the
// criteria texts; the dialog's lists, its reset after a run and after an
// empty selection, its wait cursor, and a temporary table that cannot be
// made.
#include "SubjectFixture.h"

#include "Kel251Ids.h"
#include "SubCatFilterView.h"
#include "SubjectCatalogueView.h"
#include "SubjectRptDlg.h"
#include "SubjectTitlesTable.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "outside/ReportPrinter.h"
#include "testing/ScreenCheck.h"
#include "testing/OffThreadPrinter.h"
#include "win/Wnd.h"

#include <QWidget>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

using namespace kel251test;

namespace
{

class CSubjectRptDlgTest : public CSubjectFixture
{
protected:
    // The dialog is given the address of this permission, so the rights are set before a test can
    // open one.
    CSubjectRptDlgTest() { m_permission.SetRights(CPermission::RightAll); }
    // Closes a window that a failed ASSERT left open. m_pDlg is null in a test that builds its own
    // dialog.
    ~CSubjectRptDlgTest() override
    {
        if (m_pDlg && m_pDlg->IsOpen())
            m_pDlg->DestroyWindow();
    }

    // Replaces the dialog of an earlier call, so a reference returned before is invalid after the
    // next Open. A failed Create is recorded but does not stop the test.
    CSubjectRptDlg& Open(int nMode = 0)
    {
        m_pDlg = std::make_unique<CSubjectRptDlg>(nMode, nullptr, &m_permission);
        EXPECT_TRUE(m_pDlg->Create());
        return *m_pDlg;
    }
    CSubjectCatalogueView& Subjects()
    {
        return *static_cast<CSubjectCatalogueView*>(m_pDlg->GetView("SUBJECTCATALOGUE"));
    }
    // The titles an alias answers for the subject named.
    std::string TitlesOf(const char* pszSubject, const char* pszAlias, const char* pszField = "TITLE")
    {
        CSubjectCatalogueView& subjects = Subjects();
        // Stops on the subject named and leaves the view there. The title aliases answer for the
        // subject this view stands on, so a caller can go on asking about the same subject after
        // the return.
        for (int bOn = subjects.GoTop(); bOn; bOn = subjects.Skip(1))
            if (subjects.GetString("SUBNAME") == CText(pszSubject))
            {
                CDBViewOuter* pView = m_pDlg->GetDBFile(pszAlias);
                // An alias without a view gives "(none)", which keeps it apart from an alias that
                // has no titles to list and gives an empty text.
                return pView ? Names(*pView, pszField) : "(none)";
            }
        return "(subject not printed)";
    }
    void SelectList(int nID, std::initializer_list<int> aEntries)
    {
        auto* pList = GetDlgItemAs<CListBox>(m_pDlg.get(), nID);
        for (int n : aEntries)
            pList->SetSel(n, TRUE);
    }
    bool AnyFilterOn()
    {
        // Starts with the subject view and then asks the six views of the FILTER and SOURCE
        // chains, so a single filter left on among them gives true.
        bool bOn = Subjects().IsActive() != 0;
        for (const char* psz : {"SUBCATFILTER PHYSICAL", "SUBCATSOURCE PHYSICAL"})
            bOn = bOn || dynamic_cast<ILinkFilter*>(m_pDlg->GetView(psz))->IsActive();
        for (const char* psz : {"TITLEFILTER PHYSICAL", "TITLESOURCE PHYSICAL"})
            bOn = bOn || static_cast<CTitleFilterView*>(m_pDlg->GetView(psz))->IsActive();
        for (const char* psz : {"COPYFILTER PHYSICAL", "COPYSOURCE PHYSICAL"})
            bOn = bOn || static_cast<CCopyFilterView*>(m_pDlg->GetView(psz))->IsActive();
        return bOn;
    }

    // Declared before m_pDlg and so destroyed after it, because the dialog was given this object's
    // address.
    CPermission m_permission;
    std::unique_ptr<CSubjectRptDlg> m_pDlg;
};

CText Spaces(int n)
{
    return CText(n, ' ');
}

// A line of the range blocks: ten blanks, the text, cut or padded to 40.
CText Line(const char* psz)
{
    // "From: ART" becomes 10 blanks, 9 characters and 21 blanks. The text has 30 places, so after
    // "From: " a heading of 26 letters keeps its first 24.
    return (Spaces(10) + psz + Spaces(40)).Left(40);
}

} // namespace

// The order of the steps matters: each title alias answers for the record another view stands on,
// so the test moves the subject, title or GMD code first and asks afterwards.
TEST_F(CSubjectRptDlgTest, SubjectsAndTheirTitles)
{
    CSubjectRptDlg& dlg = Open();
    ASSERT_TRUE(dlg.PreReport());
    // Only subjects with a title that has a copy; a see-reference by the
    // subject it refers to.
    EXPECT_EQ(Names(Subjects()), "ART BIRDS DRAWING ZOOLOGY");
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLES"), "Art history Painting Video art");
    // A see-reference lists its own titles: none.
    EXPECT_EQ(TitlesOf("DRAWING", "SUBJECTTITLES"), "");
    // Asked again after the empty list of DRAWING: the list is made anew for ART, with no title
    // missing or doubled.
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLES"), "Art history Painting Video art");
    // Linked fields: the title's own, through the title view; any other
    // prefix reads empty.
    CDBViewOuter* pTitles = dlg.GetDBFile("SUBJECTTITLES");
    ASSERT_TRUE(pTitles->GoTop());
    EXPECT_EQ(pTitles->GetString("ResBRLK->PUBYEAR"), CText("1985"));
    EXPECT_EQ(pTitles->GetLong("ResBRLK->COPY_COUNT"), 1);
    EXPECT_EQ(pTitles->GetDate("ResBRLK->DATEADDED"), CDate(1, 5, 2024));
    EXPECT_EQ(pTitles->GetString("CopyBRLK->LOCATION"), CText());
    EXPECT_EQ(pTitles->GetLong("LGMD->BRTYPE"), 0);
    EXPECT_TRUE(pTitles->GetDate("OwnerBRLK->DATEADDED").IsEmpty());
    // "TITLESUBJECTS": the subjects of the title being printed.
    ASSERT_TRUE(pTitles->Skip(1));  // Painting
    EXPECT_EQ(Names(*dlg.GetDBFile("TITLESUBJECTS"), "SUBCODE"), "S1");
    ASSERT_TRUE(pTitles->GoTop());
    ASSERT_TRUE(pTitles->Skip(2));  // Video art
    EXPECT_EQ(Names(*dlg.GetDBFile("TITLESUBJECTS"), "SUBCODE"), "S1");
    // Leaves the subject view on BIRDS, so the GetDBFile below lists the titles of BIRDS once
    // more.
    EXPECT_EQ(TitlesOf("BIRDS", "SUBJECTTITLES"), "Birds of prey");
    ASSERT_TRUE(dlg.GetDBFile("SUBJECTTITLES")->GoTop());
    // Birds of prey yields two codes, so this alias is not limited to the subject being printed.
    EXPECT_EQ(Names(*dlg.GetDBFile("TITLESUBJECTS"), "SUBCODE"), "S2 S6");

    // By material: one record per GMD code, then that code's titles.
    EXPECT_EQ(TitlesOf("ART", "SUBJECTGMD", "GMDCODE"), "B V");
    // ART has three titles but two records here: Art history and Painting share B, and Video art
    // has V.
    CDBViewOuter* pGMD = dlg.GetDBFile("SUBJECTGMD");
    ASSERT_TRUE(pGMD->GoTop());
    EXPECT_EQ(Names(*dlg.GetDBFile("SUBJECTGMDTITLES"), "TITLE"), "Art history Painting");
    // Moving to V changes what SUBJECTGMDTITLES lists, since that alias follows the code this view
    // stands on.
    ASSERT_TRUE(pGMD->Skip(1));
    EXPECT_EQ(Names(*dlg.GetDBFile("SUBJECTGMDTITLES"), "TITLE"), "Video art");
    ASSERT_TRUE(dlg.GetDBFile("SUBJECTGMDTITLES")->GoTop());
    EXPECT_EQ(Names(*dlg.GetDBFile("TITLESUBJECTS"), "SUBCODE"), "S1");

    // After the subject index, see-references by their own titles, in
    // the catalogue as well.
    EXPECT_EQ(Names(*dlg.GetDBFile("SUBJECTINDEX")), "ART BIRDS ETCHING ZOOLOGY");
    // DRAWING has dropped out and ETCHING has come in: asking for the index changes the subject
    // view for the rest of the run.
    EXPECT_EQ(Names(Subjects()), "ART BIRDS ETCHING ZOOLOGY");
    dlg.PostReport();
    // PostReport turns the following of see-references on again, so the next run does not inherit
    // the change made by the subject index.
    EXPECT_EQ(Subjects().GetFollowSee(), 1);
    EXPECT_FALSE(AnyFilterOn());
}

// Art history has a copy in class 100 and a local one in class 701. With any copy allowed it sorts
// by 100, before Painting at 700; with local copies only it sorts by 701, after Painting.
TEST_F(CSubjectRptDlgTest, ShelfOrderComesFromTheCopyThatPassed)
{
    CSubjectRptDlg& dlg = Open();
    // Without a site choice any copy passes: Art history by its first copy.
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLESBYSHELFLOCN"), "Art history Painting Video art");
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLESBYSHELFLOCN", "DEWCLASS"), "100 700 750");
    dlg.PostReport();
    // Held locally only: by the copy held here.
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_LOCAL)->Click();
    // The site button is clicked after the first PostReport, which would have cleared it, and is
    // read by this PreReport.
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLESBYSHELFLOCN"), "Painting Art history Video art");
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLESBYSHELFLOCN", "DEWCLASS"), "700 701 750");
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLESBYSHELFLOCN", "LOCATION"), "A A A");
    dlg.PostReport();
}

TEST_F(CSubjectRptDlgTest, ADepartmentHidesEverySubjectNotLinkedToIt)
{
    CSubjectRptDlg& dlg = Open();
    auto* pDept = GetDlgItemAs<CDeptCombo>(&dlg, IDC_CAT_DEPT);
    ASSERT_TRUE(pDept->SelectCode("SCI"));
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(Names(Subjects()), "BIRDS");
    // The header's 13 characters are padded to 40, the department line's 19 to 30. The concise
    // text has neither header nor padding.
    EXPECT_EQ(dlg.Retrieve("CRITERIA"),
              CText("Restrictions:") + Spaces(27) + "\n\n" + "Department: Science" + Spaces(11) + "\n\n");
    EXPECT_EQ(dlg.Retrieve("CRITERIA_CONCISE"), CText("Department: Science\n"));
    dlg.PostReport();
    EXPECT_EQ(pDept->GetCurSel(), -1);
}

namespace
{

// One run of the dialog: the inputs, the subjects they should leave and the two criteria texts.
// Inputs that a case does not name are expected to be empty, as PostReport left them.
struct SCriteriaCase
{
    const char* pszWhy;
    std::map<int, const char*> mapFields;
    // The control ID of the list and the entry's index from 0; a list may occur more than once.
    std::vector<std::pair<int, int>> vecSelected;  // list, entry
    const char* pszSubjects;                        // "" nothing to print
    CText strCriteria;
    CText strConcise;
};

const CText kHeader = CText("Restrictions:") + Spaces(27) + "\n\n";
const CText kRange = CText("Range:") + Spaces(24) + "\n";

} // namespace

// All cases share one dialog, so each depends on the PostReport of the case before it to clear the
// inputs.
TEST_F(CSubjectRptDlgTest, CriteriaTextsDescribeTheRestrictions)
{
    // Locations and GMD names are padded to 40 ("Adult" and 35 blanks), loan categories and
    // section titles to 30 ("Standard" and 22). "General material designations:" already has 30
    // characters and gets no blank. The range BIRDS to ART is printed as entered but selects ART
    // and BIRDS, and a lower-case "a" in a call number is shown as "A".
    const SCriteriaCase aCases[] = {
        {"only the heading from: the to takes it",
         {{IDC_251_HEADING_FROM, "ART"}},
         {},
         "ART",
         kHeader + kRange + Line("From: ART") + "\n" + Line("To:   ART") + "\n\n",
         "From ART To ART\n"},
        {"only the to, from the first subject",
         {{IDC_251_HEADING_TO, "BIRDS"}},
         {},
         "ART BIRDS",
         kHeader + kRange + Line("From: first subject") + "\n" + Line("To:   BIRDS") + "\n\n",
         "From first subject To BIRDS\n"},
        {"a swapped range is shown as entered and restricts in order",
         {{IDC_251_HEADING_FROM, "BIRDS"}, {IDC_251_HEADING_TO, "ART"}},
         {},
         "ART BIRDS",
         kHeader + kRange + Line("From: BIRDS") + "\n" + Line("To:   ART") + "\n\n",
         "From BIRDS To ART\n"},
        {"only years: no header",
         {{IDC_251_YEAR_FROM, "2000"}, {IDC_251_YEAR_TO, "2010"}},
         {},
         "ART BIRDS DRAWING",
         "Published between 2000 and 2010\n\n",
         "Published between 2000 and 2010\n"},
        {"a heading of more than 24 characters is cut in the full text only",
         {{IDC_251_HEADING_FROM, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}},
         {},
         "",
         kHeader + kRange + Line("From: ABCDEFGHIJKLMNOPQRSTUVWXYZ") + "\n" +
             Line("To:   ABCDEFGHIJKLMNOPQRSTUVWXYZ") + "\n\n",
         "From ABCDEFGHIJKLMNOPQRSTUVWXYZ To ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"},
        {"the blank location: copies without a location",
         {},
         {{IDC_251_LOCATIONS, 0}},
         "ZOOLOGY",
         kHeader + "Locations:" + Spaces(20) + "\n" + "<Blank>" + Spaces(33) + "\n\n",
         "Locations <Blank>\n"},
        {"locations and loan categories at full width, trimmed and joined in the concise text",
         {},
         {{IDC_251_LOCATIONS, 1}, {IDC_251_LOCATIONS, 2}, {IDC_CAT_LOANCATS, 0}},
         "ART BIRDS DRAWING",
         kHeader + "Loan categories:" + Spaces(14) + "\n" + "Standard" + Spaces(22) + "\n\n" + "Locations:" +
             Spaces(20) + "\n" + "Adult" + Spaces(35) + "\n" + "Biology" + Spaces(33) + "\n\n",
         "Loan categories Standard\nLocations Adult, Biology\n"},
        {"call numbers and dates; a to date taken from the from date",
         {{IDC_CALL_LOC_FROM, "a"}, {IDC_CALL_CLAS_FROM, "700"}, {IDC_CALL_LOC_TO, "A"}, {IDC_CALL_CLAS_TO, "701"},
          {IDC_CAT_DATE_FROM, "01/05/2024"}},
         {},
         "ART DRAWING",
         kHeader + "Call numbers:" + Spaces(17) + "\n" + Line("From: A 700") + "\n" + Line("To:   A 701") + "\n\n" +
             "Catalogued between 01/05/2024 and 01/05/2024\n\n",
         "Call numbers From A 700  To A 701\nCatalogued between 01/05/2024 and 01/05/2024\n"},
        {"GMD codes",
         {},
         {{IDC_CAT_GMD, 1}},
         "ART DRAWING",
         kHeader + "General material designations:\n" + "Video recording" + Spaces(25) + "\n\n",
         "General material designations Video recording\n"},
    };
    CSubjectRptDlg& dlg = Open();
    for (const SCriteriaCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        for (auto [nID, psz] : c.mapFields)
            dlg.SetDlgItemText(nID, psz);
        for (auto [nID, n] : c.vecSelected)
            SelectList(nID, {n});
        // The box has to be expected before PreReport runs, because PreReport shows it.
        if (*c.pszSubjects == 0)
            m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(dlg.PreReport(), *c.pszSubjects != 0);
        // Checked in both outcomes: a run that finds no subject still describes its restrictions.
        EXPECT_EQ(dlg.Retrieve("CRITERIA"), c.strCriteria);
        EXPECT_EQ(dlg.Retrieve("CRITERIA_CONCISE"), c.strConcise);
        if (*c.pszSubjects != 0)
        {
            EXPECT_EQ(Names(Subjects()), c.pszSubjects);
            dlg.PostReport();
        }
        else
        {
            // The chain is reset; the inputs stay for a corrected run.
            EXPECT_FALSE(AnyFilterOn());
            EXPECT_EQ(Subjects().GetRestrictLower(), CText("S"));
            EXPECT_EQ(Subjects().GetRestrictUpper(), CText("S"));
            // This holds because the one case with nothing to print fills this edit. A new empty
            // case without a heading from would fail here.
            EXPECT_FALSE(dlg.GetDlgItemText(IDC_251_HEADING_FROM).IsEmpty());
            // Needed after a PreReport that returned false as well, to clear the inputs for the
            // next case.
            dlg.PostReport();
        }
        EXPECT_FALSE(dlg.IsWaitCursor());
    }
    // Only the heading from: the to edit shows it after Print (checked
    // here once, as PostReport has cleared every case above).
    dlg.SetDlgItemText(IDC_251_HEADING_FROM, "BIRDS");
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_251_HEADING_TO), CText("BIRDS"));
    dlg.PostReport();
}

TEST_F(CSubjectRptDlgTest, SitesAndTheIncludeSelection)
{
    CSubjectRptDlg& dlg = Open();
    auto* pInclude = GetDlgItemAs<CComboBox>(&dlg, IDC_251_INCLUDE);
    // The test stops on a wrong count, as entry 4 is chosen by its index below.
    ASSERT_EQ(pInclude->GetCount(), 5);
    // Left without a selection: no main/part restriction, no text.
    EXPECT_EQ(pInclude->GetCurSel(), -1);
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_ALLSITES)->Click();
    ASSERT_TRUE(dlg.PreReport());
    // Read between PreReport and PostReport, while the title view holds this run's choice; -1 is
    // the combo without a selection.
    EXPECT_EQ(static_cast<CTitleFilterView*>(dlg.GetView("TITLEFILTER PHYSICAL"))->m_nInclude, -1);
    // The full text joins "Sites:" and "all" without a blank and pads the line to 30; the concise
    // text has the blank.
    EXPECT_EQ(dlg.Retrieve("CRITERIA"), kHeader + "Sites:all" + Spaces(21) + "\n\n");
    EXPECT_EQ(dlg.Retrieve("CRITERIA_CONCISE"), CText("Sites: all\n"));
    // All sites alone restricts nothing: the copy held elsewhere counts.
    EXPECT_EQ(TitlesOf("ART", "SUBJECTTITLES"), "Art history Painting Video art");
    dlg.PostReport();
    // PostReport selects entry 0 and does not return to the missing selection the dialog opened
    // with.
    EXPECT_EQ(pInclude->GetCurSel(), 0);
    EXPECT_EQ(dlg.GetSiteChoice(), -1);
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_CAT_ALLSITES)->GetCheck(), BST_UNCHECKED);
    // "All" chosen: no text either; another choice is described.
    ASSERT_TRUE(dlg.PreReport());
    EXPECT_EQ(dlg.Retrieve("CRITERIA"), CText());
    dlg.PostReport();
    pInclude->SetCurSel(4);
    ASSERT_TRUE(dlg.PreReport());
    // Both texts are the same here, with no header and no line end, as the include choice is the
    // sole restriction.
    EXPECT_EQ(dlg.Retrieve("CRITERIA"), CText("Include with at least one copy"));
    EXPECT_EQ(dlg.Retrieve("CRITERIA_CONCISE"), CText("Include with at least one copy"));
    dlg.PostReport();
}

// The list holds 2 codes of the library and 58 added here, 60 in all, which is ten more than a
// report uses.
TEST_F(CSubjectRptDlgTest, OnlyTheFirstFiftySelectedEntriesAreUsed)
{
    CLGMD gmd;
    // XA ... XT, YA ... YT, ZA ... ZR after the fixture's B and V.
    for (int i = 0; i < 58; ++i)
    {
        // i = 0 gives XA, 20 gives YA and 57 gives ZR, since 57 / 20 is 2 and 57 % 20 is 17.
        const CText strCode = CText(static_cast<char>('X' + i / 20)) + CText(static_cast<char>('A' + i % 20));
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", strCode}, {"DESC", CText("Kind ") + strCode}}, {});
    }
    // Opened after the codes are added, because the lists are filled when the dialog opens.
    CSubjectRptDlg& dlg = Open();
    auto* pList = GetDlgItemAs<CListBox>(&dlg, IDC_CAT_GMD);
    ASSERT_EQ(pList->GetCount(), 60);
    // Index -1 selects every entry of the list.
    pList->SetSel(-1, TRUE);
    ASSERT_TRUE(dlg.PreReport());
    ASSERT_EQ(dlg.GetGMDCodes().size(), 50u);
    EXPECT_EQ(dlg.GetGMDCodes()[0], CText("B "));
    // B and V take entries 0 and 1, so entry 49 is i = 47: 47 / 20 is 2, giving Z, and 47 % 20 is
    // 7, giving H. ZI, from i = 48, is the first code left out.
    EXPECT_EQ(dlg.GetGMDCodes()[49], CText("ZH"));
    const CText strConcise = dlg.Retrieve("CRITERIA_CONCISE");
    EXPECT_NE(strConcise.str().find(", Kind ZH\n"), std::string::npos) << strConcise.str();
    EXPECT_EQ(strConcise.str().find("Kind ZI"), std::string::npos) << strConcise.str();
    // Of the 50 codes only B and V have titles.
    EXPECT_EQ(Names(Subjects()), "ART BIRDS DRAWING ZOOLOGY");
    dlg.PostReport();
}

// A PreReport that finds nothing leaves the inputs standing, so the cleared controls at the end
// are the work of PostReport.
TEST_F(CSubjectRptDlgTest, TheListsAreFilledWhenTheDialogOpensAndClearedAfterEachReport)
{
    CSubjectRptDlg& dlg = Open();
    auto text = [&](int nID, int n) {
        CText str;
        GetDlgItemAs<CListBox>(&dlg, nID)->GetText(n, str);
        return str;
    };
    ASSERT_EQ(GetDlgItemAs<CListBox>(&dlg, IDC_CAT_GMD)->GetCount(), 2);
    EXPECT_EQ(text(IDC_CAT_GMD, 1), CText("Video recording"));
    ASSERT_EQ(GetDlgItemAs<CListBox>(&dlg, IDC_CAT_LOANCATS)->GetCount(), 2);
    EXPECT_EQ(text(IDC_CAT_LOANCATS, 1), CText("Reference"));
    // "<Blank>" takes entry 0, ahead of the named locations, so Adult is entry 1 and Biology entry
    // 2.
    ASSERT_EQ(GetDlgItemAs<CListBox>(&dlg, IDC_251_LOCATIONS)->GetCount(), 3);
    EXPECT_EQ(text(IDC_251_LOCATIONS, 0), CText("<Blank>"));
    EXPECT_EQ(text(IDC_251_LOCATIONS, 2), CText("Biology"));
    EXPECT_GE(GetDlgItemAs<CDeptCombo>(&dlg, IDC_CAT_DEPT)->GetCount(), 2);
    EXPECT_FALSE(dlg.IsWaitCursor());
    EXPECT_EQ(dlg.GetWindowTextString(), "Subject: Catalogues: Reports: Kel");

    // A report with every kind of input; PostReport clears them all.
    auto* pFormats = GetDlgItemAs<CReportCombo>(&dlg, IDC_CAT_FORMAT);
    ASSERT_TRUE(pFormats->ChooseLayout("01"));
    for (int nID : {IDC_251_HEADING_FROM, IDC_251_HEADING_TO, IDC_CALL_LOC_FROM, IDC_CALL_CLAS_FROM,
                    IDC_CALL_SUFFIX_FROM, IDC_CALL_LOC_TO, IDC_CALL_CLAS_TO, IDC_CALL_SUFFIX_TO})
        dlg.SetDlgItemText(nID, "A");
    dlg.SetDlgItemText(IDC_251_YEAR_FROM, "1900");
    dlg.SetDlgItemText(IDC_CAT_DATE_FROM, "01/01/2000");
    SelectList(IDC_CAT_GMD, {0});
    SelectList(IDC_CAT_LOANCATS, {0});
    SelectList(IDC_251_LOCATIONS, {1});
    GetDlgItemAs<CDeptCombo>(&dlg, IDC_CAT_DEPT)->SelectCode("SCI");
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_LOCAL)->Click();
    GetDlgItemAs<CComboBox>(&dlg, IDC_251_INCLUDE)->SetCurSel(2);
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(dlg.PreReport());
    dlg.PostReport();
    for (int nID : {IDC_251_HEADING_FROM, IDC_251_HEADING_TO, IDC_CALL_LOC_FROM, IDC_CALL_CLAS_FROM,
                    IDC_CALL_SUFFIX_FROM, IDC_CALL_LOC_TO, IDC_CALL_CLAS_TO, IDC_CALL_SUFFIX_TO, IDC_251_YEAR_FROM,
                    IDC_251_YEAR_TO, IDC_CAT_DATE_FROM, IDC_CAT_DATE_TO})
        EXPECT_EQ(dlg.GetDlgItemText(nID), CText()) << nID;
    for (int nID : {IDC_CAT_GMD, IDC_CAT_LOANCATS, IDC_251_LOCATIONS})
        EXPECT_EQ(GetDlgItemAs<CListBox>(&dlg, nID)->GetSelCount(), 0) << nID;
    // Accepts either no selection or entry 0.
    EXPECT_LT(GetDlgItemAs<CDeptCombo>(&dlg, IDC_CAT_DEPT)->GetCurSel(), 1);
    EXPECT_EQ(GetDlgItemAs<CComboBox>(&dlg, IDC_251_INCLUDE)->GetCurSel(), 0);
    EXPECT_EQ(pFormats->GetCurSel(), -1);
    EXPECT_EQ(GetDlgItemAs<CButton>(&dlg, IDC_CAT_LOCAL)->GetCheck(), BST_UNCHECKED);
}

// The empty run leaves WHALES in the heading edit, so the test clears it by hand before the runs
// that should succeed.
TEST_F(CSubjectRptDlgTest, TheWaitCursorEndsAfterAReportAndAfterNothingToPrint)
{
    CSubjectRptDlg& dlg = Open();
    auto* pFormats = GetDlgItemAs<CReportCombo>(&dlg, IDC_CAT_FORMAT);
    // Nothing qualifies.
    ASSERT_TRUE(pFormats->ChooseLayout("01"));
    dlg.SetDlgItemText(IDC_251_HEADING_FROM, "WHALES");
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_PRINT)->Click();
    EXPECT_FALSE(dlg.IsWaitCursor());
    EXPECT_FALSE(AnyFilterOn());
    // A report (the printer answers whatever it can; the cursor is the point).
    dlg.SetDlgItemText(IDC_251_HEADING_FROM, "");
    // Drops what was scripted and recorded for the empty run, so that it does not reach into the
    // runs below.
    m_user.ForgetScript();
    m_user.ClearRecords();
    ASSERT_TRUE(dlg.PreReport());
    // The cursor has to be gone as soon as PreReport returns, before PostReport is called.
    EXPECT_FALSE(dlg.IsWaitCursor());
    dlg.PostReport();
    ASSERT_TRUE(dlg.PreReport());
    dlg.PostReport();
    EXPECT_FALSE(dlg.IsWaitCursor());
}

TEST_F(CSubjectRptDlgTest, ATemporaryTableThatCannotBeMadeEndsTheDialog)
{
    // A folder where the table's file belongs.
    CSubjectTitlesTable probe;
    // The probe table serves to find the folder its file is written to. A folder named LTEMPSUB.D
    // in that place keeps a file of the same name from being made.
    const std::filesystem::path blocker = std::filesystem::path(probe.GetPath().str()) / "LTEMPSUB.D";
    std::filesystem::create_directories(blocker);
    m_user.ExpectMessageBox("Unable to create/index subject catalogue temporary file!", IDOK, "File open",
                            MB_OK | MB_ICONEXCLAMATION);
    // Called if the dialog does open: it records the failure and returns IDCANCEL, so the test
    // ends instead of waiting for input.
    m_user.OnModal(IDD_SUBJECTCATALOGUE, [](CWnd*) -> INT_PTR {
        ADD_FAILURE() << "the dialog opened";
        return IDCANCEL;
    });
    CSubjectRptDlg dlg(0, nullptr, &m_permission);
    // The result 3 is told apart from the IDCANCEL that the handler above would return.
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    // Left in place, the folder would block the table for later tests. The checks above are
    // EXPECTs, so a failed one still gets here.
    std::filesystem::remove_all(blocker);
}

TEST_F(CSubjectRptDlgTest, TheDialogsOpenSoundOnTheScreen)
{
    for (int nMode : {0, 1})
    {
        SCOPED_TRACE(nMode);
        CSubjectRptDlg& dlg = Open(nMode);
        EXPECT_EQ(dlg.GetPrefix(), CText(nMode ? "SUBJEB" : "SUBJEC"));
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        // The screen checks read this widget, so the test stops without one.
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        // The next Open replaces the dialog object, so its window is closed first.
        dlg.DestroyWindow();
    }
}

// During a run the dialog's thread waits for the report without handling
// its messages: a printer's thread walks the subjects of a range and their
// title lines and is answered from what Print fixed. A see-reference is
// judged by a subject outside the range; a title's authors are named in
// the order of their links, an author without a record left out.
TEST_F(CSubjectRptDlgTest, ThePrintersThreadsAreAnsweredWithoutTheDialogsThread)
{
    for (const auto& [pszCode, pszName] : {std::pair{"A1", "ADAMS"}, std::pair{"A2", "BAKER"}})
    {
        CLAuthor authors;
        CTestLibrary::AddRecord(authors, {{"AUTCODE", pszCode}, {"AUTNAME", pszName}}, {});
    }
    // The links of T3 are added as A2, A9, A1 but printed as "ADAMS; BAKER", so the order is that
    // of the author codes and not of adding. A9 has no author record and leaves no gap.
    for (const auto& [pszBrlk, pszCode] : {std::pair{"T3", "A2"}, std::pair{"T3", "A9"}, std::pair{"T3", "A1"},
                                           std::pair{"T1", "A2"}})
    {
        CLAutCat links;
        CTestLibrary::AddRecord(links, {{"BRLK", pszBrlk}, {"AUTCODE", pszCode}}, {});
    }
    // Declared before the printer, whose callback fills it by reference, so it outlives the
    // printer.
    std::vector<std::string> aAsked;
    COffThreadPrinter printer([&](IReportDatabase& db) {
        // "layout" is asked for in lower case here and as "LAYOUT" at the end: the names are
        // matched without regard to case.
        aAsked.push_back(db.Retrieve("PREFIX").str() + " " + db.Retrieve("layout").str() + " " +
                         db.Retrieve("CRITERIA_CONCISE").str());
        CDBViewOuter* pSubjects = db.GetDBFile("SUBJECTCATALOGUE");
        for (int bOn = pSubjects && pSubjects->GoTop(); bOn; bOn = pSubjects->Skip(1))
        {
            aAsked.push_back(pSubjects->GetString("SUBNAME").str());
            // Asked for at each subject, because the titles listed are those of the subject the
            // view stands on.
            CDBViewOuter* pTitles = db.GetDBFile("SUBJECTTITLES");
            for (int bTitle = pTitles->GoTop(); bTitle; bTitle = pTitles->Skip(1))
                aAsked.push_back("  " + pTitles->GetString("ResBRLK->TITLE").str() + " / " +
                                 pTitles->GetString("ResBRLK->AUTHORS").str() + " " +
                                 pTitles->GetString("ResBRLK->GMDCODE").str() +
                                 pTitles->GetString("ResBRLK->PUBYEAR").str() + " " +
                                 pTitles->GetString("ResBRLK->CopyBRLK->LOCATION").str() +
                                 pTitles->GetString("ResBRLK->CopyBRLK->DEWCLASS").str());
        }
    });
    CSubjectRptDlg& dlg = Open();
    dlg.SetDlgItemText(IDC_251_HEADING_FROM, "BIRDS");
    dlg.SetDlgItemText(IDC_251_HEADING_TO, "DRAWING");
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_LOCAL)->Click();
    ASSERT_TRUE(GetDlgItemAs<CReportCombo>(&dlg, IDC_CAT_FORMAT)->ChooseLayout("01"));
    GetDlgItemAs<CButton>(&dlg, IDC_CAT_PRINT)->Click();

    EXPECT_TRUE(printer.AnsweredInTime()) << "a question waited for the dialog's thread";
    // The title line ends with GMD code B and year 2005, then location B and class 598. DRAWING
    // has no title line, because a see-reference lists its own titles and has none.
    EXPECT_EQ(aAsked, (std::vector<std::string>{"SUBJEC 01 From BIRDS To DRAWING\nSites: Local only\n", "BIRDS",
                                                "  Birds of prey / ADAMS; BAKER B2005 B598", "DRAWING"}));
    // After the run the dialog answers from its controls again: the layout
    // printed is chosen again, ready for the next report.
    EXPECT_EQ(dlg.Retrieve("LAYOUT"), CText("01"));
}
