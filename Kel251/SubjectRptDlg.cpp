// The subject catalogue dialog and its template.
#include "SubjectRptDlg.h"

#include "CatalogueTemplate.h"
#include "HeadingTitleIndex.h"
#include "Kel251Ids.h"
#include "SubCatFilterView.h"
#include "SubjectCatalogueView.h"
#include "SubjectTitlesTable.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSeesub.h"

namespace
{

// Serves report layouts with the subjects of a library and the titles of the current subject. The
// constructor registers the views by alias; a run then configures the heading view and shares one
// title index between it and the title tables. A layout's request arrives in GetDBFile, which may
// refill the temporary title table, choose its order and set m_pCurrentTitles. Order matters
// there: "SUBJECTGMDTITLES" reads what the preceding "SUBJECTGMD" request filled and where its
// view now stands.
constexpr const char* kSubjects = "SUBJECTCATALOGUE";
// The filter and source names stand for separate view objects of the same classes, so that each
// chain can be set up and positioned without disturbing the other.
constexpr const char* kLinkFilter = "SUBCATFILTER PHYSICAL";
constexpr const char* kLinkSource = "SUBCATSOURCE PHYSICAL";
constexpr const char* kTitleFilter = "TITLEFILTER PHYSICAL";
constexpr const char* kTitleSource = "TITLESOURCE PHYSICAL";
constexpr const char* kCopyFilter = "COPYFILTER PHYSICAL";
constexpr const char* kCopySource = "COPYSOURCE PHYSICAL";
constexpr const char* kTitleSubjects = "TITLESUBJECTS";
constexpr const char* kGMDTable = "LGMD PHYSICAL";
constexpr const char* kLoanTable = "LTYPE PHYSICAL";
constexpr const char* kLocationTable = "LLOCATN";

// Built during static initialisation, so the template description exists before a dialog is
// constructed. The control ids appear again in SubjectSetup; change both places together.
const CCatalogueTemplateReg s_reg25101({
    .nID = IDD_SUBJECTCATALOGUE,
    .pszCaption = "Subject: Catalogues: Reports: Kel",
    .nAnimate = IDC_251_ANIMATE,
    .nRangeGroup = IDC_251_RANGE_GROUP,
    .nHeadingFrom = IDC_251_HEADING_FROM,
    .nHeadingTo = IDC_251_HEADING_TO,
    .nYearFrom = IDC_251_YEAR_FROM,
    .nYearTo = IDC_251_YEAR_TO,
    .nLocations = IDC_251_LOCATIONS,
    .nInclude = IDC_251_INCLUDE,
    .nHelp = IDC_251_HELP,
    .pszHeading = "subject",
    .pszLoanGroup = "Resource Loan Categories",
    .pszPrint = "&Print",
});

SCatalogueSetup SubjectSetup()
{
    SCatalogueSetup s;
    // Designated initialisers have to follow the declaration order of the struct's members, so a
    // new text id must be inserted at the matching place.
    s.LoadTexts({.nReport = IDS_251_REPORT,
                 .nNothing = IDS_251_NOTHING,
                 .nFileOpen = IDS_251_FILEOPEN,
                 .nTableFailed = IDS_251_TABLEFAILED,
                 .nRestrictions = IDS_251_RESTRICTIONS,
                 .nRange = IDS_251_RANGE,
                 .nFrom = IDS_251_FROM,
                 .nTo = IDS_251_TO,
                 .nFirstHeading = IDS_251_FIRSTSUBJECT,
                 .nDepartment = IDS_251_DEPARTMENT,
                 .nCallNumbers = IDS_251_CALLNUMBERS,
                 .nLoanCategories = IDS_251_LOANCATEGORIES,
                 .nLocations = IDS_251_LOCATIONS,
                 .nBlank = IDS_251_BLANK,
                 .nSites = IDS_251_SITES,
                 .nLocalOnly = IDS_251_LOCALONLY,
                 .nAllSites = IDS_251_ALLSITES,
                 .nCatalogued = IDS_251_CATALOGUED,
                 .nPublished = IDS_251_PUBLISHED,
                 .nAnd = IDS_251_AND,
                 .nGMD = IDS_251_GMD,
                 .nInclude = IDS_251_INCLUDE},
                KEL_THIS_MODULE_STRINGS);
    // The position in vecIncludeTexts is the order of this list: 0 is the "all" text and 4 the
    // "copies" text. Reordering the ids changes which text an index gives.
    for (UINT nID : {IDS_251_INCLUDE_ALL, IDS_251_INCLUDE_MAIN, IDS_251_INCLUDE_PARTS, IDS_251_INCLUDE_NONPARTS,
                     IDS_251_INCLUDE_COPIES})
        s.vecIncludeTexts.emplace_back(nID, true);
    s.nHeadingFrom = IDC_251_HEADING_FROM;
    s.nHeadingTo = IDC_251_HEADING_TO;
    s.nYearFrom = IDC_251_YEAR_FROM;
    s.nYearTo = IDC_251_YEAR_TO;
    s.nAnimate = IDC_251_ANIMATE;
    s.nLocations = IDC_251_LOCATIONS;
    s.nInclude = IDC_251_INCLUDE;
    s.bConcise = true;
    // These members hold plain pointers. They point to string literals, which last as long as the
    // module, so the setup can be returned by value.
    s.pszLinkFilter = kLinkFilter;
    s.pszLinkSource = kLinkSource;
    s.pszTitleFilter = kTitleFilter;
    s.pszTitleSource = kTitleSource;
    s.pszCopyFilter = kCopyFilter;
    s.pszCopySource = kCopySource;
    s.pszGMDTable = kGMDTable;
    s.pszLoanTable = kLoanTable;
    s.pszLocationTable = kLocationTable;
    return s;
}

} // namespace

// Only mode 1 takes the export prefix; any other value takes the catalogue's. The table handed to
// the base class here has to stay a CSubjectTitlesTable, because GetTitlesTable casts to that type
// unchecked.
CSubjectRptDlg::CSubjectRptDlg(int nMode, CWnd* pParent, CPermission* pPermission)
    : CCatalogueRptDlg(IDD_SUBJECTCATALOGUE, pParent, nMode == 1 ? kSubjectExportPrefix : kSubjectCataloguePrefix,
                       pPermission, SubjectSetup(), std::make_unique<CSubjectTitlesTable>()),
      m_nSubjectMode(nMode)
{
    AddView("LLOCATN", new CLLocatn);
    AddView("LGMD PHYSICAL", new CLGMD);
    AddView("LTYPE PHYSICAL", new CLType);
    AddView("LDEPT PHYSICAL", new CLDept);
    AddView("LDEPTSUB PHYSICAL", new CLDeptsub);
    AddView("LOVERFLW PHYSICAL", new CLOverFlw);
    AddView("LSEESUB PHYSICAL", new CLSeesub);
    AddView("LPUBLISH PHYSICAL", new CLPublish);
    AddView("LAUTCAT PHYSICAL", new CLAutCat);
    AddView("LAUTHOR PHYSICAL", new CLAuthor);
    AddView("LNOTE PHYSICAL", new CLNote);
    AddView("LMULTIPLE PHYSICAL", new CLMultipl);
    AddView(kSubjects, new CSubjectCatalogueView);
    AddView(kLinkFilter, new CSubCatFilterView);
    AddView(kTitleFilter, new CTitleFilterView);
    AddView(kCopyFilter, new CCopyFilterView);
    AddView(kLinkSource, new CSubCatFilterView);
    AddView(kTitleSource, new CTitleFilterView);
    AddView(kCopySource, new CCopyFilterView);
    AddView(kTitleSubjects, new CSubCatBRLK);
    // Two readers of the same temporary table: the first steps through the GMD codes, the second
    // through the titles of one code. With a single view the inner list would move the outer one.
    m_pGMDTitles[0] = std::make_unique<CSubjectGMDTitlesTable>();
    m_pGMDTitles[1] = std::make_unique<CSubjectGMDTitlesTable>();
}

CSubjectRptDlg::~CSubjectRptDlg()
{
    // An exception that left a destructor would end the program, so a failed close is swallowed.
    // The close happens here, while the base class part of the dialog still exists.
    try
    {
        for (auto& pView : m_pGMDTitles)
            pView->Close();
    }
    catch (const CQorException&)
    {
        // The temporary folder goes with the session in any case.
    }
}

CSubjectTitlesTable* CSubjectRptDlg::GetTitlesTable() const
{
    return static_cast<CSubjectTitlesTable*>(TitlesTable());
}

CSubjectCatalogueView* CSubjectRptDlg::GetSubjects()
{
    // Gives null when the alias is absent or holds another type, and most callers test for that.
    return dynamic_cast<CSubjectCatalogueView*>(GetView(kSubjects));
}

void CSubjectRptDlg::InitCatalogue()
{
    // The main table must have been created by now, since Open uses the existing table and does
    // not make one. Open answers 0 on a CQorException instead of passing it on.
    for (auto& pView : m_pGMDTitles)
        (void)pView->Open();
    // Replaces the template's caption for the export. The parts run from the item up to the
    // product, as in "Subject: Catalogue export: Management: Kel".
    if (m_nSubjectMode == 1)
        SetWindowText(CText(IDS_911_ITEM0, true) + ": " + CText(IDS_911_SUBMENU0, true) + ": " +
                      CText(IDS_911_MENU0, true) + ": " + CText(IDS_251_PRODUCT, true));
}

bool CSubjectRptDlg::HasHeadingViews()
{
    return GetSubjects() != nullptr;
}

CDBViewOuter* CSubjectRptDlg::GetHeadingView()
{
    return GetSubjects();
}

void CSubjectRptDlg::HeadingsOff()
{
    if (CSubjectCatalogueView* pSubjects = GetSubjects())
        pSubjects->SetActive(0);
}

void CSubjectRptDlg::ConfigureHeadings(const CText& strDepartment, CDBViewOuter* pLinkFilter)
{
    // Needs the subject view to be registered, which HasHeadingViews tells the caller.
    CSubjectCatalogueView* pSubjects = GetSubjects();
    pSubjects->SetDepartment(strDepartment);
    pSubjects->SetLinkView(pLinkFilter);
    // Activated last, so that the view does not become active with the department or link filter
    // of an earlier run.
    pSubjects->SetActive(1);
}

void CSubjectRptDlg::RestrictHeadings(const char* pszFrom, const char* pszTo)
{
    // Copies of the range are kept for RangeCodes, which the title index calls later. A null end
    // and an empty end both store "", so m_bRangeTo tells them apart: ("BIRDS", null) makes
    // RangeCodes pass null as the end, ("BIRDS", "") an empty string.
    m_strRangeFrom = pszFrom ? pszFrom : "";
    m_strRangeTo = pszTo ? pszTo : "";
    m_bRangeTo = pszTo != nullptr;
    CCatalogueRptDlg::RestrictHeadings(pszFrom, pszTo);
}

void CSubjectRptDlg::PrepareTitleTables(CDBViewOuter* pTitleSource)
{
    CCatalogueRptDlg::PrepareTitleTables(pTitleSource);
    // The base class knows only the main table; the two GMD readers are objects of their own and
    // need the same title view for their linked fields.
    for (auto& pView : m_pGMDTitles)
        pView->SetTitleView(pTitleSource);
}

std::vector<CText> CSubjectRptDlg::RangeCodes() const
{
    // A local view does the search, so the heading view keeps its place.
    CSubjectName subjects;
    return CodesInRange(subjects, "SUBCODE", m_strRangeFrom, m_bRangeTo ? m_strRangeTo.c_str() : nullptr);
}

void CSubjectRptDlg::SetTitleIndex(CHeadingTitleIndex* pIndex)
{
    // The heading view gets the index whether or not a run is on; the tables get it only during
    // one. The tables do not own it, so they must be given null or another index before it is
    // destroyed.
    if (CSubjectCatalogueView* pSubjects = GetSubjects())
        pSubjects->SetTitleIndex(pIndex);
    // The title lines of a printer run read the kept title fields from the
    // index; read outside a run, each line seeks its title and leaves the
    // title view on it.
    CHeadingTitleIndex* pTableIndex = IsBusy() ? pIndex : nullptr;
    GetTitlesTable()->SetTitleIndex(pTableIndex);
    for (auto& pView : m_pGMDTitles)
        pView->SetTitleIndex(pTableIndex);
}

// The order of the field list is a contract: FillTitles and ListRunLines read pValues[0] as TITLE,
// and FillTitles reads pValues[1] as GMDCODE. Add new fields at the end. The lambda holds this
// dialog, so the index must not outlive it, and it reads the range when called rather than now.
std::unique_ptr<CHeadingTitleIndex> CSubjectRptDlg::MakeTitleIndex()
{
    // The subjects' links, in code order, and their titles as the SOURCE
    // chain judges them.
    return std::make_unique<CHeadingTitleIndex>(std::make_unique<CSubCatCode>(), 1, GetView(kTitleSource),
                                                std::vector<CText>{"TITLE", "GMDCODE", "PUBYEAR", "AUTHORS",
                                                                   "CopyBRLK->LOCATION", "CopyBRLK->DEWCLASS",
                                                                   "CopyBRLK->DEWSUFFIX"},
                                                [this] { return RangeCodes(); }, GetAbortPtr());
}

void CSubjectRptDlg::PostReport()
{
    // Undoes the SetFollowSee(0) of a "SUBJECTINDEX" request, so the next report again judges
    // see-references by the subject they refer to.
    if (CSubjectCatalogueView* pSubjects = GetSubjects())
        pSubjects->SetFollowSee(1);
    CCatalogueRptDlg::PostReport();
}

void CSubjectRptDlg::FillTitlesWhole(EFill eFill)
{
    // Asked for every subject: its titles written in one transaction.
    CDBTransaction transaction(*GetTitlesTable(), "list the titles of the subject");
    // Both the emptying and the refilling fall inside the transaction, and Commit is reached only
    // if neither throws.
    FillTitles(eFill);
    transaction.Commit();
}

bool CSubjectRptDlg::ListRunLines()
{
    // Without a run, an index or a subject view the answer is false, and GetDBFile fills the table
    // on disk instead.
    CSubjectCatalogueView* pSubjects = GetSubjects();
    if (!IsBusy() || !TitleIndex() || !pSubjects)
        return false;
    std::vector<CCatalogueTitlesTable::SRunLine> vecLines;
    const auto& vecIndexLines = TitleIndex()->Lines(pSubjects->GetString("SUBCODE", 0));
    vecLines.reserve(vecIndexLines.size());
    // A run line carries just the key and the title, with no location or class. That is why
    // GetDBFile never uses this path for shelf order.
    for (const CHeadingTitleIndex::SLine& line : vecIndexLines)
        vecLines.push_back({line.strBrlk, line.pValues[0], CText()});
    return GetTitlesTable()->SetRunLines(nullptr, std::move(vecLines));
}

void CSubjectRptDlg::FillTitles(EFill eFill)
{
    CSubjectTitlesTable* pTable = GetTitlesTable();
    // The prefixes and old records go before the checks below, so a missing view or index leaves
    // an empty list and not the titles of the previous subject.
    pTable->ClearKeyPrefixes();
    ZapTitles();
    CSubjectCatalogueView* pSubjects = GetSubjects();
    CDBViewOuter* pTitles = GetView(kTitleSource);
    if (!pSubjects || !pTitles || !TitleIndex())
        return;
    // The subject's own links: a see-reference lists none of the titles of
    // the subject it refers to.
    for (const CHeadingTitleIndex::SLine& line : TitleIndex()->Lines(pSubjects->GetString("SUBCODE", 0)))
    {
        // A failed append ends the list here; FillTitlesWhole still commits the lines written
        // before it.
        if (!pTable->AppendBlank())
            break;
        pTable->Replace("BRLK", line.strBrlk);
        pTable->Replace("TITLE", line.pValues[0]);
        // The title's seek leaves its copy view on the copy that passed.
        if (eFill == kFillShelf && pTitles->Seek(pTitles->Key(line.strBrlk)))
        {
            // Read straight after the seek, before the next title moves the copy view. A title
            // gets one record with one copy: the fixture's Art history has copies at A 100 and A
            // 701, and the unrestricted shelf report lists it once, at A 100.
            pTable->Replace("LOCATION", pTitles->GetString("CopyBRLK->LOCATION", 1));
            pTable->Replace("DEWCLASS", pTitles->GetString("CopyBRLK->DEWCLASS", 1));
            pTable->Replace("DEWSUFFIX", pTitles->GetString("CopyBRLK->DEWSUFFIX", 1));
            pTable->Replace("AUTHOR", pTitles->GetString("AutCatBRLK->AUTNAME", 1));
        }
        if (eFill == kFillGMD)
            pTable->Replace("GMDCODE", line.pValues[1]);
        pTable->ReplaceRecord();
    }
}

CDBViewOuter* CSubjectRptDlg::GetDBFile(const char* pszName)
{
    if (IsName(pszName, "SUBJECTINDEX"))
    {
        // From here until PostReport a see-reference counts by its own links. In the fixture
        // DRAWING, which has none, drops out of the index, while ETCHING appears through its link
        // to Birds of prey.
        CSubjectCatalogueView* pSubjects = GetSubjects();
        if (pSubjects)
            pSubjects->SetFollowSee(0);
        return pSubjects;
    }
    if (IsName(pszName, "SUBJECTTITLES") || IsName(pszName, "SUBJECTTITLESBYSHELFLOCN"))
    {
        const bool bShelf = IsName(pszName, "SUBJECTTITLESBYSHELFLOCN");
        // A printer run lists the titles in title order from memory.
        if (bShelf || !ListRunLines())
            FillTitlesWhole(bShelf ? kFillShelf : kFillTitles);
        // The numbers follow the index list in CSubjectTitlesTable::Create: 1 is title order, 2
        // shelf order.
        GetTitlesTable()->SetOrderTo(bShelf ? 2 : 1);
        m_pCurrentTitles = GetTitlesTable();
        return m_pCurrentTitles;
    }
    if (IsName(pszName, "SUBJECTGMD"))
    {
        // GMDCODE is written by this fill only. The 2 below is the width of that field, which
        // leads the key of index 3, so titles coded B, B and V give two records.
        FillTitlesWhole(kFillGMD);
        m_pGMDTitles[0]->SetUnique(2);
        m_pCurrentTitles = m_pGMDTitles[0].get();
        return m_pGMDTitles[0].get();
    }
    if (IsName(pszName, "SUBJECTGMDTITLES"))
    {
        // Does not refill: that would empty the table under the first reader, whose current record
        // supplies the code. The prefix is set anew on each request, so a layout must ask again
        // for each code.
        m_pGMDTitles[1]->SetKeyPrefix(0, m_pGMDTitles[0]->GetString("GMDCODE", 0));
        m_pCurrentTitles = m_pGMDTitles[1].get();
        return m_pGMDTitles[1].get();
    }
    return CCatalogueRptDlg::GetDBFile(pszName);
}
