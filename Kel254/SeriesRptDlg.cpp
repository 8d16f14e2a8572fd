// The series catalogue dialog and its template.
#include "SeriesRptDlg.h"

#include "CatalogueTemplate.h"
#include "HeadingTitleIndex.h"
#include "Kel254Ids.h"
#include "SerCatFilterView.h"
#include "SeriesCatalogueView.h"
#include "SeriesTitlesTable.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LAutCat.h"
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

// The names join two places: the setup tells the shared dialog which views form its chains, and
// the constructor registers the views under the same names.
constexpr const char* kSeries = "SERIESCATALOGUE";
constexpr const char* kLinkFilter = "SERCATFILTER";
constexpr const char* kLinkSource = "SERCATSOURCE";

// A static object, so the template is registered while the module's statics are initialised,
// before a dialog asks for it by id.
const CCatalogueTemplateReg s_reg25401({
    .nID = IDD_SERIESCATALOGUE,
    .pszCaption = "Series: Catalogues: Reports: Kel",
    .nAnimate = IDC_254_ANIMATE,
    .nRangeGroup = IDC_254_RANGE_GROUP,
    .nHeadingFrom = IDC_254_HEADING_FROM,
    .nHeadingTo = IDC_254_HEADING_TO,
    .nYearFrom = IDC_254_YEAR_FROM,
    .nYearTo = IDC_254_YEAR_TO,
    .nHelp = IDC_254_HELP,
    .pszHeading = "series name",
    .pszLocalTip = "For union catalogue, limit catalogue to resources held locally",
    .pszDateFromTip = "Limit catalogue to items catalogued on or after this date",
    .pszDateToTip = "Limit catalogue to items catalogued up to and including this date",
    .pszYearFromTip = "Limit catalogue to resources catalogued during or after this year",
});

SCatalogueSetup SeriesSetup()
{
    SCatalogueSetup s;
    s.LoadTexts({.nReport = IDS_254_REPORT,
                 .nNothing = IDS_254_NOTHING,
                 .nFileOpen = IDS_254_FILEOPEN,
                 .nTableFailed = IDS_254_TABLEFAILED,
                 .nRestrictions = IDS_254_RESTRICTIONS,
                 .nRange = IDS_254_RANGE,
                 .nFrom = IDS_254_FROM,
                 .nTo = IDS_254_TO,
                 .nFirstHeading = IDS_254_FIRSTSERIES,
                 .nDepartment = IDS_254_DEPARTMENT,
                 .nCallNumbers = IDS_254_CALLNUMBERS,
                 .nLoanCategories = IDS_254_LOANCATEGORIES,
                 .nSites = IDS_254_SITES,
                 .nLocalOnly = IDS_254_LOCALONLY,
                 .nAllSites = IDS_254_ALLSITES,
                 .nCatalogued = IDS_254_CATALOGUED,
                 .nPublished = IDS_254_PUBLISHED,
                 .nAnd = IDS_254_AND,
                 .nGMD = IDS_254_GMD},
                KEL_THIS_MODULE_STRINGS);
    s.nHeadingFrom = IDC_254_HEADING_FROM;
    s.nHeadingTo = IDC_254_HEADING_TO;
    s.nYearFrom = IDC_254_YEAR_FROM;
    s.nYearTo = IDC_254_YEAR_TO;
    s.nAnimate = IDC_254_ANIMATE;
    // Because the department is tested on the titles, ConfigureHeadings can ignore the department
    // it is given.
    s.bDepartmentOnTitles = true;
    s.pszLinkFilter = kLinkFilter;
    s.pszLinkSource = kLinkSource;
    return s;
}

} // namespace

// The title table is created here and owned by the base class; GetTitlesTable relies on its being
// a CSeriesTitlesTable.
CSeriesRptDlg::CSeriesRptDlg(int nMode, CWnd* pParent, CPermission* pPermission)
    : CCatalogueRptDlg(IDD_SERIESCATALOGUE, pParent, nMode == 1 ? kSeriesExportPrefix : kSeriesCataloguePrefix,
                       pPermission, SeriesSetup(), std::make_unique<CSeriesTitlesTable>()),
      m_nSeriesMode(nMode)
{
    AddView("LGMD", new CLGMD);
    AddView("LTYPE", new CLType);
    AddView("LDEPT", new CLDept);
    AddView("LDEPTSUB", new CLDeptsub);
    AddView("LOVERFLW", new CLOverFlw);
    AddView("LPUBLISH", new CLPublish);
    AddView("LNOTE", new CLNote);
    AddView("LAUTHOR", new CLAuthor);
    AddView("LAUTCAT", new CLAutCat);
    AddView("LLOCATN", new CLLocatn);
    AddView("LMULTIPL", new CLMultipl);
    AddView(kSeries, new CSeriesCatalogueView);
    // The first three views form the chain that decides whether a series passes; the three from
    // kLinkSource on form the chain that lists its titles. They are separate objects, so that each
    // chain has its own current record.
    AddView(kLinkFilter, new CSerCatFilterView);
    AddView(Setup().pszTitleFilter, new CTitleFilterView);
    AddView(Setup().pszCopyFilter, new CCopyFilterView);
    AddView(kLinkSource, new CSerCatFilterView);
    AddView(Setup().pszTitleSource, new CTitleFilterView);
    AddView(Setup().pszCopySource, new CCopyFilterView);
    AddView("TITLESUBJECTS", new CSubCatBRLK);
}

CSeriesRptDlg::~CSeriesRptDlg() = default;

CSeriesTitlesTable* CSeriesRptDlg::GetTitlesTable() const
{
    // The static_cast holds because the constructor hands the base class a table of this type.
    return static_cast<CSeriesTitlesTable*>(TitlesTable());
}

CSeriesCatalogueView* CSeriesRptDlg::GetSeries()
{
    // Null when no view has this name or it is of another type. ConfigureHeadings uses the result
    // unchecked, so the view has to be registered before it is called.
    return dynamic_cast<CSeriesCatalogueView*>(GetView(kSeries));
}

void CSeriesRptDlg::InitCatalogue()
{
    // The catalogue keeps the caption of the template; only the export builds one from its menu
    // words.
    if (m_nSeriesMode == 1)
        SetWindowText(CText(IDS_912_ITEM0, true) + ": " + CText(IDS_912_SUBMENU0, true) + ": " +
                      CText(IDS_912_MENU0, true) + ": " + CText(IDS_254_PRODUCT, true));
}

bool CSeriesRptDlg::HasHeadingViews()
{
    return GetSeries() != nullptr;
}

CDBViewOuter* CSeriesRptDlg::GetHeadingView()
{
    return GetSeries();
}

void CSeriesRptDlg::HeadingsOff()
{
    if (CSeriesCatalogueView* pSeries = GetSeries())
        pSeries->SetActive(0);
}

void CSeriesRptDlg::ConfigureHeadings(const CText&, CDBViewOuter* pLinkFilter)
{
    // The link view is set before the filter goes on: an active filter with neither an index nor a
    // link view rejects every series.
    CSeriesCatalogueView* pSeries = GetSeries();
    pSeries->SetLinkView(pLinkFilter);
    pSeries->SetActive(1);
}

void CSeriesRptDlg::RestrictHeadings(const char* pszFrom, const char* pszTo)
{
    // The range is kept as well as passed on, since RangeCodes has to walk the same series later
    // for the title index. A null start becomes an empty text, but a null end is remembered in
    // m_bRangeTo, because an empty upper limit is not the same as no upper limit.
    m_strRangeFrom = pszFrom ? pszFrom : "";
    m_strRangeTo = pszTo ? pszTo : "";
    m_bRangeTo = pszTo != nullptr;
    CCatalogueRptDlg::RestrictHeadings(pszFrom, pszTo);
}

std::vector<CText> CSeriesRptDlg::RangeCodes() const
{
    // A view of its own walks the range, so the heading view being printed keeps its place.
    CSeriesName series;
    return CodesInRange(series, "SUBCODE", m_strRangeFrom, m_bRangeTo ? m_strRangeTo.c_str() : nullptr);
}

// Neither receiver owns the index. Passing null detaches it from both, which has to happen before
// the index is destroyed.
void CSeriesRptDlg::SetTitleIndex(CHeadingTitleIndex* pIndex)
{
    if (CSeriesCatalogueView* pSeries = GetSeries())
        pSeries->SetTitleIndex(pIndex);
    // The title lines of a printer run read the kept title fields from the
    // index; read outside a run, each line seeks its title and leaves the
    // title view on it.
    GetTitlesTable()->SetTitleIndex(IsBusy() ? pIndex : nullptr);
}

// TITLE has to stay the first field of the list, as CurrentLines takes the title from pValues[0].
// The lambda holds this dialog's pointer and the index reads the dialog's source view, so the
// index must not outlive the dialog.
std::unique_ptr<CHeadingTitleIndex> CSeriesRptDlg::MakeTitleIndex()
{
    // The links of the series, in code order, and their titles as the
    // SOURCE chain judges them.
    return std::make_unique<CHeadingTitleIndex>(std::make_unique<CSerCatCode>(), 1, GetView(Setup().pszTitleSource),
                                                std::vector<CText>{"TITLE", "PUBYEAR", "LANGUAGE",
                                                                   "CopyBRLK->LOCATION", "CopyBRLK->DEWCLASS"},
                                                [this] { return RangeCodes(); }, GetAbortPtr());
}

// Gives an empty list when the series view or the index is absent, which leaves the title table
// empty rather than failing.
std::vector<CCatalogueTitlesTable::SRunLine> CSeriesRptDlg::CurrentLines()
{
    std::vector<CCatalogueTitlesTable::SRunLine> vecLines;
    CSeriesCatalogueView* pSeries = GetSeries();
    if (!pSeries || !TitleIndex())
        return vecLines;
    // The code is read with trim 0 here, just as PassFilter does, so the filter and the list ask
    // the index with the same key. The copy put in the lines is read with trim 1.
    const auto& vecIndexLines = TitleIndex()->Lines(pSeries->GetString("SUBCODE", 0));
    const CText strCode = pSeries->GetString("SUBCODE", 1);
    vecLines.reserve(vecIndexLines.size());
    for (const CHeadingTitleIndex::SLine& line : vecIndexLines)
        vecLines.push_back({line.strBrlk, line.pValues[0], strCode});
    return vecLines;
}

void CSeriesRptDlg::FillTitles()
{
    // The old titles go first, as the table holds one series at a time.
    ZapTitles();
    CSeriesTitlesTable* pTitles = GetTitlesTable();
    for (CCatalogueTitlesTable::SRunLine& line : CurrentLines())
    {
        // A failed append ends the filling; the titles added before it stay in the table.
        if (!pTitles->AppendBlank())
            break;
        pTitles->Replace("BRLK", line.strBrlk);
        pTitles->Replace("SUBCODE", line.strCode);
        pTitles->Replace("TITLE", line.strTitle);
        // Comes after the three field changes, so that one record is completed before the next
        // blank one is appended.
        pTitles->ReplaceRecord();
    }
}

CDBViewOuter* CSeriesRptDlg::GetDBFile(const char* pszName)
{
    // There are two ways to the same table. The lines are given from memory when a run is on, an
    // index exists and SetRunLines accepts them; if one of these does not hold, the records are
    // written to the table instead.
    if (IsName(pszName, "SERIESTITLES"))
    {
        // A printer run lists them from memory.
        if (IsBusy() && TitleIndex() && GetTitlesTable()->SetRunLines("SUBCODE", CurrentLines()))
            return GetTitlesTable();
        // Asked for every series: the titles written in one transaction.
        CDBTransaction transaction(*GetTitlesTable(), "list the titles of the series");
        FillTitles();
        // Reached only when FillTitles returns normally, so the emptying and the refilling are
        // committed together before the layout gets the table.
        transaction.Commit();
        return GetTitlesTable();
    }
    return CCatalogueRptDlg::GetDBFile(pszName);
}
