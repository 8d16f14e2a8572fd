// The add-holiday dialog; see AddHolidayDlg.h.
#include "borrowers/AddHolidayDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "win/User.h"

namespace
{
constexpr unsigned IDS_START_REQUIRED = 15150;
constexpr unsigned IDS_END_REQUIRED = 15151;
constexpr unsigned IDS_END_BEFORE_START = 15152;
constexpr unsigned IDS_ADD_HOLIDAY_ADD = 15481;

const DLGITEM s_itemsAddHoliday[] = {
    {.nID = CAddHolidayDlg::IDC_START, .nKind = DLG_DATEEDIT, .pszText = "Start",
     .pszTip = "First day the borrower is unavailable"},
    {.nID = CAddHolidayDlg::IDC_END, .nKind = DLG_DATEEDIT, .pszText = "End",
     .pszTip = "Last day the borrower is unavailable"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Add the period", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = CAddHolidayDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_regAddHoliday(IDD_ADD_HOLIDAY, "Add: SDI: Borrower: Circulation: Kel", s_itemsAddHoliday);
} // namespace

CAddHolidayDlg::CAddHolidayDlg(CWnd* pParent) : CQorDlg(IDD_ADD_HOLIDAY, pParent, 1, nullptr)
{
    // Each date edit handles its own typing; the dialog just passes the notification on.
    AddCommand(IDC_START, IDC_START, EN_UPDATE, [this](UINT) { m_editStart.OnUpdate(); });
    AddCommand(IDC_END, IDC_END, EN_UPDATE, [this](UINT) { m_editEnd.OnUpdate(); });
}

CAddHolidayDlg::~CAddHolidayDlg() = default;

void CAddHolidayDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START, m_editStart);
    DDX_Control(pDX, IDC_END, m_editEnd);
}

void CAddHolidayDlg::OnOK()
{
    // Takes the focus off the date edit that may still hold it, as when Enter was pressed there,
    // so any handling of the lost focus is done before the texts are read.
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->SetFocus();
    const CText strStart = CText(m_editStart.GetWindowTextString()).AllTrim();
    const CText strEnd = CText(m_editEnd.GetWindowTextString()).AllTrim();
    // Shows the message and puts the focus on the field to correct. It returns nothing, so a
    // "return refuse(...)" both reports and leaves OnOK with the dialog still open.
    auto refuse = [this](unsigned nText, CWnd& focus) {
        MessageBoxA(CText(nText, true).c_str(), CText(IDS_ADD_HOLIDAY_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
        focus.SetFocus();
    };
    // Blanks are tested before the conversion, so the comparison further down works on two fields
    // that hold text. With both blank, the start is reported first.
    if (strStart.IsEmpty())
        return refuse(IDS_START_REQUIRED, m_editStart);
    if (strEnd.IsEmpty())
        return refuse(IDS_END_REQUIRED, m_editEnd);
    CDate start, end;
    (void)start.Import(strStart.c_str(), -2);
    (void)end.Import(strEnd.c_str(), -2);
    // A start one day after the end is refused and the focus goes to the end date.
    if (start > end)
        return refuse(IDS_END_BEFORE_START, m_editEnd);
    // Set together once the checks have passed; until IsAccepted gives 1, GetStart and GetEnd hold
    // no entered period.
    m_dStart = start;
    m_dEnd = end;
    m_bAccepted = 1;
    EndDialog(IDOK);
}
