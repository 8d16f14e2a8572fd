// The series catalogue dialog and its template.
#include "SeriesRptDlg.h"

#include "Kel254Ids.h"
#include "SerCatFilterView.h"
#include "SeriesCatalogueView.h"
#include "SeriesTitlesTable.h"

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
#include "VUMAX32/LSubCat.h"

#include <strings.h>

namespace
{

constexpr const char* kSeries = "SERIESCATALOGUE";
constexpr const char* kLinkFilter = "SERCATFILTER";
constexpr const char* kLinkSource = "SERCATSOURCE";
constexpr const char* kTitleFilter = "TITLEFILTER";
constexpr const char* kTitleSource = "TITLESOURCE";
constexpr const char* kCopyFilter = "COPYFILTER";
constexpr const char* kCopySource = "COPYSOURCE";
constexpr const char* kTitleSubjects = "TITLESUBJECTS";

constexpr const char* kRangeGroup = "Alphabetical range";
constexpr const char* kCallGroup = "Call numbers";

// Three columns: the format, the series range, the call numbers and the
// sites; the two lists; the dates, years and department with the buttons
// below.
const DLGITEM s_aItems25401[] = {
    {.nID = IDC_CAT_FORMAT, .nKind = DLG_COMBO, .pszText = "Format", .pszTip = "Select a catalogue format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 40, .y = 4, .cx = 110, .cy = 13, .nLabelCx = 34},
    {.nID = IDC_254_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 4, .y = 21, .cx = 10, .cy = 8},
    {.nID = IDC_254_RANGE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kRangeGroup, .x = 4, .y = 32, .cx = 146, .cy = 48},
    {.nID = IDC_254_HEADING_FROM, .nKind = DLG_EDIT,
     .pszText = "From\nLimit catalogue by series name - start of alphabetical range", .dwStyle = ES_UPPERCASE, .x = 40,
     .y = 44, .cx = 104, .cy = 13, .nLabelCx = 30},
    {.nID = IDC_254_HEADING_TO, .nKind = DLG_EDIT,
     .pszText = "To\nLimit catalogue by series name - end of alphabetical range", .dwStyle = ES_UPPERCASE, .x = 40,
     .y = 62, .cx = 104, .cy = 13, .nLabelCx = 30},
    {.nID = IDC_254_CALL_GROUP, .nKind = DLG_GROUPBOX, .pszText = kCallGroup, .x = 4, .y = 84, .cx = 146, .cy = 78},
    {.nID = IDC_254_CALL_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 64, .y = 95, .cx = 38, .cy = 9},
    {.nID = IDC_254_CALL_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .x = 106, .y = 95, .cx = 38, .cy = 9},
    {.nID = IDC_254_LOCATION_LABEL, .nKind = DLG_STATIC, .pszText = "Location", .pszTip = "Location range",
     .x = 6, .y = 108, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_LOC_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the location range", .dwStyle = ES_UPPERCASE,
     .x = 64, .y = 106, .cx = 38, .cy = 13, .nLimit = 3},
    {.nID = IDC_CALL_LOC_TO, .nKind = DLG_EDIT, .pszTip = "End of the location range", .dwStyle = ES_UPPERCASE,
     .x = 106, .y = 106, .cx = 38, .cy = 13, .nLimit = 3},
    {.nID = IDC_254_CLASS_LABEL, .nKind = DLG_STATIC, .pszText = "Classification",
     .pszTip = "Classification range", .x = 6, .y = 126, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_CLAS_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the classification range",
     .dwStyle = ES_UPPERCASE, .x = 64, .y = 124, .cx = 38, .cy = 13, .nLimit = 40},
    {.nID = IDC_CALL_CLAS_TO, .nKind = DLG_EDIT, .pszTip = "End of the classification range",
     .dwStyle = ES_UPPERCASE, .x = 106, .y = 124, .cx = 38, .cy = 13, .nLimit = 40},
    {.nID = IDC_254_SUFFIX_LABEL, .nKind = DLG_STATIC, .pszText = "Suffix",
     .pszTip = "Classification suffix range", .x = 6, .y = 144, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_SUFFIX_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the classification suffix range",
     .dwStyle = ES_UPPERCASE, .x = 64, .y = 142, .cx = 38, .cy = 13, .nLimit = 5},
    {.nID = IDC_CALL_SUFFIX_TO, .nKind = DLG_EDIT, .pszTip = "End of the classification suffix range",
     .dwStyle = ES_UPPERCASE, .x = 106, .y = 142, .cx = 38, .cy = 13, .nLimit = 5},
    {.nID = IDC_CAT_UNION, .nKind = DLG_GROUPBOX, .pszText = "Union catalogue", .x = 4, .y = 166, .cx = 146,
     .cy = 40},
    {.nID = IDC_CAT_LOCAL, .nKind = DLG_RADIO, .pszText = "Resources held locally only",
     .pszTip = "For union catalogue, limit catalogue to resources held locally", .dwStyle = WS_GROUP, .x = 10,
     .y = 177, .cx = 134, .cy = 12},
    {.nID = IDC_CAT_ALLSITES, .nKind = DLG_RADIO, .pszText = "Resources held at all sites",
     .pszTip = "For union catalogue, do NOT limit catalogue by site", .x = 10, .y = 191, .cx = 134, .cy = 12},

    {.nID = IDC_254_LOANCAT_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Resource loan categories", .x = 156, .y = 4,
     .cx = 146, .cy = 98},
    {.nID = IDC_CAT_LOANCATS, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected resource loan categories",
     .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 15, .cx = 134, .cy = 82},
    {.nID = IDC_254_GMD_GROUP, .nKind = DLG_GROUPBOX, .pszText = "GMD", .x = 156, .y = 106, .cx = 146, .cy = 100},
    {.nID = IDC_CAT_GMD, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected item types",
     .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 117, .cx = 134, .cy = 84},

    {.nKind = DLG_STATIC, .pszText = "Catalogued between", .x = 308, .y = 6, .cx = 146, .cy = 9},
    {.nID = IDC_CAT_DATE_FROM, .nKind = DLG_DATEEDIT,
     .pszTip = "Limit catalogue to items catalogued on or after this date", .x = 308, .y = 16, .cx = 62,
     .cy = 13},
    {.nID = IDC_CAT_DATE_TO, .nKind = DLG_DATEEDIT, .pszText = "and",
     .pszTip = "Limit catalogue to items catalogued up to and including this date", .x = 392, .y = 16, .cx = 62,
     .cy = 13, .nLabelCx = 18},
    {.nKind = DLG_STATIC, .pszText = "Published between", .x = 308, .y = 36, .cx = 146, .cy = 9},
    {.nID = IDC_254_YEAR_FROM, .nKind = DLG_EDIT,
     .pszTip = "Limit catalogue to resources catalogued during or after this year", .x = 308, .y = 46, .cx = 62,
     .cy = 13, .nLimit = 4},
    {.nID = IDC_254_YEAR_TO, .nKind = DLG_EDIT, .pszText = "and",
     .pszTip = "Limit catalogue to resources published before or during this year", .x = 392, .y = 46, .cx = 62,
     .cy = 13, .nLimit = 4, .nLabelCx = 18},
    {.nID = IDC_CAT_DEPT, .nKind = DLG_COMBO, .pszText = "Department",
     .pszTip = "Limit catalogue to this department", .dwStyle = CBS_DROPDOWNLIST, .x = 384, .y = 68, .cx = 70,
     .cy = 13, .nLabelCx = 76},

    {.nID = IDC_CAT_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output catalogue now",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED, .x = 308, .y = 190, .cx = 46, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 358, .y = 190, .cx = 46,
     .cy = 14},
    {.nID = IDC_254_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 408, .y = 190, .cx = 46,
     .cy = 14},
};
const CDlgTemplateReg s_reg25401(IDD_SERIESCATALOGUE, "Series: Catalogues: Reports: Kel", s_aItems25401, 460, 210);

SCatalogueSetup SeriesSetup()
{
    SCatalogueSetup s;
    s.strReport = CText(IDS_254_REPORT, true);
    s.strNothing = CText(IDS_254_NOTHING, true);
    s.strFileOpen = CText(IDS_254_FILEOPEN, true);
    s.strTableFailed = CText(IDS_254_TABLEFAILED, true);
    s.strRestrictions = CText(IDS_254_RESTRICTIONS, true);
    s.strRange = CText(IDS_254_RANGE, true);
    s.strFrom = CText(IDS_254_FROM, true);
    s.strTo = CText(IDS_254_TO, true);
    s.strFirstHeading = CText(IDS_254_FIRSTSERIES, true);
    s.strDepartment = CText(IDS_254_DEPARTMENT, true);
    s.strCallNumbers = CText(IDS_254_CALLNUMBERS, true);
    s.strLoanCategories = CText(IDS_254_LOANCATEGORIES, true);
    s.strSites = CText(IDS_254_SITES, true);
    s.strLocalOnly = CText(IDS_254_LOCALONLY, true);
    s.strAllSites = CText(IDS_254_ALLSITES, true);
    s.strCatalogued = CText(IDS_254_CATALOGUED, true);
    s.strPublished = CText(IDS_254_PUBLISHED, true);
    s.strAnd = CText(IDS_254_AND, true);
    s.strGMD = CText(IDS_254_GMD, true);
    s.nHeadingFrom = IDC_254_HEADING_FROM;
    s.nHeadingTo = IDC_254_HEADING_TO;
    s.nYearFrom = IDC_254_YEAR_FROM;
    s.nYearTo = IDC_254_YEAR_TO;
    s.nAnimate = IDC_254_ANIMATE;
    s.bDepartmentOnTitles = true;
    s.pszLinkFilter = kLinkFilter;
    s.pszLinkSource = kLinkSource;
    s.pszTitleFilter = kTitleFilter;
    s.pszTitleSource = kTitleSource;
    s.pszCopyFilter = kCopyFilter;
    s.pszCopySource = kCopySource;
    s.pszGMDTable = "LGMD";
    s.pszLoanTable = "LTYPE";
    return s;
}

bool Is(const char* pszName, const char* pszAlias)
{
    return pszName && strcasecmp(pszName, pszAlias) == 0;
}

} // namespace

CSeriesRptDlg::CSeriesRptDlg(int nMode, CWnd* pParent, CPermission* pPermission)
    : CCatalogueRptDlg(IDD_SERIESCATALOGUE, pParent, nMode == 1 ? kSeriesExportPrefix : kSeriesCataloguePrefix,
                       pPermission, SeriesSetup()),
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
    AddView(kLinkFilter, new CSerCatFilterView);
    AddView(kTitleFilter, new CTitleFilterView);
    AddView(kCopyFilter, new CCopyFilterView);
    AddView(kLinkSource, new CSerCatFilterView);
    AddView(kTitleSource, new CTitleFilterView);
    AddView(kCopySource, new CCopyFilterView);
    AddView(kTitleSubjects, new CSubCatBRLK);
    m_pTitles = std::make_unique<CSeriesTitlesTable>();
}

CSeriesRptDlg::~CSeriesRptDlg()
{
    try
    {
        m_pTitles->Close();
        (void)m_pTitles->EraseTable(1);
    }
    catch (const CQorException&)
    {
        // The temporary folder goes with the session in any case.
    }
}

CSeriesCatalogueView* CSeriesRptDlg::GetSeries()
{
    return dynamic_cast<CSeriesCatalogueView*>(GetView(kSeries));
}

bool CSeriesRptDlg::CreateTitleTables()
{
    return m_pTitles->Create() != 0;
}

void CSeriesRptDlg::InitCatalogue()
{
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
    CSeriesCatalogueView* pSeries = GetSeries();
    pSeries->SetLinkView(pLinkFilter);
    pSeries->SetActive(1);
}

void CSeriesRptDlg::PrepareTitleTables(CDBViewOuter* pTitleSource)
{
    m_pTitles->SetTitleView(pTitleSource);
}

void CSeriesRptDlg::FillTitles()
{
    m_pTitles->Zap();
    m_pTitles->ReIndex(-1, nullptr);
    CDBViewOuter* pLinkFilter = GetView(kLinkFilter);
    CDBViewOuter* pLinks = GetView(kLinkSource);
    CDBViewOuter* pTitles = GetView(kTitleSource);
    if (!pLinkFilter || !pLinks || !pTitles)
        return;
    // The series' links from the first, each through its own seek of the
    // SOURCE chain, so that the title view stands on each link's title.
    pLinks->SetKeyPrefix(1, pLinkFilter->GetString("SUBCODE", 0));
    for (int bOn = pLinks->GoTop(); bOn; bOn = pLinks->Skip(1))
    {
        if (!m_pTitles->AppendBlank())
            break;
        m_pTitles->Replace("BRLK", pLinks->GetString("BRLK", 1));
        m_pTitles->Replace("SUBCODE", pLinks->GetString("SUBCODE", 1));
        m_pTitles->Replace("TITLE", pTitles->GetString("TITLE", 1));
        m_pTitles->ReplaceRecord();
    }
}

CDBViewOuter* CSeriesRptDlg::GetDBFile(const char* pszName)
{
    if (GetView(pszName))
    {
        if (Is(pszName, kTitleSubjects))
            GetView(pszName)->SetKeyPrefix(1, m_pTitles->GetString("BRLK", 0));
        return CCatalogueRptDlg::GetDBFile(pszName);
    }
    if (Is(pszName, "SERIESTITLES"))
    {
        FillTitles();
        return m_pTitles.get();
    }
    return CCatalogueRptDlg::GetDBFile(pszName);
}
