// The author catalogue dialog and its template.
#include "AuthorRptDlg.h"

#include "AutCatFilterView.h"
#include "AuthorCatalogueView.h"
#include "AuthorTitlesTable.h"
#include "CatalogueTemplate.h"
#include "HeadingTitleIndex.h"
#include "Kel253Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"

namespace
{

// The constructor adds the views under these names, and GetAuthors and the setup look them up by
// the same constants, so a rename here reaches every user in this file.
constexpr const char* kAuthors = "AUTHORCATALOGUE";
constexpr const char* kAllAuthors = "AUTHORCATALOGUEALL";
constexpr const char* kLinkFilter = "AUTCATFILTER";
constexpr const char* kLinkSource = "AUTCATSOURCE";

// A namespace-scope object, so the template's data is set up during static initialisation, without
// a call from the dialog's constructor.
const CCatalogueTemplateReg s_reg25301({
    .nID = IDD_AUTHORCATALOGUE,
    .pszCaption = "Author: Catalogues: Reports: Kel",
    .nAnimate = IDC_253_ANIMATE,
    .nRangeGroup = IDC_253_RANGE_GROUP,
    .nHeadingFrom = IDC_253_HEADING_FROM,
    .nHeadingTo = IDC_253_HEADING_TO,
    .nYearFrom = IDC_253_YEAR_FROM,
    .nYearTo = IDC_253_YEAR_TO,
    .nHelp = IDC_253_HELP,
    .pszHeading = "author name",
    .pszCancel = "Cancel",
});

// A free function, because its result is an argument of the base constructor and is needed before
// the dialog's own members exist.
SCatalogueSetup AuthorSetup()
{
    SCatalogueSetup s;
    s.LoadTexts({.nReport = IDS_253_REPORT,
                 .nNothing = IDS_253_NOTHING,
                 .nFileOpen = IDS_253_FILEOPEN,
                 .nTableFailed = IDS_253_TABLEFAILED,
                 .nRestrictions = IDS_253_RESTRICTIONS,
                 .nRange = IDS_253_RANGE,
                 .nFrom = IDS_253_FROM,
                 .nTo = IDS_253_TO,
                 .nFirstHeading = IDS_253_FIRSTAUTHOR,
                 .nDepartment = IDS_253_DEPARTMENT,
                 .nCallNumbers = IDS_253_CALLNUMBERS,
                 .nLoanCategories = IDS_253_LOANCATEGORIES,
                 .nSites = IDS_253_SITES,
                 .nLocalOnly = IDS_253_LOCALONLY,
                 .nAllSites = IDS_253_ALLSITES,
                 .nCatalogued = IDS_253_CATALOGUED,
                 .nPublished = IDS_253_PUBLISHED,
                 .nAnd = IDS_253_AND,
                 .nGMD = IDS_253_GMD},
                KEL_THIS_MODULE_STRINGS);
    s.nHeadingFrom = IDC_253_HEADING_FROM;
    s.nHeadingTo = IDC_253_HEADING_TO;
    s.nYearFrom = IDC_253_YEAR_FROM;
    s.nYearTo = IDC_253_YEAR_TO;
    s.nAnimate = IDC_253_ANIMATE;
    s.bDepartmentOnTitles = true;
    s.pszLinkFilter = kLinkFilter;
    s.pszLinkSource = kLinkSource;
    return s;
}

} // namespace

// The base class is built first and keeps the setup, so the body can take the title and copy view
// names from Setup(). The body then adds the lookup tables, both heading views and the two filter
// chains.
CAuthorRptDlg::CAuthorRptDlg(CWnd* pParent, CPermission* pPermission)
    : CCatalogueRptDlg(IDD_AUTHORCATALOGUE, pParent, kAuthorCataloguePrefix, pPermission, AuthorSetup(),
                       std::make_unique<CAuthorTitlesTable>())
{
    AddView("LLOCATN", new CLLocatn);
    AddView("LGMD", new CLGMD);
    AddView("LTYPE", new CLType);
    AddView("LDEPT", new CLDept);
    AddView("LDEPTSUB", new CLDeptsub);
    AddView("LOVERFLW", new CLOverFlw);
    AddView("LPUBLISH", new CLPublish);
    AddView("LNOTE", new CLNote);
    AddView("LSUBHEAD", new CLSubhead);
    AddView("LSUBCAT", new CLSubCat);
    AddView("LMULTIPL", new CLMultipl);
    // Both heading views are of one class; ConfigureHeadings makes them differ by the match they
    // require.
    AddView(kAuthors, new CAuthorCatalogueView);
    AddView(kAllAuthors, new CAuthorCatalogueView);
    AddView(kLinkFilter, new CAutCatFilterView);
    AddView(Setup().pszTitleFilter, new CTitleFilterView);
    AddView(Setup().pszCopyFilter, new CCopyFilterView);
    // The SOURCE chain has link, title and copy views of its own, so listing an author's titles
    // does not move the FILTER views that decide about authors.
    AddView(kLinkSource, new CAutCatFilterView);
    AddView(Setup().pszTitleSource, new CTitleFilterView);
    AddView(Setup().pszCopySource, new CCopyFilterView);
    AddView("TITLESUBJECTS", new CSubCatBRLK);
}

CAuthorRptDlg::~CAuthorRptDlg() = default;

// The static_cast holds because the constructor passes a CAuthorTitlesTable to the base class.
CAuthorTitlesTable* CAuthorRptDlg::GetTitlesTable() const
{
    return static_cast<CAuthorTitlesTable*>(TitlesTable());
}

// Null when the view is missing or of another class; HasHeadingViews uses this to check for both.
CAuthorCatalogueView* CAuthorRptDlg::GetAuthors(bool bAll)
{
    return dynamic_cast<CAuthorCatalogueView*>(GetView(bAll ? kAllAuthors : kAuthors));
}

bool CAuthorRptDlg::HasHeadingViews()
{
    return GetAuthors(false) && GetAuthors(true);
}

CDBViewOuter* CAuthorRptDlg::GetHeadingView()
{
    return GetAuthors(false);
}

// With its filter off a heading view passes every author of its range, unless the run is being
// aborted.
void CAuthorRptDlg::HeadingsOff()
{
    for (bool bAll : {false, true})
        if (CAuthorCatalogueView* pAuthors = GetAuthors(bAll))
            pAuthors->SetActive(0);
}

// Sets the link view, match rule and abort pointer before turning each filter on. An author with
// no passing title then appears in AUTHORCATALOGUEALL but not in AUTHORCATALOGUE.
void CAuthorRptDlg::ConfigureHeadings(const CText&, CDBViewOuter* pLinkFilter)
{
    for (bool bAll : {false, true})
    {
        CAuthorCatalogueView* pAuthors = GetAuthors(bAll);
        pAuthors->SetLinkView(pLinkFilter);
        pAuthors->SetRequireMatch(bAll ? 0 : 1);
        pAuthors->SetAbortPtr(GetAbortPtr());
        pAuthors->SetActive(1);
    }
}

// Restricts both heading views and keeps copies of the bounds, which RangeCodes reads later. A
// null upper bound means no upper bound and differs from an empty text, so m_bRangeTo records
// which it was.
void CAuthorRptDlg::RestrictHeadings(const char* pszFrom, const char* pszTo)
{
    m_strRangeFrom = pszFrom ? pszFrom : "";
    m_strRangeTo = pszTo ? pszTo : "";
    m_bRangeTo = pszTo != nullptr;
    for (bool bAll : {false, true})
        if (CAuthorCatalogueView* pAuthors = GetAuthors(bAll))
            pAuthors->SetRestrictTo(pszFrom, pszTo);
}

// Builds the title lines of the author the chosen heading view stands on, from the title index. An
// author with three passing titles gives three lines in either layout; one with none gives a
// single line without a title when bAll is set, and no line otherwise. Without an index the result
// is empty.
std::vector<CCatalogueTitlesTable::SRunLine> CAuthorRptDlg::CurrentLines(bool bAll)
{
    std::vector<CCatalogueTitlesTable::SRunLine> vecLines;
    CAuthorCatalogueView* pAuthors = GetAuthors(bAll);
    if (!pAuthors || !TitleIndex())
        return vecLines;
    const auto& vecIndexLines = TitleIndex()->Lines(pAuthors->GetString("AUTCODE", 0));
    const CText strCode = pAuthors->GetString("AUTCODE", 1);
    // An author without a passing title: the layout of every author prints
    // the name alone.
    if (bAll && vecIndexLines.empty())
        vecLines.push_back({CText(), CText(), strCode});
    vecLines.reserve(vecLines.size() + vecIndexLines.size());
    // pValues[0] is the title because MakeTitleIndex names "TITLE" first in its field list; the
    // two places must stay in step.
    for (const CHeadingTitleIndex::SLine& line : vecIndexLines)
        vecLines.push_back({line.strBrlk, line.pValues[0], strCode});
    return vecLines;
}

void CAuthorRptDlg::FillTitles(bool bAll)
{
    // Asked for every author of a run: emptied only when it holds titles.
    ZapTitles();
    CAuthorTitlesTable* pTitles = GetTitlesTable();
    for (CCatalogueTitlesTable::SRunLine& line : CurrentLines(bAll))
    {
        // A record that cannot be added ends the list; the lines written before it stay.
        if (!pTitles->AppendBlank())
            break;
        pTitles->Replace("BRLK", line.strBrlk);
        pTitles->Replace("AUTCODE", line.strCode);
        pTitles->Replace("TITLE", line.strTitle);
        pTitles->ReplaceRecord();
    }
}

// Walks a view of its own, so the heading views keep their position while the codes are collected.
std::vector<CText> CAuthorRptDlg::RangeCodes() const
{
    CAuthorName authors;
    return CodesInRange(authors, "AUTCODE", m_strRangeFrom, m_bRangeTo ? m_strRangeTo.c_str() : nullptr);
}

// Null takes the index away again, and the heading views go back to seeking their link view.
void CAuthorRptDlg::SetTitleIndex(CHeadingTitleIndex* pIndex)
{
    for (bool bAll : {false, true})
        if (CAuthorCatalogueView* pAuthors = GetAuthors(bAll))
            pAuthors->SetTitleIndex(pIndex);
    // The title lines of a printer run read the kept title fields from the
    // index; read outside a run, each line seeks its title and leaves the
    // title view on it.
    GetTitlesTable()->SetTitleIndex(IsBusy() ? pIndex : nullptr);
}

// The range is passed as a callback, so its codes are read when the index asks for them and not
// here. The callback holds this dialog, so the index must not be used after the dialog is gone.
std::unique_ptr<CHeadingTitleIndex> CAuthorRptDlg::MakeTitleIndex()
{
    // The links of the authors, in code order, and their titles as the
    // SOURCE chain judges them.
    return std::make_unique<CHeadingTitleIndex>(std::make_unique<CAutCatCode>(), 0, GetView(Setup().pszTitleSource),
                                                std::vector<CText>{"TITLE", "PUBYEAR", "CopyBRLK->LOCATION",
                                                                   "CopyBRLK->DEWCLASS", "CopyBRLK->DEWSUFFIX"},
                                                [this] { return RangeCodes(); }, GetAbortPtr());
}

// Both title aliases share one table, so asking for either replaces the list of the other. The
// lines are made for the author the heading view stands on at the time of the call, so a printer
// has to ask again after moving to the next author. If SetRunLines declines, the titles are
// written to the table as they are outside a run.
CDBViewOuter* CAuthorRptDlg::GetDBFile(const char* pszName)
{
    if (IsName(pszName, "AUTHORTITLES") || IsName(pszName, "AUTHORTITLESALL"))
    {
        // A printer run lists them from memory.
        if (IsBusy() && TitleIndex() &&
            GetTitlesTable()->SetRunLines("AUTCODE", CurrentLines(IsName(pszName, "AUTHORTITLESALL"))))
            return GetTitlesTable();
        // Asked for every author: the titles written in one transaction.
        CDBTransaction transaction(*GetTitlesTable(), "list the titles of the author");
        FillTitles(IsName(pszName, "AUTHORTITLESALL"));
        transaction.Commit();
        return GetTitlesTable();
    }
    return CCatalogueRptDlg::GetDBFile(pszName);
}
