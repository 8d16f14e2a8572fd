// The subject catalogue dialog and its template.
#include "SubjectRptDlg.h"

#include "Kel251Ids.h"
#include "SubCatFilterView.h"
#include "SubjectCatalogueView.h"
#include "SubjectTitlesTable.h"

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

#include <strings.h>

namespace
{

constexpr const char* kSubjects = "SUBJECTCATALOGUE";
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

constexpr const char* kRangeGroup = "Alphabetical range";
constexpr const char* kCallGroup = "Call numbers";

// Three columns: the format, the subject range, the call numbers and the
// sites; the three lists; the dates, years, department and include choice
// with the buttons below.
const DLGITEM s_aItems25101[] = {
    {.nID = IDC_CAT_FORMAT, .nKind = DLG_COMBO, .pszText = "Format", .pszTip = "Select a catalogue format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 40, .y = 4, .cx = 110, .cy = 13, .nLabelCx = 34},
    {.nID = IDC_251_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 4, .y = 21, .cx = 10, .cy = 8},
    {.nID = IDC_251_RANGE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kRangeGroup, .x = 4, .y = 32, .cx = 146, .cy = 48},
    {.nID = IDC_251_HEADING_FROM, .nKind = DLG_EDIT,
     .pszText = "From\nLimit catalogue by subject - start of alphabetical range", .dwStyle = ES_UPPERCASE, .x = 40,
     .y = 44, .cx = 104, .cy = 13, .nLabelCx = 30},
    {.nID = IDC_251_HEADING_TO, .nKind = DLG_EDIT,
     .pszText = "To\nLimit catalogue by subject - end of alphabetical range", .dwStyle = ES_UPPERCASE, .x = 40,
     .y = 62, .cx = 104, .cy = 13, .nLabelCx = 30},
    {.nID = IDC_251_CALL_GROUP, .nKind = DLG_GROUPBOX, .pszText = kCallGroup, .x = 4, .y = 84, .cx = 146, .cy = 78},
    {.nID = IDC_251_CALL_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 64, .y = 95, .cx = 38, .cy = 9},
    {.nID = IDC_251_CALL_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .x = 106, .y = 95, .cx = 38, .cy = 9},
    {.nID = IDC_251_LOCATION_LABEL, .nKind = DLG_STATIC, .pszText = "Location", .pszTip = "Location range",
     .x = 6, .y = 108, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_LOC_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the location range", .dwStyle = ES_UPPERCASE,
     .x = 64, .y = 106, .cx = 38, .cy = 13, .nLimit = 3},
    {.nID = IDC_CALL_LOC_TO, .nKind = DLG_EDIT, .pszTip = "End of the location range", .dwStyle = ES_UPPERCASE,
     .x = 106, .y = 106, .cx = 38, .cy = 13, .nLimit = 3},
    {.nID = IDC_251_CLASS_LABEL, .nKind = DLG_STATIC, .pszText = "Classification",
     .pszTip = "Classification range", .x = 6, .y = 126, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_CLAS_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the classification range",
     .dwStyle = ES_UPPERCASE, .x = 64, .y = 124, .cx = 38, .cy = 13, .nLimit = 40},
    {.nID = IDC_CALL_CLAS_TO, .nKind = DLG_EDIT, .pszTip = "End of the classification range",
     .dwStyle = ES_UPPERCASE, .x = 106, .y = 124, .cx = 38, .cy = 13, .nLimit = 40},
    {.nID = IDC_251_SUFFIX_LABEL, .nKind = DLG_STATIC, .pszText = "Suffix",
     .pszTip = "Classification suffix range", .x = 6, .y = 144, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_SUFFIX_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the classification suffix range",
     .dwStyle = ES_UPPERCASE, .x = 64, .y = 142, .cx = 38, .cy = 13, .nLimit = 5},
    {.nID = IDC_CALL_SUFFIX_TO, .nKind = DLG_EDIT, .pszTip = "End of the classification suffix range",
     .dwStyle = ES_UPPERCASE, .x = 106, .y = 142, .cx = 38, .cy = 13, .nLimit = 5},
    {.nID = IDC_CAT_UNION, .nKind = DLG_GROUPBOX, .pszText = "Union catalogue", .x = 4, .y = 166, .cx = 146,
     .cy = 40},
    {.nID = IDC_CAT_LOCAL, .nKind = DLG_RADIO, .pszText = "Resources held locally only",
     .pszTip = "For union catalogue, limit catalogue to items held locally", .dwStyle = WS_GROUP, .x = 10,
     .y = 177, .cx = 134, .cy = 12},
    {.nID = IDC_CAT_ALLSITES, .nKind = DLG_RADIO, .pszText = "Resources held at all sites",
     .pszTip = "For union catalogue, do NOT limit catalogue by site", .x = 10, .y = 191, .cx = 134, .cy = 12},

    {.nID = IDC_251_LOANCAT_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Resource Loan Categories", .x = 156, .y = 4,
     .cx = 146, .cy = 62},
    {.nID = IDC_CAT_LOANCATS, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected resource loan categories",
     .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 15, .cx = 134, .cy = 46},
    {.nID = IDC_251_GMD_GROUP, .nKind = DLG_GROUPBOX, .pszText = "GMD", .x = 156, .y = 70, .cx = 146, .cy = 62},
    {.nID = IDC_CAT_GMD, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected item types",
     .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 81, .cx = 134, .cy = 46},
    {.nKind = DLG_GROUPBOX, .pszText = "Locations", .x = 156, .y = 136, .cx = 146, .cy = 70},
    {.nID = IDC_251_LOCATIONS, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected locations",
     .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 147, .cx = 134, .cy = 54},

    {.nKind = DLG_STATIC, .pszText = "Catalogued between", .x = 308, .y = 6, .cx = 146, .cy = 9},
    {.nID = IDC_CAT_DATE_FROM, .nKind = DLG_DATEEDIT,
     .pszTip = "Limit catalogue to resources catalogued on or after this date", .x = 308, .y = 16, .cx = 62,
     .cy = 13},
    {.nID = IDC_CAT_DATE_TO, .nKind = DLG_DATEEDIT, .pszText = "and",
     .pszTip = "Limit catalogue to resources catalogued up to and including this date", .x = 392, .y = 16, .cx = 62,
     .cy = 13, .nLabelCx = 18},
    {.nKind = DLG_STATIC, .pszText = "Published between", .x = 308, .y = 36, .cx = 146, .cy = 9},
    {.nID = IDC_251_YEAR_FROM, .nKind = DLG_EDIT,
     .pszTip = "Limit catalogue to resources published during or after this year", .x = 308, .y = 46, .cx = 62,
     .cy = 13, .nLimit = 4},
    {.nID = IDC_251_YEAR_TO, .nKind = DLG_EDIT, .pszText = "and",
     .pszTip = "Limit catalogue to resources published before or during this year", .x = 392, .y = 46, .cx = 62,
     .cy = 13, .nLimit = 4, .nLabelCx = 18},
    {.nID = IDC_CAT_DEPT, .nKind = DLG_COMBO, .pszText = "Department",
     .pszTip = "Limit catalogue to this department", .dwStyle = CBS_DROPDOWNLIST, .x = 384, .y = 68, .cx = 70,
     .cy = 13, .nLabelCx = 76},
    {.nID = IDC_251_INCLUDE, .nKind = DLG_COMBO, .pszText = "Include resources",
     .pszTip = "Limit catalogue to main items, part items or items with copies", .dwStyle = CBS_DROPDOWNLIST,
     .x = 384, .y = 86, .cx = 70, .cy = 13, .nLabelCx = 76},

    {.nID = IDC_CAT_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Output catalogue now",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED, .x = 308, .y = 190, .cx = 46, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 358, .y = 190, .cx = 46,
     .cy = 14},
    {.nID = IDC_251_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 408, .y = 190, .cx = 46,
     .cy = 14},
};
const CDlgTemplateReg s_reg25101(IDD_SUBJECTCATALOGUE, "Subject: Catalogues: Reports: Kel", s_aItems25101, 460, 210);

SCatalogueSetup SubjectSetup()
{
    SCatalogueSetup s;
    s.strReport = CText(IDS_251_REPORT, true);
    s.strNothing = CText(IDS_251_NOTHING, true);
    s.strFileOpen = CText(IDS_251_FILEOPEN, true);
    s.strTableFailed = CText(IDS_251_TABLEFAILED, true);
    s.strRestrictions = CText(IDS_251_RESTRICTIONS, true);
    s.strRange = CText(IDS_251_RANGE, true);
    s.strFrom = CText(IDS_251_FROM, true);
    s.strTo = CText(IDS_251_TO, true);
    s.strFirstHeading = CText(IDS_251_FIRSTSUBJECT, true);
    s.strDepartment = CText(IDS_251_DEPARTMENT, true);
    s.strCallNumbers = CText(IDS_251_CALLNUMBERS, true);
    s.strLoanCategories = CText(IDS_251_LOANCATEGORIES, true);
    s.strLocations = CText(IDS_251_LOCATIONS, true);
    s.strBlank = CText(IDS_251_BLANK, true);
    s.strSites = CText(IDS_251_SITES, true);
    s.strLocalOnly = CText(IDS_251_LOCALONLY, true);
    s.strAllSites = CText(IDS_251_ALLSITES, true);
    s.strCatalogued = CText(IDS_251_CATALOGUED, true);
    s.strPublished = CText(IDS_251_PUBLISHED, true);
    s.strAnd = CText(IDS_251_AND, true);
    s.strGMD = CText(IDS_251_GMD, true);
    s.strInclude = CText(IDS_251_INCLUDE, true);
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

bool Is(const char* pszName, const char* pszAlias)
{
    return pszName && strcasecmp(pszName, pszAlias) == 0;
}

} // namespace

CSubjectRptDlg::CSubjectRptDlg(int nMode, CWnd* pParent, CPermission* pPermission)
    : CCatalogueRptDlg(IDD_SUBJECTCATALOGUE, pParent, nMode == 1 ? kSubjectExportPrefix : kSubjectCataloguePrefix,
                       pPermission, SubjectSetup()),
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
    m_pTitles = std::make_unique<CSubjectTitlesTable>();
    m_pGMDTitles[0] = std::make_unique<CSubjectGMDTitlesTable>();
    m_pGMDTitles[1] = std::make_unique<CSubjectGMDTitlesTable>();
}

CSubjectRptDlg::~CSubjectRptDlg()
{
    try
    {
        for (auto& pView : m_pGMDTitles)
            pView->Close();
        m_pTitles->Close();
        (void)m_pTitles->EraseTable(1);
    }
    catch (const CQorException&)
    {
        // The temporary folder goes with the session in any case.
    }
}

CSubjectCatalogueView* CSubjectRptDlg::GetSubjects()
{
    return dynamic_cast<CSubjectCatalogueView*>(GetView(kSubjects));
}

bool CSubjectRptDlg::CreateTitleTables()
{
    return m_pTitles->Create() != 0;
}

void CSubjectRptDlg::InitCatalogue()
{
    for (auto& pView : m_pGMDTitles)
        (void)pView->Open();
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
    CSubjectCatalogueView* pSubjects = GetSubjects();
    pSubjects->SetDepartment(strDepartment);
    pSubjects->SetLinkView(pLinkFilter);
    pSubjects->SetActive(1);
}

void CSubjectRptDlg::PrepareTitleTables(CDBViewOuter* pTitleSource)
{
    m_pTitles->SetTitleView(pTitleSource);
    for (auto& pView : m_pGMDTitles)
        pView->SetTitleView(pTitleSource);
}

void CSubjectRptDlg::PostReport()
{
    if (CSubjectCatalogueView* pSubjects = GetSubjects())
        pSubjects->SetFollowSee(1);
    CCatalogueRptDlg::PostReport();
}

void CSubjectRptDlg::FillTitles(EFill eFill)
{
    m_pTitles->ClearKeyPrefixes();
    m_pTitles->Zap();
    m_pTitles->ReIndex(-1, nullptr);
    CSubjectCatalogueView* pSubjects = GetSubjects();
    CDBViewOuter* pLinkFilter = GetView(kLinkFilter);
    CDBViewOuter* pLinks = GetView(kLinkSource);
    CDBViewOuter* pTitles = GetView(kTitleSource);
    if (!pSubjects || !pLinkFilter || !pLinks || !pTitles)
        return;
    // The subject's own links: a see-reference lists none of the titles of
    // the subject it refers to.
    pLinks->SetKeyPrefix(1, pSubjects->GetString("SUBCODE", 0));
    for (int bOn = pLinks->GoTop(); bOn; bOn = pLinks->Skip(1))
    {
        // The link's filter has left the title view on the link's title and
        // that title's copy view on the copy that passed.
        if (!m_pTitles->AppendBlank())
            break;
        m_pTitles->Replace("BRLK", pLinks->GetString("BRLK", 1));
        m_pTitles->Replace("TITLE", pTitles->GetString("TITLE", 1));
        if (eFill == kFillShelf)
        {
            m_pTitles->Replace("LOCATION", pTitles->GetString("CopyBRLK->LOCATION", 1));
            m_pTitles->Replace("DEWCLASS", pTitles->GetString("CopyBRLK->DEWCLASS", 1));
            m_pTitles->Replace("DEWSUFFIX", pTitles->GetString("CopyBRLK->DEWSUFFIX", 1));
            m_pTitles->Replace("AUTHOR", pTitles->GetString("AutCatBRLK->AUTNAME", 1));
        }
        if (eFill == kFillGMD)
            m_pTitles->Replace("GMDCODE", pTitles->GetString("GMDCODE", 1));
        m_pTitles->ReplaceRecord();
    }
}

CDBViewOuter* CSubjectRptDlg::GetDBFile(const char* pszName)
{
    if (GetView(pszName))
    {
        if (Is(pszName, kTitleSubjects) && m_pCurrentTitles)
            GetView(pszName)->SetKeyPrefix(1, m_pCurrentTitles->GetString("BRLK", 0));
        return CCatalogueRptDlg::GetDBFile(pszName);
    }
    if (Is(pszName, "SUBJECTINDEX"))
    {
        CSubjectCatalogueView* pSubjects = GetSubjects();
        if (pSubjects)
            pSubjects->SetFollowSee(0);
        return pSubjects;
    }
    if (Is(pszName, "SUBJECTTITLES") || Is(pszName, "SUBJECTTITLESBYSHELFLOCN"))
    {
        const bool bShelf = Is(pszName, "SUBJECTTITLESBYSHELFLOCN");
        FillTitles(bShelf ? kFillShelf : kFillTitles);
        m_pTitles->SetOrderTo(bShelf ? 2 : 1);
        m_pCurrentTitles = m_pTitles.get();
        return m_pTitles.get();
    }
    if (Is(pszName, "SUBJECTGMD"))
    {
        FillTitles(kFillGMD);
        m_pGMDTitles[0]->SetUnique(2);
        m_pCurrentTitles = m_pGMDTitles[0].get();
        return m_pGMDTitles[0].get();
    }
    if (Is(pszName, "SUBJECTGMDTITLES"))
    {
        m_pGMDTitles[1]->SetKeyPrefix(0, m_pGMDTitles[0]->GetString("GMDCODE", 0));
        m_pCurrentTitles = m_pGMDTitles[1].get();
        return m_pGMDTitles[1].get();
    }
    return CCatalogueRptDlg::GetDBFile(pszName);
}
