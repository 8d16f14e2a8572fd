// The fine statistics report dialog and its template.
#include "FineStatDlg.h"

#include "FineStatView.h"
#include "Kel640Ids.h"
#include "ReportRangeTemplate.h"

#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"

namespace
{

const DLGITEM s_aTop8101[] = {
    {.nID = IDC_640_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_640_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
};
const DLGITEM s_aBottom8101[] = {
    {.nID = IDC_640_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDC_640_CLEAR, .nKind = DLG_BUTTON, .pszText = "Clear"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_640_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CReportRangeTemplateReg s_reg8101(IDD_FINESTAT, "Fine Statistics: Reports: Kel", s_aTop8101, "Fine Dates",
                                        s_aBottom8101);

} // namespace

CFineStatDlg::CFineStatDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_FINESTAT, pParent, kFineStatPrefix, "", 1, pPermission),
      m_ranges({IDS_640_ROLLCLASS, IDS_640_FINEDATE, IDS_640_BARCODE, IDS_640_NAME, IDS_640_FROM, IDS_640_TO},
               KEL_THIS_MODULE_STRINGS)
{
    MapCommand(IDC_640_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_640_CLEAR, BN_CLICKED, &CFineStatDlg::OnClear);
    MapCommand(IDC_640_DATE_FROM, EN_UPDATE, &CFineStatDlg::OnUpdateDateFrom);
    MapCommand(IDC_640_DATE_TO, EN_UPDATE, &CFineStatDlg::OnUpdateDateTo);

    auto* pView = new CFineStatView;
    pView->SetAbortPtr(GetAbortPtr());
    AddView(kFineStatAlias, pView);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CFineStatDlg::~CFineStatDlg() = default;

CFineStatView* CFineStatDlg::GetFineStatView()
{
    return static_cast<CFineStatView*>(GetView(kFineStatAlias));
}

void CFineStatDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_640_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_640_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_640_ANIMATE, m_cAnimate);
    m_ranges.Exchange(pDX);
}

int CFineStatDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CFineStatDlg::PostInitDialog()
{
    CReportDlg::PostInitDialog();
    OnClear();
}

void CFineStatDlg::OnClear()
{
    m_ranges.Clear();
}

void CFineStatDlg::EnableWindow(int bEnable)
{
    m_cReportCombo.CWnd::EnableWindow(bEnable != 0);
    m_ranges.Enable(bEnable != 0);
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CFineStatDlg::Check()
{
    m_cPrint.Enable(m_cReportCombo.SendMessage(CB_GETCURSEL) >= 0);
}

bool CFineStatDlg::PreReport()
{
    CFineStatView* pView = GetFineStatView();
    if (!pView)
        return false;
    pView->SetRollClassRange(m_ranges.FieldText(IDC_640_ROLL_FROM), m_ranges.FieldText(IDC_640_ROLL_TO));
    pView->SetDateRange(m_ranges.FieldDate(IDC_640_DATE_FROM), m_ranges.FieldDate(IDC_640_DATE_TO));
    pView->SetBarcodeRange(m_ranges.FieldText(IDC_640_BARCODE_FROM), m_ranges.FieldText(IDC_640_BARCODE_TO));
    pView->SetNameRange(m_ranges.FieldText(IDC_640_NAME_FROM), m_ranges.FieldText(IDC_640_NAME_TO));
    pView->SetFilter(1);
    if (pView->GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_640_NOTHING, true), CText(IDS_640_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CFineStatDlg::PostReport()
{
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    OnClear();
    if (CFineStatView* pView = GetFineStatView())
        pView->SetFilter(0);
    CReportDlg::PostReport();
}

CText CFineStatDlg::Retrieve(const char* pszName)
{
    if (!pszName || CText(pszName) != "CRITERIA")
        return CReportDlg::Retrieve(pszName);
    return m_ranges.Criteria();
}
