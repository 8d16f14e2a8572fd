// The loan rules of a borrower loan category; see LoanRuleDlg.h.
#include "circfiles/LoanRuleDlg.h"

#include "circfiles/CircFilesTexts.h"
#include "KelDlg/FindDlg.h"
#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/RecordLock.h"
#include "win/User.h"

#include <iterator>

namespace
{

using Dlg = CLoanRuleDlg;

constexpr int kFindLines = 5;
// Tab stops for the find list: CreateFindDlg passes them on, and the list box of template 15506
// has LBS_USETABSTOPS, without which a list box does not expand the tabs in its lines.
constexpr int s_anFindTabs[] = {98, 120, 175};
constexpr const char* kCaption = "Loans: BLC: Circulation: Kel";
// Both the caption of the group box and the pszGroup of the controls that belong to it; one
// constant keeps the two texts equal.
constexpr const char* kPeriod = "Loan period";
constexpr const char* kToday = "Today";

// The length edit accepts digits only and at most two of them, so a typed length lies between 0
// and 99. "(Master)" starts hidden and disabled; CalculateDueDates shows it when the master due
// date replaces the calculated one.
const DLGITEM s_items15505[] = {
    {.nID = Dlg::IDC_RLC, .nKind = DLG_EDIT, .pszText = "Resource loan category", .dwStyle = ES_READONLY},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = kPeriod},
    {.nID = Dlg::IDC_FIXED_LENGTH, .nKind = DLG_RADIO, .pszText = "Fixed length",
     .pszTip = "Loans last a number of days, weeks, months or years", .dwStyle = WS_GROUP, .pszGroup = kPeriod},
    {.nID = Dlg::IDC_FIXED_DATE, .nKind = DLG_RADIO, .pszText = "Fixed due date",
     .pszTip = "Loans are due on one date", .pszGroup = kPeriod},
    {.nID = Dlg::IDC_PART_DAY, .nKind = DLG_RADIO, .pszText = "Part day only",
     .pszTip = "Loans last part of a day", .pszGroup = kPeriod},
    {.nID = Dlg::IDC_LENGTH, .nKind = DLG_EDIT, .pszText = "Length", .dwStyle = ES_NUMBER, .pszGroup = kPeriod,
     .nLimit = 2},
    {.nID = Dlg::IDC_UNIT, .nKind = DLG_COMBO, .pszText = "Unit", .dwStyle = CBS_DROPDOWNLIST, .pszGroup = kPeriod},
    {.nID = Dlg::IDC_DUEDATE, .nKind = DLG_DATEEDIT, .pszText = "Due date", .pszGroup = kPeriod},
    {.nID = Dlg::IDC_FINECODE, .nKind = DLG_COMBO, .pszText = "Fine schedule",
     .dwStyle = CBS_DROPDOWNLIST | CTS_HIDDEN},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = kToday},
    {.nID = Dlg::IDC_CALCULATED, .nKind = DLG_EDIT, .pszText = "Calculated\nThe due date of a loan made today",
     .dwStyle = ES_READONLY, .pszGroup = kToday},
    {.nID = Dlg::IDC_EFFECTIVE, .nKind = DLG_EDIT,
     .pszText = "Effective\nThe due date after the master due date and the calendar", .dwStyle = ES_READONLY,
     .pszGroup = kToday},
    {.nID = Dlg::IDC_MASTER, .nKind = DLG_STATIC, .pszText = "(Master)", .dwStyle = CTS_HIDDEN | WS_DISABLED,
     .pszGroup = kToday},
    {.nID = Dlg::IDC_LOANS_POSSIBLE, .nKind = DLG_CHECK, .pszText = "Loans possible",
     .pszTip = "The rule allows loans today", .dwStyle = WS_DISABLED, .pszGroup = kToday},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe code of the resource loan category to find",
     .dwStyle = ES_UPPERCASE},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the rule"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a loan rule"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit the rule:Save the rule"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the rule"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
// Constructed during static initialisation, so the item table is tied to its template id before a
// dialog is opened.
const CDlgTemplateReg s_reg15505(Dlg::IDD, kCaption, s_items15505);

const DLGITEM s_items15506[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Resource loan category"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg15506(Dlg::IDD_FIND, kCaption, s_items15506);

const DLGITEM s_items15504[] = {
    {.nID = Dlg::IDC_RLC, .nKind = DLG_COMBO, .pszText = "Resource Loan Category", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15504(CAddLoanRuleDlg::IDD, "Add: Loans: BLC: Circulation: Kel", s_items15504);

// The position of an id is its EKind value: GetKind casts the index to EKind and SetKind compares
// it with one. Reordering this array or the enum alone would swap the kinds.
constexpr int s_anKindIds[] = {Dlg::IDC_FIXED_LENGTH, Dlg::IDC_FIXED_DATE, Dlg::IDC_PART_DAY};

} // namespace

// ---- The add dialog ------------------------------------------------------------------------

CAddLoanRuleDlg::CAddLoanRuleDlg(CWnd* pParent)
    : CAddListCodeDlg(IDD, pParent, Dlg::IDC_RLC, IDS_RLC_BLANK)
{
}

// ---- The rule dialog ------------------------------------------------------------------------

CLoanRuleDlg::CLoanRuleDlg(CWnd* pParent, const char* pszBorrCat, CPermission* pPermission)
    : CCodeFileDlg(IDD, pParent, 1, pPermission), m_strBorrCat(pszBorrCat)
{
    // One handler serves the three radio buttons; the clicked id is passed on so that OnKind can
    // tell them apart.
    for (int nID : s_anKindIds)
        AddCommand(nID, nID, BN_CLICKED, [this](UINT nClicked) { OnKind(nClicked); });
    AddCommand(IDC_DUEDATE, IDC_DUEDATE, EN_UPDATE, [this](UINT) { m_editDueDate.OnUpdate(); });
}

CLoanRuleDlg::~CLoanRuleDlg() = default;

void CLoanRuleDlg::DoDataExchange(CDataExchange* pDX)
{
    CCodeFileDlg::DoDataExchange(pDX);
    // Redraw, Save and the enabling methods work through these members, so they must be attached
    // to their controls before any of those run.
    DDX_Control(pDX, IDC_DUEDATE, m_editDueDate);
    DDX_Control(pDX, IDC_UNIT, m_comboUnit);
    DDX_Control(pDX, IDC_FINECODE, m_comboFineCode);
}

// Returns nonzero when all views are open. Each step runs only if the one before succeeded, and a
// key prefix is set before its view is opened, so that the view starts out restricted to the
// category.
int CLoanRuleDlg::OpenFiles()
{
    int nResult = m_types.MustUse();
    if (nResult)
    {
        m_borrCat.SetKeyPrefix(0, m_strBorrCat);
        nResult = m_borrCat.MustUse();
    }
    if (nResult)
    {
        // The master due date is read once here and kept for the dialog's life. Without a category
        // record it stays empty, and CalculateDueDates then applies no master limit.
        if (m_borrCat.GoTop())
            m_masterDue = m_borrCat.GetDate("MASTERDUE");
        m_dueDates.SetKeyPrefix(0, m_strBorrCat);
        nResult = m_dueDates.MustUse() && m_calendar.MustUse() && m_units.MustUse();
    }
    SetIndex(0, &m_dueDates);
    // The lists are filled before the first rule is shown.
    m_comboFineCode.Fill();
    m_comboUnit.Fill();
    return nResult;
}

// The find dialog gets the same restricted m_dueDates view as this dialog, so it lists the rules
// of this category alone. Index, list field, tab stops and line count are set before the window is
// created.
CWnd* CLoanRuleDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_FIND, this, 0, nullptr);
    pFind->SetIndex(0, &m_dueDates);
    pFind->SetListField("LOANTYPE_DESC");
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabs)), s_anFindTabs);
    pFind->SetNumLines(kFindLines);
    pFind->Create(this);
    return pFind;
}

int CLoanRuleDlg::InitDialog()
{
    if (!CCodeFileDlg::InitDialog())
        return 0;
    // Relies on OpenFiles having left m_borrCat on the category's record. A category described as
    // "Staff" gives the title "Staff: Loans: BLC: Circulation: Kel".
    const CText strDesc = m_borrCat.GetString("DESC");
    SetWindowText((strDesc + ": " + GetCaption()).c_str());
    GetDlgItemAs<CEdit>(this, IDC_LENGTH)->LimitText(2);
    GetDlgItem(IDC_LOANS_POSSIBLE)->EnableWindow(FALSE);
    return 1;
}

void CLoanRuleDlg::PostInitDialog()
{
    CCodeFileDlg::PostInitDialog();
}

// Examples for a category that is not part day: length 14 with a due date is a fixed length;
// length 0 with 30 June is a fixed due date; length 0 without a date is part day.
CLoanRuleDlg::EKind CLoanRuleDlg::KindOf(bool bPartDay, long nLength, const CDate& due)
{
    if (bPartDay)
        return KindPartDay;
    if (!due.IsEmpty() && nLength > 0)
        return KindFixedLength;
    if (due.IsEmpty() && nLength == 0)
        return KindPartDay;
    // What is left is a nonzero length without a date, or a date whose length is not positive, so
    // the date alone decides.
    return due.IsEmpty() ? KindFixedLength : KindFixedDate;
}

CLoanRuleDlg::EKind CLoanRuleDlg::GetKind() const
{
    for (int i = 0; i < static_cast<int>(std::size(s_anKindIds)); ++i)
        if (IsDlgButtonChecked(s_anKindIds[i]) == 1)
            return static_cast<EKind>(i);
    // With no button checked the kind falls back to part day, which needs neither a length nor a
    // date.
    return KindPartDay;
}

// Sets all three buttons explicitly, so exactly one is checked afterwards. CheckDlgButton sends no
// BN_CLICKED, so OnKind is not entered again from here.
void CLoanRuleDlg::SetKind(EKind nKind)
{
    for (int i = 0; i < static_cast<int>(std::size(s_anKindIds)); ++i)
        CheckDlgButton(s_anKindIds[i], i == nKind ? 1 : 0);
}

// Shows the current rule, or blank defaults when there is none. The fields are filled first, then
// the kind is set, and the due dates are calculated last because that step reads the controls and
// not the record.
void CLoanRuleDlg::Redraw()
{
    // Kept before m_bPartDay is overwritten: the edits are enabled or disabled below only when the
    // display moves between a part-day category and another one.
    const bool bWasPartDay = m_bPartDay;
    if (GetState() == StateEmpty)
    {
        ShowNoRecords();
        SetKind(KindPartDay);
        SetDlgItemText(IDC_RLC, "");
        SetDlgItemText(IDC_LENGTH, "0");
        m_editDueDate.SetWindowText(CDate());
        m_strFineCode = " ";
        if (!m_comboFineCode.SelectCode(""))
            m_comboFineCode.ClearSelection();
        m_comboUnit.SelectCode("D");
        SetDlgItemText(IDC_CALCULATED, "");
        SetDlgItemText(IDC_EFFECTIVE, "");
        CheckDlgButton(IDC_LOANS_POSSIBLE, 0);
        return;
    }
    m_bPartDay = m_dueDates.GetBool("LType->PARTDAY");
    const long nLength = m_dueDates.GetLong("PERIODDAYS");
    const CDate due = m_dueDates.GetDate("DUEDATE");
    SetDlgItemText(IDC_RLC, m_dueDates.GetString("LType->DESC"));
    SetDlgItemText(IDC_LENGTH, CText().FromLong(nLength));
    m_editDueDate.SetWindowText(due);
    // Save writes this member and not the combo's selection, so it has to be refreshed with each
    // rule shown.
    m_strFineCode = m_dueDates.GetString("FINECODE", 0);
    if (!m_comboFineCode.SelectCode(m_strFineCode.AllTrim()))
        m_comboFineCode.ClearSelection();
    // A blank unit is shown as "D". Save uses the same default, so saving such a rule stores "D"
    // in it.
    const CText strUnit = m_dueDates.GetString("UNIT");
    if (!m_comboUnit.SelectCode(strUnit.IsEmpty() ? CText("D") : strUnit))
        m_comboUnit.ClearSelection();
    if (bWasPartDay && !m_bPartDay)
        for (int nID : {IDC_LENGTH, IDC_DUEDATE})
            GetDlgItem(nID)->EnableWindow(TRUE);
    SetKind(KindOf(m_bPartDay, nLength, due));
    CalculateDueDates();
    if (m_bPartDay && !bWasPartDay)
        for (int nID : {IDC_LENGTH, IDC_DUEDATE, IDC_UNIT})
            GetDlgItem(nID)->EnableWindow(FALSE);
}

// Works from the controls, so it previews unsaved input as well. Example: today 1 March and a
// fixed length of 14 days give 15 March; a master due date of 10 March replaces that; if the
// library is closed on the 10th and open on the 11th, the effective date is 11 March.
void CLoanRuleDlg::CalculateDueDates()
{
    const CDate today = CDate::GetSysDate();
    CDate calculated;
    switch (GetKind())
    {
    case KindFixedLength:
        calculated = CLDueDate::AddPeriod(today, GetDlgItemText(IDC_LENGTH).AllTrim().AsLong(), m_comboUnit.GetCode());
        break;
    case KindFixedDate:
        // A text that does not read as a date counts as no date, which leaves "Calculated" blank.
        if (!m_editDueDate.GetWindowText(calculated))
            calculated.Clear();
        break;
    case KindPartDay:
        calculated = today;
        break;
    }
    SetDlgItemText(IDC_CALCULATED, calculated.IsEmpty() ? CText() : calculated.Export(-2));
    // "Calculated" has already been written and stays blank; only the effective date goes on from
    // today.
    if (calculated.IsEmpty())
        calculated = today;
    // The master due date comes first, then the next day the library opens.
    CDate effective = calculated;
    // The comparison is strict: a loan due on the master due date itself is not marked "(Master)".
    const bool bMaster = !m_masterDue.IsEmpty() && calculated > m_masterDue;
    if (bMaster)
        effective = m_masterDue;
    CWnd* pMaster = GetDlgItem(IDC_MASTER);
    pMaster->EnableWindow(bMaster);
    pMaster->ShowWindow(bMaster ? SW_SHOW : SW_HIDE);
    effective.NextWorkDay(&m_calendar);
    SetDlgItemText(IDC_EFFECTIVE, effective.Export(-2));
    // Fails when a master due date in the past pulls the effective date before today and the
    // calendar does not move it forward again.
    CheckDlgButton(IDC_LOANS_POSSIBLE, effective >= today ? 1 : 0);
}

// Leaves only the chosen kind's value filled in. The enabling and the preview come after that,
// since both depend on the checked button and the preview also reads the edits.
void CLoanRuleDlg::OnKind(UINT nID)
{
    const EKind nKind = nID == IDC_FIXED_LENGTH ? KindFixedLength : nID == IDC_FIXED_DATE ? KindFixedDate : KindPartDay;
    SetKind(nKind);
    // The kind is not stored but derived by KindOf, so a leftover value would change it: a fixed
    // due date saved with length 14 would come back as a fixed length.
    if (nKind != KindFixedLength)
        SetDlgItemText(IDC_LENGTH, "0");
    if (nKind != KindFixedDate)
        m_editDueDate.SetWindowText(CDate());
    EnableByLoanPeriod();
    CalculateDueDates();
    if (nKind == KindFixedLength)
        GotoDlgCtrl(GetDlgItem(IDC_LENGTH));
    else if (nKind == KindFixedDate)
        GotoDlgCtrl(&m_editDueDate);
}

// Sets both the enabled and the read-only state, because EnableFields leaves the edits read-only
// outside editing and enabling alone would not let the user type.
void CLoanRuleDlg::EnableByLoanPeriod()
{
    const EKind nKind = GetKind();
    GetDlgItem(IDC_LENGTH)->EnableWindow(nKind == KindFixedLength);
    GetDlgItemAs<CEdit>(this, IDC_LENGTH)->SetReadOnly(nKind != KindFixedLength);
    m_editDueDate.EnableWindow(nKind == KindFixedDate);
    m_editDueDate.SetReadOnly(nKind != KindFixedDate);
    m_comboUnit.EnableWindow(nKind == KindFixedLength);
}

void CLoanRuleDlg::SetControls(int nState)
{
    CCodeFileDlg::SetControls(nState);
    EnableFields(nState == StateEdit);
}

// A part-day category is lent for part of a day only: its rule's kind, and
// so its length, date and unit, stay as shown.
void CLoanRuleDlg::EnableFields(bool bEditing)
{
    // For a part-day category the buttons stay disabled even while editing. Redraw has checked
    // part day by then, so EnableByLoanPeriod below disables length, date and unit too.
    for (int nID : s_anKindIds)
        GetDlgItem(nID)->EnableWindow(bEditing && !m_bPartDay);
    if (bEditing)
        EnableByLoanPeriod();
    else
    {
        // Outside editing the edits are enabled but read-only, so their text can still be selected
        // and copied. A combo box has no such state and is disabled instead.
        if (!m_bPartDay)
            for (int nID : {IDC_LENGTH, IDC_DUEDATE})
                GetDlgItem(nID)->EnableWindow(TRUE);
        GetDlgItemAs<CEdit>(this, IDC_LENGTH)->SetReadOnly(TRUE);
        m_editDueDate.SetReadOnly(TRUE);
        m_comboUnit.EnableWindow(FALSE);
    }
    m_comboFineCode.EnableWindow(bEditing);
}

int CLoanRuleDlg::ValidRecord()
{
    // Moving the focus to the save button takes it away from the date edit before its text is
    // read.
    GotoDlgCtrl(GetDlgItem(IDC_FM_EDITSAVE));
    CDate due;
    const bool bDate = m_editDueDate.GetWindowText(due) && !due.IsEmpty();
    // A fixed due date must read as a date and not be blank; otherwise the focus returns to the
    // edit and 0 rejects the record.
    if (GetKind() == KindFixedDate && !bDate)
    {
        MessageBeep(MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_editDueDate);
        return 0;
    }
    return 1;
}

// The fields are replaced only if the log scope opened. The preview is recalculated in either
// case.
void CLoanRuleDlg::Save()
{
    CLogFileScope log(m_dueDates, m_strBorrCat + m_dueDates.GetString("LType->DESC"));
    if (log.IsOpen())
    {
        CDate due;
        if (!m_editDueDate.GetWindowText(due))
            due.Clear();
        // All four fields are written whatever the kind; OnKind has already reset the value that
        // does not belong to the kind chosen.
        const CText strUnit = m_comboUnit.GetCode();
        m_dueDates.Replace("PERIODDAYS", GetDlgItemText(IDC_LENGTH).AllTrim().AsLong());
        m_dueDates.Replace("DUEDATE", due);
        m_dueDates.Replace("FINECODE", m_strFineCode);
        m_dueDates.Replace("UNIT", strUnit.IsEmpty() ? CText("D") : strUnit);
        m_dueDates.ReplaceRecord();
    }
    log.Close();
    CalculateDueDates();
}

// Returns 0 when the user cancels or the record cannot be added. The new record gets the category
// code in BORRCAT, which keeps it inside the key prefix of m_dueDates.
int CLoanRuleDlg::PreAdd()
{
    CAddLoanRuleDlg add(this);
    if (add.DoModal() != IDOK || !add.IsAccepted())
        return 0;
    if (!AddCodeRecord(m_dueDates, "LOANTYPE", add.GetCode(), [this] { m_dueDates.Replace("BORRCAT", m_strBorrCat); },
                       m_strBorrCat))
        return 0;
    // The next redraw enables the length and date edits again.
    m_bPartDay = true;
    return 1;
}

void CLoanRuleDlg::PostAdd()
{
    // Applies the enabling rules again for the state the dialog is in after the add.
    SetControls(GetState());
}

int CLoanRuleDlg::PreDelete()
{
    // The user is asked first; a refusal returns 0 before the record is touched.
    if (!AskDelete())
        return 0;
    return DeleteCodeRecord(m_dueDates, "LOANTYPE", m_strBorrCat);
}
