// The membership reports' dialog with a date range; see DateRangeReportDlg.h.
#include "borrowers/DateRangeReportDlg.h"

#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "win/User.h"

#include <strings.h>

// Gives date-range reports a common template and a common dialog. The registrar puts a report's
// own items between the shared lists and the buttons, and holds the joined array for as long as
// the template is registered. The dialog points the base report class at its format combo and
// animation, and starts a report through the base's OnReport. Check decides when Print is
// available, Retrieve supplies the range text, and PostReport clears the form for the next run.
CDateRangeReportTemplateReg::CDateRangeReportTemplateReg(UINT nID, const char* pszCaption, const DLGITEM* pOwn,
                                                         std::size_t nOwn)
    : m_nID(nID)
{
    using D = CDateRangeReportDlg;
    m_vecItems = {
        {.nID = D::IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
         .dwStyle = CBS_DROPDOWNLIST},
        {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
         .dwStyle = CBS_DROPDOWNLIST},
        {.nID = D::IDC_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    };
    // The caller's items are copied, so with two of them the vector holds 3 + 2 + 3 = 8 entries.
    m_vecItems.insert(m_vecItems.end(), pOwn, pOwn + nOwn);
    m_vecItems.insert(m_vecItems.end(),
                      {
                          {.nID = D::IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "Print",
                           .pszTip = "Output report now", .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED},
                          {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
                          {.nID = D::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
                      });
    // The destructor passes this same data pointer to Unregister, so the vector must not be
    // changed once registered: growing it could move the array.
    CDlgTemplate::Register(nID, pszCaption, m_vecItems.data(), m_vecItems.size());
}

CDateRangeReportTemplateReg::~CDateRangeReportTemplateReg()
{
    CDlgTemplate::Unregister(m_nID, m_vecItems.data());
}

CDateRangeReportDlg::CDateRangeReportDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix,
                                         CPermission* pPermission, UINT nCriteriaLabel)
    : CReportDlg(nIDTemplate, pParent, pszPrefix, "", 1, pPermission), m_nCriteriaLabel(nCriteriaLabel)
{
    MapCommand(IDC_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    AddCommand(IDC_FROM, IDC_FROM, EN_UPDATE, [this](UINT) { m_cFrom.OnUpdate(); });
    AddCommand(IDC_TO, IDC_TO, EN_UPDATE, [this](UINT) { m_cTo.OnUpdate(); });
    m_cPrint.SetType(CPermission::RightPrint);
    // The base reaches the combo and the animation through these pointers. They point at members
    // of this object, so they are good for just as long as the dialog exists.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CText CDateRangeReportDlg::DateText(const CDateEdit& edit)
{
    // The call's result is dropped because the date itself tells whether there is one; an empty
    // date becomes empty text, which Check counts as not filled in.
    CDate date;
    (void)edit.GetWindowText(date);
    return date.IsEmpty() ? CText() : date.Export(-2).AllTrim();
}

bool CDateRangeReportDlg::IsName(const char* pszName, const char* pszWanted)
{
    // The null test comes first because strcasecmp needs two real strings; a null name matches
    // nothing.
    return pszName && strcasecmp(pszName, pszWanted) == 0;
}

void CDateRangeReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_FROM, m_cFrom);
    DDX_Control(pDX, IDC_TO, m_cTo);
}

int CDateRangeReportDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    // The button has the BS_ICON style, so its picture must be sent to it, and that needs its
    // window to exist.
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CDateRangeReportDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The qualified call runs CWnd's own version even if the combo class overrides EnableWindow.
    m_cReportCombo.CWnd::EnableWindow(b);
    EnableOwn(b);
    m_cFrom.SetReadOnly(b ? FALSE : TRUE);
    m_cTo.SetReadOnly(b ? FALSE : TRUE);
    // Print follows m_bBusy and not bEnable, and is left alone while it has no window.
    if (m_cPrint.GetNative())
        m_cPrint.Enable(!m_bBusy);
}

void CDateRangeReportDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(!DateText(m_cFrom).IsEmpty(), {IDC_FROM});
    (void)needs.Need(!DateText(m_cTo).IsEmpty(), {IDC_TO});
    // The report's own needs must be added before EnablePrint, which judges the whole collection.
    NeedsOwn(needs);
    EnablePrint(m_cPrint, needs);
}

void CDateRangeReportDlg::PostReport()
{
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    m_cReportCombo.SetCurSel(-1);
    m_cReportCombo.SetFocus();
    CReportDlg::PostReport();
}

CText CDateRangeReportDlg::Retrieve(const char* pszName)
{
    // The text is the label, a colon and the two dates, as in "Label: from - to". Other names go
    // to the base.
    if (IsName(pszName, "CRITERIA"))
        return CText(m_nCriteriaLabel, true) + ": " + DateText(m_cFrom) + " - " + DateText(m_cTo);
    return CReportDlg::Retrieve(pszName);
}
