// The due-date dialog; see DueDateDlg.h.
#include "dialogs/DueDateDlg.h"

#include "QORDB32/DlgTemplate.h"

namespace {

constexpr unsigned IDS_DATE_DUE_PASSED = 9900; // "Date due has passed."
constexpr unsigned IDS_DATE_DUE = 9901;        // "Date due"

// The group box and both radio buttons start hidden; InitDialog reveals them when the caller asked
// for the choice.
const DLGITEM s_items5705[] = {
    {.nID = IDC_DUEDATE_DATE, .nKind = DLG_DATEEDIT, .pszText = "Due date\nThe new due date for the loan"},
    {.nID = IDC_DUEDATE_APPLIES_TO, .nKind = DLG_GROUPBOX, .pszText = "Applies to", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_DUEDATE_ALL_LOANS, .nKind = DLG_RADIO, .pszText = "All loans",
     .pszTip = "Modify the due date for all loans", .dwStyle = WS_GROUP | CTS_HIDDEN, .pszGroup = "Applies to"},
    {.nID = IDC_DUEDATE_SELECTED_LOAN, .nKind = DLG_RADIO, .pszText = "Selected loan",
     .pszTip = "Modify the due date for the selected loan only", .dwStyle = CTS_HIDDEN, .pszGroup = "Applies to"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the new due date", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_DUEDATE_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg5705(IDD_DUEDATE, "Date Due: Circulate: Circulation: Kel", s_items5705);

} // namespace

CDueDateDlg::CDueDateDlg(CWnd* pParent) : CQorDlg(IDD_DUEDATE, pParent)
{
    MapCommand(IDC_DUEDATE_DATE, EN_UPDATE, &CDueDateDlg::OnUpdateDueDate);
}

CDueDateDlg::~CDueDateDlg() = default;

// Call this before the dialog opens: the text reaches the field through DoDataExchange. An empty
// date is kept as empty text, so the field starts blank.
void CDueDateDlg::SetDueDate(const CDate& date)
{
    m_sDueDate = date.IsEmpty() ? CText() : date.Export(-2);
}

// Parses with the same -2 format that SetDueDate and OnOK write, so the date comes back as it was
// stored.
CDate CDueDateDlg::GetDueDate() const
{
    CDate date;
    return date.Make(m_sDueDate.c_str(), -2);
}

void CDueDateDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_DUEDATE_DATE, m_editDueDate);
    DDX_Control(pDX, IDC_DUEDATE_APPLIES_TO, m_stAppliesTo);
    DDX_Control(pDX, IDC_DUEDATE_ALL_LOANS, m_btnAllLoans);
    DDX_Control(pDX, IDC_DUEDATE_SELECTED_LOAN, m_btnSelectedLoan);
    DDX_Text(pDX, IDC_DUEDATE_DATE, m_sDueDate);
    // The index counts from the first button of the group: 0 is All loans, 1 is Selected loan and
    // -1 means neither is chosen.
    DDX_Radio(pDX, IDC_DUEDATE_ALL_LOANS, m_nAppliesTo);
}

int CDueDateDlg::InitDialog()
{
    int nResult = CQorDlg::InitDialog();
    if (!nResult)
        return nResult;
    m_editDueDate.SetFocus();
    if (m_bShowApplyTo)
    {
        m_stAppliesTo.ShowWindow(SW_SHOW);
        m_btnAllLoans.ShowWindow(SW_SHOW);
        m_btnSelectedLoan.ShowWindow(SW_SHOW);
    }
    // Nonzero: here a zero would end the dialog instead of keeping the focus.
    return 1;
}

void CDueDateDlg::PostInitDialog()
{
    // Typing replaces the proposed date.
    m_editDueDate.SetFocus();
    m_editDueDate.SetSel(0, -1, FALSE);
}

// Passes the edit's update notification on to the date control, which does its own handling of the
// typed text.
void CDueDateDlg::OnUpdateDueDate() { m_editDueDate.OnUpdate(); }

void CDueDateDlg::OnOK()
{
    // Moving the focus lets the date field finish its own editing first.
    GotoDlgCtrl(&m_btnOK);
    // Refreshes both m_sDueDate and m_nAppliesTo from the controls, so the checks below must come
    // after it.
    if (!UpdateData(TRUE))
        return;
    CDate date;
    bool bRead = date.Import(m_sDueDate.c_str(), -2);
    // With the choice on show and neither button selected, OK does nothing and the dialog stays
    // open without a message.
    if (m_bShowApplyTo && m_nAppliesTo < 0)
        return;
    // A readable date is rewritten in the display form and an unreadable one becomes empty text,
    // which the next test refuses. The field itself keeps what was typed.
    m_sDueDate = (bRead && !date.IsEmpty()) ? date.Export(-2) : CText();
    // Today is accepted and yesterday is refused. The empty test comes first, so an unreadable
    // entry is turned away without relying on the date comparison.
    if (m_sDueDate.IsEmpty() || date < CDate::GetSysDate())
    {
        MessageBox(CText(IDS_DATE_DUE_PASSED, true).c_str(), CText(IDS_DATE_DUE, true).c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_editDueDate);
        return;
    }
    m_bAccepted = 1;
    // Ends without reading the field again, so the date stays in the form
    // just checked.
    EndDialog(IDOK);
}
