// The borrower loan category file; see BorrowerLoanCategoryDlg.h.
#include "circfiles/BorrowerLoanCategoryDlg.h"

#include "circfiles/ContractFeeRuleDlg.h"
#include "circfiles/LoanRuleDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"

namespace
{

using Dlg = CBorrowerLoanCategoryDlg;

constexpr const char* kCaption = "Borrower Loan Category (BLC): Circulation: Kel";
constexpr const char* kLimits = "Default loan limits";
constexpr const char* kReservations = "Reservations";

// The ids of the five limit labels and of their edits run without gaps, because the code reaches a
// row by adding its index to the first id. The two "()" hints start hidden; Redraw fills them and
// decides whether they show.
const DLGITEM s_items15502[] = {
    {.nID = Dlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY | ES_UPPERCASE},
    {.nID = Dlg::IDC_DESC, .nKind = DLG_EDIT, .pszText = "Description"},
    {.nID = Dlg::IDC_MASTERDUE, .nKind = DLG_DATEEDIT,
     .pszText = "Master due date\nThe last date by which all items must be returned"},
    {.nID = Dlg::IDC_FINELIMIT, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Fine borrowing limit\nTotal fines allowed before lending is barred"},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = kReservations},
    {.nID = Dlg::IDC_ENABLE_RES, .nKind = DLG_CHECK, .pszText = "Enable reservations",
     .pszTip = "Borrowers of this category may reserve", .pszGroup = kReservations},
    {.nID = Dlg::IDC_MAXRESDAYS, .nKind = DLG_EDIT,
     .pszText = "Maximum expiry days\nDays before a reservation expires; 0 for the system setting",
     .dwStyle = ES_NUMBER, .pszGroup = kReservations},
    {.nID = Dlg::IDC_MAXRESDAYS_HINT, .nKind = DLG_STATIC, .pszText = "()", .dwStyle = CTS_HIDDEN,
     .pszGroup = kReservations},
    {.nID = Dlg::IDC_MAXRES, .nKind = DLG_EDIT,
     .pszText = "Maximum reservations\nReservations allowed; 0 for the system setting", .dwStyle = ES_NUMBER,
     .pszGroup = kReservations},
    {.nID = Dlg::IDC_MAXRES_HINT, .nKind = DLG_STATIC, .pszText = "()", .dwStyle = CTS_HIDDEN,
     .pszGroup = kReservations},
    {.nID = Dlg::IDC_LIMITS_GROUP, .nKind = DLG_GROUPBOX, .pszText = kLimits},
    {.nID = Dlg::IDC_DEFLIMITS, .nKind = DLG_CHECK, .pszText = "Apply defaults",
     .pszTip = "The default loan limits apply to this category", .pszGroup = kLimits},
    {.nID = 1006, .nKind = DLG_STATIC, .pszText = "Limit category 1", .pszGroup = kLimits},
    {.nID = 1138, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .pszGroup = kLimits, .nLimit = 4},
    {.nID = 1007, .nKind = DLG_STATIC, .pszText = "Limit category 2", .pszGroup = kLimits},
    {.nID = 1139, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .pszGroup = kLimits, .nLimit = 4},
    {.nID = 1008, .nKind = DLG_STATIC, .pszText = "Limit category 3", .pszGroup = kLimits},
    {.nID = 1140, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .pszGroup = kLimits, .nLimit = 4},
    {.nID = 1009, .nKind = DLG_STATIC, .pszText = "Limit category 4", .pszGroup = kLimits},
    {.nID = 1141, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .pszGroup = kLimits, .nLimit = 4},
    {.nID = 1010, .nKind = DLG_STATIC, .pszText = "Limit category 5", .pszGroup = kLimits},
    {.nID = 1142, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .pszGroup = kLimits, .nLimit = 4},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe code of the category to find",
     .dwStyle = ES_UPPERCASE},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the category"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new borrower loan category"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit the borrower loan category:Save the borrower loan category"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the borrower loan category"},
    {.nID = Dlg::IDC_LOANS, .nKind = DLG_BUTTON, .pszText = "&Loans",
     .pszTip = "Loan rules of the category per resource loan category"},
    {.nID = Dlg::IDC_CONTRACT, .nKind = DLG_BUTTON, .pszText = "C&ontract",
     .pszTip = "Contract fee rules of the category"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15502(Dlg::IDD, kCaption, s_items15502);

const DLGITEM s_items15503[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Borrower loan category"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg15503(Dlg::IDD_FIND, kCaption, s_items15503);

// The code edit has the same id here as in the file dialog; the constructor of the add dialog
// passes that id to its base class.
const DLGITEM s_items15501[] = {
    {.nID = Dlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Borrower loan category code", .dwStyle = ES_UPPERCASE,
     .nLimit = 1},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15501(CAddBorrowerLoanCategoryDlg::IDD, "Add: BLC: Circulation: Kel", s_items15501);

// The index counts from 0 and the fields from 1: LimitField(0) gives "LOANLIMIT1" and
// LimitField(4) gives "LOANLIMIT5".
CText LimitField(int i)
{
    return CText("LOANLIMIT") + CText().FromInt(i + 1);
}

// Formats a system setting for a hint, so 14 becomes "(14)".
CText Bracketed(int n)
{
    return "(" + CText().FromInt(n) + ")";
}

} // namespace

// ---- The add dialog ------------------------------------------------------------------------

CAddBorrowerLoanCategoryDlg::CAddBorrowerLoanCategoryDlg(CWnd* pParent) : CAddCodeDlg(IDD, pParent, Dlg::IDC_CODE) {}

// ---- The file dialog ---------------------------------------------------------------------------

CBorrowerLoanCategoryDlg::CBorrowerLoanCategoryDlg(CWnd* pParent, CPermission* pPermission)
    : CCodeFileDlg(IDD, pParent, 1, pPermission)
{
    // A limit category is in use when the system parameters hold a term for it. This is read once,
    // so a term changed while the dialog exists is not noticed; the later loops over the limits go
    // by these flags.
    for (int i = 0; i < kLimitCategories; ++i)
        m_abInUse[i] = !CQorControl::m_sParams.GetSpecTerm(i).IsEmpty();
    MapCommand(IDC_LOANS, BN_CLICKED, &CBorrowerLoanCategoryDlg::OnLoans);
    MapCommand(IDC_CONTRACT, BN_CLICKED, &CBorrowerLoanCategoryDlg::OnContract);
    MapCommand(IDC_DEFLIMITS, BN_CLICKED, &CBorrowerLoanCategoryDlg::OnApplyDefaults);
    MapCommand(IDC_ENABLE_RES, BN_CLICKED, &CBorrowerLoanCategoryDlg::OnEnableReservations);
    // The date edit's notification arrives at the dialog, which hands it back to the control.
    AddCommand(IDC_MASTERDUE, IDC_MASTERDUE, EN_UPDATE, [this](UINT) { m_editMasterDue.OnUpdate(); });
}

CBorrowerLoanCategoryDlg::~CBorrowerLoanCategoryDlg() = default;

// Only ties the member objects to their controls. The values themselves are moved by Redraw and
// Save.
void CBorrowerLoanCategoryDlg::DoDataExchange(CDataExchange* pDX)
{
    CCodeFileDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MASTERDUE, m_editMasterDue);
    DDX_Control(pDX, IDC_FINELIMIT, m_editFineLimit);
    DDX_Control(pDX, IDC_LOANS, m_btnLoans);
    DDX_Control(pDX, IDC_CONTRACT, m_btnContract);
}

// Does the set-up that holds for every record: icons, text lengths and the rows of the limit
// categories. What depends on the current record is left to Redraw.
int CBorrowerLoanCategoryDlg::InitDialog()
{
    if (!CCodeFileDlg::InitDialog())
        return 0;
    m_btnLoans.SetIconName("IDI_BAR_OPEN");
    m_btnContract.SetIconName("IDI_BAR_MONEY");
    // The widths come from the table, so an edit takes no more characters than its field holds: a
    // field 30 wide gives an edit that stops at 30.
    const std::pair<int, const char*> aLimits[] = {
        {IDC_CODE, "BORRCAT"}, {IDC_DESC, "DESC"}, {IDC_FINELIMIT, "FINELIMIT"},
        {IDC_MAXRES, "MAXRES"}, {IDC_MAXRESDAYS, "MAXRESDAYS"}};
    for (auto [nID, pszField] : aLimits)
        if (auto* pEdit = GetDlgItemAs<CEdit>(this, nID))
            pEdit->LimitText(m_borrCats.GetFieldLength(pszField));
    // The rows of the limit categories in use stand one under another in
    // their own order; the hidden ones take no room, and the group box and
    // the dialog close up with them.
    for (int i = 0; i < kLimitCategories; ++i)
    {
        CWnd* pLabel = GetDlgItem(IDC_LIMIT_LABEL1 + i);
        CWnd* pEdit = GetDlgItem(IDC_LIMIT1 + i);
        // A row in use shows the library's own term in place of "Limit category 1" and so on; the
        // others keep the template's text, which nobody sees because the row is hidden.
        if (m_abInUse[i])
            SetDlgItemText(IDC_LIMIT_LABEL1 + i, CQorControl::m_sParams.GetSpecTerm(i));
        pLabel->ShowWindow(m_abInUse[i] ? SW_SHOW : SW_HIDE);
        pEdit->ShowWindow(m_abInUse[i] ? SW_SHOW : SW_HIDE);
    }
    return 1;
}

int CBorrowerLoanCategoryDlg::OpenFiles()
{
    // The chain stops at the first table that cannot be opened and the result is then 0.
    const int nResult = m_calendar.MustUse() && m_borrCats.MustUse() && m_types.MustUse() && m_dueDates.MustUse() &&
                        m_fineSchedules.MustUse();
    SetIndex(0, &m_borrCats);
    return nResult;
}

CWnd* CBorrowerLoanCategoryDlg::CreateFindDlg()
{
    return CreateCodeFindDlg(IDD_FIND, &m_borrCats, "BORRCAT_DESC");
}

// Moves the current record into the controls; Save is its counterpart, and a field added to one
// needs its line in the other.
void CBorrowerLoanCategoryDlg::Redraw()
{
    // In this state there is no record to read, so it must return before the first field is
    // fetched.
    if (GetState() == StateEmpty)
    {
        ShowNoRecords();
        return;
    }
    SetDlgItemText(IDC_CODE, m_borrCats.GetString("BORRCAT"));
    SetDlgItemText(IDC_DESC, m_borrCats.GetString("DESC"));
    m_editMasterDue.SetWindowText(m_borrCats.GetDate("MASTERDUE"));
    m_editFineLimit.SetAmount(m_borrCats.GetDouble("FINELIMIT"));
    // The field says the opposite of the check box: DISABLED true shows "Enable reservations"
    // unchecked. Save turns it round again.
    CheckDlgButton(IDC_ENABLE_RES, m_borrCats.GetBool("DISABLED") ? 0 : 1);
    CheckDlgButton(IDC_DEFLIMITS, m_borrCats.GetBool("DEFLIMITS") ? 1 : 0);
    // Kept in variables because each number is used twice, for the edit and for showing or hiding
    // its hint.
    const long nMaxResDays = m_borrCats.GetLong("MAXRESDAYS");
    const long nMaxRes = m_borrCats.GetLong("MAXRES");
    SetDlgItemText(IDC_MAXRESDAYS, CText().FromLong(nMaxResDays));
    SetDlgItemText(IDC_MAXRES, CText().FromLong(nMaxRes));
    for (int i = 0; i < kLimitCategories; ++i)
        if (m_abInUse[i])
            SetDlgItemText(IDC_LIMIT1 + i, CText().FromLong(m_borrCats.GetLong(LimitField(i))));
    // The system's own setting stands in for a 0.
    SetDlgItemText(IDC_MAXRESDAYS_HINT, Bracketed(CQorControl::m_sParams.GetReservationExpiryDays()));
    // With 0 in the record and 14 in the system the edit shows 0 and the hint "(14)" beside it;
    // with 7 in the record the hint is hidden.
    GetDlgItem(IDC_MAXRESDAYS_HINT)->ShowWindow(nMaxResDays == 0 ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_MAXRES_HINT, Bracketed(CQorControl::m_sParams.GetReservationLimit()));
    GetDlgItem(IDC_MAXRES_HINT)->ShowWindow(nMaxRes == 0 ? SW_SHOW : SW_HIDE);
}

// Refuses nothing; it is there for the move of the focus, which has to happen before Save reads
// the date edit.
int CBorrowerLoanCategoryDlg::ValidRecord()
{
    // The date edit finishes its text when the focus leaves it.
    GotoDlgCtrl(GetDlgItem(IDC_FM_EDITSAVE));
    return 1;
}

// Writes the controls back to the current record inside a log scope: the log is opened before the
// first Replace and closed after ReplaceRecord, so it spans the whole change.
void CBorrowerLoanCategoryDlg::Save()
{
    CLogFileScope log(m_borrCats, m_borrCats.GetString("BORRCAT"));
    // Without an open log nothing is written; the return comes before the first field is replaced.
    if (!log.IsOpen())
        return;
    CDate masterDue;
    // A text that cannot be read as a date is stored as an empty date, whatever the failed call
    // left in the variable.
    if (!m_editMasterDue.GetWindowText(masterDue))
        masterDue.Clear();
    m_borrCats.Replace("DESC", GetDlgItemText(IDC_DESC));
    m_borrCats.Replace("MASTERDUE", masterDue);
    m_borrCats.Replace("FINELIMIT", m_editFineLimit.GetAmount());
    m_borrCats.Replace("DEFLIMITS", IsDlgButtonChecked(IDC_DEFLIMITS) == 1);
    // A 0 here and in MAXRES is a real choice: it stands for the system's own setting, as the
    // hints show.
    m_borrCats.Replace("MAXRESDAYS", GetDlgItemText(IDC_MAXRESDAYS).AllTrim().AsLong());
    m_borrCats.Replace("MAXRES", GetDlgItemText(IDC_MAXRES).AllTrim().AsLong());
    // Turned round as in Redraw: a checked box is stored as DISABLED false.
    m_borrCats.Replace("DISABLED", IsDlgButtonChecked(IDC_ENABLE_RES) != 1);
    // Fields of categories not in use are left alone, since their hidden edits are never filled by
    // Redraw. Writing them would replace the stored limits with whatever those edits hold.
    for (int i = 0; i < kLimitCategories; ++i)
        if (m_abInUse[i])
            m_borrCats.Replace(LimitField(i), GetDlgItemText(IDC_LIMIT1 + i).AllTrim().AsLong());
    m_borrCats.ReplaceRecord();
    log.Close();
}

// The base class sets its own controls first, then the two groups of this dialog follow. The rule
// buttons work only while browsing and the fields only while editing; in any other state, such as
// an empty file, both are off.
void CBorrowerLoanCategoryDlg::SetControls(int nState)
{
    CCodeFileDlg::SetControls(nState);
    EnableButtons(nState == StateBrowse);
    EnableFields(nState == StateEdit);
}

void CBorrowerLoanCategoryDlg::EnableButtons(bool bEnable)
{
    m_btnLoans.EnableWindow(bEnable);
    m_btnContract.EnableWindow(bEnable);
}

// Edits are made read-only and not disabled, so their text can still be selected and copied. Check
// boxes have no such state and are disabled instead.
void CBorrowerLoanCategoryDlg::EnableFields(bool bEditing)
{
    // Each id in this list must belong to an edit control, since the result of the cast is used
    // directly.
    for (int nID : {IDC_DESC, IDC_MASTERDUE, IDC_FINELIMIT})
        GetDlgItemAs<CEdit>(this, nID)->SetReadOnly(!bEditing);
    GetDlgItem(IDC_DEFLIMITS)->EnableWindow(bEditing);
    GetDlgItem(IDC_ENABLE_RES)->EnableWindow(bEditing);
    // Two conditions must hold. While editing with "Enable reservations" unchecked, the two
    // numbers stay read-only; once it is checked, OnEnableReservations opens them without a change
    // of state.
    EnableReservationEdits(bEditing && IsDlgButtonChecked(IDC_ENABLE_RES) == 1);
    EnableLimitEdits(bEditing && IsDlgButtonChecked(IDC_DEFLIMITS) == 1);
}

// Only the right to type changes. The numbers stay in the edits, and Save writes them even while
// they are read-only.
void CBorrowerLoanCategoryDlg::EnableReservationEdits(bool bEditable)
{
    for (int nID : {IDC_MAXRESDAYS, IDC_MAXRES})
        GetDlgItemAs<CEdit>(this, nID)->SetReadOnly(!bEditable);
}

void CBorrowerLoanCategoryDlg::EnableLimitEdits(bool bEditable)
{
    // Hidden rows are skipped; they cannot be typed in.
    for (int i = 0; i < kLimitCategories; ++i)
        if (m_abInUse[i])
            GetDlgItemAs<CEdit>(this, IDC_LIMIT1 + i)->SetReadOnly(!bEditable);
}

// Follows the check box at once while editing. It needs no test of the state, because EnableFields
// disables the box outside editing and so no click arrives.
void CBorrowerLoanCategoryDlg::OnApplyDefaults()
{
    EnableLimitEdits(IsDlgButtonChecked(IDC_DEFLIMITS) == 1);
}

void CBorrowerLoanCategoryDlg::OnEnableReservations()
{
    EnableReservationEdits(IsDlgButtonChecked(IDC_ENABLE_RES) == 1);
}

// Asks for a code, adds a record for it and prepares the dialog for typing the rest. Each 0 is
// returned before any control is changed.
int CBorrowerLoanCategoryDlg::PreAdd()
{
    CAddBorrowerLoanCategoryDlg add(this);
    // Both answers are asked for, so a dialog that closed without accepting a code adds nothing.
    if (add.DoModal() != IDOK || !add.IsAccepted())
        return 0;
    // Cut to the width of the field, so that the code passed on for the new record is one the
    // field can hold.
    const CText strCode = add.GetCode().Left(m_borrCats.GetFieldLength("BORRCAT"));
    if (!AddCodeRecord(m_borrCats, "BORRCAT", strCode))
        return 0;
    EnableReservationEdits(true);
    // The code edit is read-only in this dialog, so the description is the first field to fill in.
    GotoDlgCtrl(GetDlgItem(IDC_DESC));
    return 1;
}

// The question comes first; a refusal returns 0 and the record is not touched.
int CBorrowerLoanCategoryDlg::PreDelete()
{
    if (!AskDelete())
        return 0;
    return DeleteCodeRecord(m_borrCats, "BORRCAT");
}

void CBorrowerLoanCategoryDlg::OnLoans()
{
    OpenRules(IDC_LOANS);
}

void CBorrowerLoanCategoryDlg::OnContract()
{
    OpenRules(IDC_CONTRACT);
}

// Opens one of the two rule dialogs for the current category and holds the category's record lock
// until that dialog is closed.
void CBorrowerLoanCategoryDlg::OpenRules(int nWhich)
{
    // The state is tested before the find dialog is locked, so this return leaves nothing to
    // unlock. After the lock there is no early return, and UnlockFindDlg is reached whether or not
    // a rule dialog was opened.
    if (GetState() != StateBrowse)
        return;
    LockFindDlg();
    {
        // The inner braces end the life of the lock before the find dialog is unlocked again.
        CRecordLock lock(m_borrCats);
        // The deletion test comes after the lock, because another station may have deleted the
        // record while it was on the screen. If either test fails no rule dialog opens.
        if (lock.IsLocked() && !m_borrCats.IsDeleted())
        {
            // Taken while the record is locked and handed to the rule dialog, which is thereby
            // tied to this one category.
            const CText strCode = m_borrCats.GetString("BORRCAT");
            // Any value other than IDC_LOANS opens the contract fee rules; a third kind of rule
            // would need its own branch.
            if (nWhich == IDC_LOANS)
            {
                CLoanRuleDlg rules(this, strCode, GetPermission());
                // DoModal returns only when the user closes the rules, so the lock lasts for the
                // whole of that work.
                rules.DoModal();
            }
            else
            {
                CContractFeeRuleDlg rules(this, strCode, GetPermission());
                rules.DoModal();
            }
        }
    }
    UnlockFindDlg();
}
