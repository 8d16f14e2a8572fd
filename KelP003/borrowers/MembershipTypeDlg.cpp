// The membership type file; see MembershipTypeDlg.h.
#include "borrowers/MembershipTypeDlg.h"

#include "borrowers/AddMembershipTypeDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Date.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LMemtype.h"
#include "win/User.h"

#include <cstdlib>
#include <iterator>

namespace
{
constexpr unsigned IDS_DAY = 17907;
constexpr unsigned IDS_WEEK = 17908;
constexpr unsigned IDS_MONTH = 17909;
constexpr unsigned IDS_YEAR = 17910;
constexpr unsigned IDS_MEMBERSHIP_TYPE_ADD = 17912; // "Add"
constexpr unsigned IDS_CODE_EXISTS = 17913;    // "Unable to add.  Code already exists."
constexpr unsigned IDS_NO_RECORDS = 17914;     // "There are no records available"
constexpr unsigned IDS_EMPTY_FILE = 17915;     // "Empty file"
constexpr unsigned IDS_ARE_YOU_SURE = 15125;   // "Are you sure?"
constexpr unsigned IDS_MEMBERSHIP_TYPE_DELETE = 15126; // "Delete"
constexpr int kListLines = 5;
constexpr int kListSetting = 1000;
const int s_anTabStopsMembershipType[] = {25};
constexpr int IDC_LIST = 2013;


const DLGITEM s_itemsMembershipType[] = {
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find", .pszTip = "Type a code to find"},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Find", .pszTip = "Find", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = CMembershipTypeDlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code", .pszTip = "The membership type code",
     .dwStyle = ES_READONLY | ES_UPPERCASE},
    {.nID = CMembershipTypeDlg::IDC_DESC, .nKind = DLG_EDIT, .pszText = "Description",
     .pszTip = "The membership type's description"},
    {.nID = CMembershipTypeDlg::IDC_PERIOD, .nKind = DLG_EDIT, .pszText = "Membership length",
     .pszTip = "Length of membership",
     .dwStyle = ES_NUMBER},
    {.nID = CMembershipTypeDlg::IDC_UNIT, .nKind = DLG_COMBO, .pszText = "Unit of length",
     .pszTip = "The unit of time of the membership length", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CMembershipTypeDlg::IDC_EXPIRY, .nKind = DLG_DATEEDIT, .pszText = "Default expiry",
     .pszTip = "Default expiry date; when set it overrides the membership length"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a membership type"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the membership type"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit the membership type:Save the membership type"},
    {.nID = CMembershipTypeDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_regMembershipType(IDD_MEMBERSHIP_TYPE, "Membership type: File: Circulation: Kel",
                                          s_itemsMembershipType);

const DLGITEM s_listItems[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Code\tDescription"},
    {.nID = IDC_LIST, .nKind = DLG_LISTBOX, .pszTip = "The membership type list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    // The list scrolls itself; this bar is kept for the id alone.
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_listReg(IDD_MEMBERSHIP_TYPE_LIST, "Membership types", s_listItems);

} // namespace

CMembershipTypeDlg::CMembershipTypeDlg(CWnd* pParent, CPermission* pPermission)
    : CFileMainDlg(IDD_MEMBERSHIP_TYPE, pParent, 1, pPermission), m_pMemtype(std::make_unique<CLMemtype>())
{
    // Windows sends an edit's EN_UPDATE to its parent, so the dialog has to pass it on to the date
    // edit.
    MapCommand(IDC_EXPIRY, EN_UPDATE, &CMembershipTypeDlg::OnUpdateExpiry);
}

CMembershipTypeDlg::~CMembershipTypeDlg() = default;

void CMembershipTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPIRY, m_editExpiry);
    DDX_Control(pDX, IDC_UNIT, m_cmbUnit);
}

int CMembershipTypeDlg::OpenFiles()
{
    const int nOpened = m_pMemtype->MustUse(1, 1);
    // The base gets the same view that this class reads and writes, so moving to another record
    // there also moves what Redraw, Save and PreDelete work on.
    SetIndex(0, m_pMemtype.get());
    return nOpened;
}

CWnd* CMembershipTypeDlg::CreateFindDlg()
{
    // The find window is made with new and not freed here; the pointer goes to the caller. It is
    // given the dialog's own view of the table.
    auto* pFind = new CFindDlg(IDD_MEMBERSHIP_TYPE_LIST, this, 0, nullptr);
    pFind->SetIndex(0, m_pMemtype.get());
    pFind->SetField("CODE");
    pFind->AddField("DESC");
    pFind->SetNumLines(kListLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStopsMembershipType)), s_anTabStopsMembershipType);
    pFind->SetSetting(kListSetting);
    pFind->SetSetting2(m_pMemtype->GetFieldLength("CODE"));
    pFind->Create(this);
    return pFind;
}

int CMembershipTypeDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // Typing stops at the width of each table field, so an entry is not longer than its field can
    // hold.
    GetDlgItemAs<CEdit>(this, IDC_CODE)->LimitText(m_pMemtype->GetFieldLength("CODE"));
    GetDlgItemAs<CEdit>(this, IDC_DESC)->LimitText(m_pMemtype->GetFieldLength("DESC"));
    GetDlgItemAs<CEdit>(this, IDC_PERIOD)->LimitText(m_pMemtype->GetFieldLength("PERIOD"));
    return 1;
}

void CMembershipTypeDlg::PostInitDialog()
{
    m_cmbUnit.ResetContent();
    m_vecUnitLetters.clear();
    const struct
    {
        unsigned nText;
        const char* pszLetter;
    } aUnits[] = {{IDS_DAY, "D"}, {IDS_WEEK, "W"}, {IDS_MONTH, "M"}, {IDS_YEAR, "Y"}};
    // The text and its letter are added in step, so a combo index is also an index into
    // m_vecUnitLetters: item 2 is the month and letter 2 is "M". The combo must therefore stay
    // unsorted.
    for (const auto& unit : aUnits)
    {
        m_cmbUnit.AddString(CText(unit.nText, true).c_str());
        m_vecUnitLetters.emplace_back(unit.pszLetter);
    }
    CFileMainDlg::PostInitDialog();
    // The first record was drawn before the units were there.
    if (GetState() != StateEmpty)
        Redraw();
}

// With nothing selected the combo gives -1 and the result is empty. Save can meet this when a
// default expiry is set, since ValidRecord then asks for no unit.
CText CMembershipTypeDlg::SelectedUnit() const
{
    const int nSel = m_cmbUnit.GetCurSel();
    return nSel >= 0 && nSel < static_cast<int>(m_vecUnitLetters.size()) ? m_vecUnitLetters[nSel] : CText();
}

void CMembershipTypeDlg::Redraw()
{
    CNoCloseScope noClose(*this);
    if (GetState() == StateEmpty || m_pMemtype->RecNo() <= 0)
    {
        // The fields are emptied before the message appears, so that no values of an earlier
        // record stand behind it.
        for (int nID : {IDC_CODE, IDC_DESC, IDC_PERIOD})
            SetDlgItemText(nID, "");
        m_cmbUnit.SetCurSel(-1);
        m_editExpiry.SetWindowText("");
        MessageBoxA(CText(IDS_NO_RECORDS, true).c_str(), CText(IDS_EMPTY_FILE, true).c_str(),
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    SetDlgItemText(IDC_CODE, m_pMemtype->GetString("CODE").AllTrim().c_str());
    SetDlgItemText(IDC_DESC, m_pMemtype->GetString("DESC").AllTrim().c_str());
    SetDlgItemText(IDC_PERIOD, std::to_string(m_pMemtype->GetLong("PERIOD")).c_str());
    m_editExpiry.SetWindowText(m_pMemtype->GetDate("EXPIRY"));
    const CText strUnit = m_pMemtype->GetString("UNIT", 0);
    // Only the first character is compared, so "W" selects item 1. An empty or unknown unit leaves
    // -1, which shows no selection, and so does a call made before PostInitDialog has filled the
    // letters.
    int nUnit = -1;
    for (size_t i = 0; i < m_vecUnitLetters.size(); ++i)
        if (!strUnit.IsEmpty() && m_vecUnitLetters[i].c_str()[0] == strUnit.c_str()[0])
            nUnit = static_cast<int>(i);
    m_cmbUnit.SetCurSel(nUnit);
}

// Refuses with 0 after a beep and puts the focus on the first field at fault. The description is
// needed in every case; length and unit only when there is no default expiry date.
int CMembershipTypeDlg::ValidRecord()
{
    if (CText(GetDlgItemText(IDC_DESC)).AllTrim().IsEmpty())
    {
        MessageBeep(MB_ICONHAND);
        GetDlgItem(IDC_DESC)->SetFocus();
        return 0;
    }
    CDate expiry;
    m_editExpiry.GetWindowText(expiry);
    if (expiry.IsEmpty())
    {
        // atol gives 0 for an empty text, so a missing length is refused in the same way as a
        // length of 0.
        if (std::atol(GetDlgItemText(IDC_PERIOD).c_str()) <= 0)
        {
            MessageBeep(MB_ICONHAND);
            auto* pPeriod = GetDlgItemAs<CEdit>(this, IDC_PERIOD);
            pPeriod->SetFocus();
            // Selects the whole text, so that the next key typed replaces it.
            pPeriod->SetSel(0, -1);
            return 0;
        }
        if (m_cmbUnit.GetCurSel() < 0)
        {
            MessageBeep(MB_ICONHAND);
            m_cmbUnit.SetFocus();
            return 0;
        }
    }
    return 1;
}

// Writes the fields as they stand and checks nothing itself; ValidRecord holds the rules. An empty
// length is stored as 0 and a missing unit as an empty text.
void CMembershipTypeDlg::Save()
{
    CWaitScope wait(*this);
    // The log is opened before the first change and closed only after ReplaceRecord, so the whole
    // write falls within it.
    CLogFileScope log(*m_pMemtype, GetDlgItemText(IDC_CODE).c_str());
    if (!log.IsOpen())
        return;
    CDate expiry;
    m_editExpiry.GetWindowText(expiry);
    m_pMemtype->Replace("CODE", GetDlgItemText(IDC_CODE));
    m_pMemtype->Replace("DESC", GetDlgItemText(IDC_DESC));
    m_pMemtype->Replace("PERIOD", std::atol(GetDlgItemText(IDC_PERIOD).c_str()));
    m_pMemtype->Replace("UNIT", SelectedUnit());
    m_pMemtype->Replace("EXPIRY", expiry);
    m_pMemtype->ReplaceRecord();
    log.Close();
}

// Returns 1 when the new record is ready to be edited and 0 when nothing was added, be it by
// cancelling, a lock not obtained, a code in use or a failed append.
int CMembershipTypeDlg::PreAdd()
{
    CAddMembershipTypeDlg dlg(this, GetPermission());
    if (dlg.DoModal() != IDOK || !dlg.HasCode())
        return 0;
    CWaitScope wait(*this);
    // The lock is held from the search to the append. Without it, another user could add the same
    // code after the search had found it free.
    CHeldLogicalLock lock(*m_pMemtype);
    if (!lock.IsHeld())
        return 0;
    // Keys are compared at full field width, so the code is padded first: in a field of four
    // characters "AB" becomes "AB" and two spaces.
    const CText strCode = dlg.GetCode().Pad(m_pMemtype->GetFieldLength("CODE"));
    if (m_pMemtype->Seek(m_pMemtype->Key(strCode.c_str())))
    {
        // Released before the message, so that others do not wait for as long as the box stays
        // open.
        lock.Release();
        MessageBoxA(CText(IDS_CODE_EXISTS, true).c_str(), CText(IDS_MEMBERSHIP_TYPE_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        // The search has moved the view to the existing record, so the dialog and the find list
        // are brought to it as well.
        Redraw();
        PositionFindDlg(0);
        return 0;
    }
    // The record is appended with its code alone; the other fields are written by the Save that
    // ends the edit.
    const bool bAdded = AppendLogged(*m_pMemtype, strCode.c_str(), [&] { m_pMemtype->Replace("CODE", strCode); });
    lock.Release();
    if (!bAdded)
        return 0;
    // Stand on the new record for the edit that follows.
    m_pMemtype->Seek(m_pMemtype->Key(strCode.c_str()));
    GetDlgItem(IDC_DESC)->SetFocus();
    return 1;
}

// Returns 1 only when the record was deleted. The question comes before the lock, so that an
// unanswered box does not keep the record from others.
int CMembershipTypeDlg::PreDelete()
{
    if (MessageBoxA(CText(IDS_ARE_YOU_SURE, true).c_str(), CText(IDS_MEMBERSHIP_TYPE_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    // Stays locked until the method returns, which is after the log has been closed.
    const CRecordLock lock(*m_pMemtype);
    if (!lock.IsLocked())
        return 0;
    CLogFileScope log(*m_pMemtype, m_pMemtype->GetString("CODE").AllTrim().c_str());
    if (!log.IsOpen())
        return 0;
    m_pMemtype->Delete();
    log.Close();
    return 1;
}

void CMembershipTypeDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    if (nState == StateEdit)
    {
        EnableFields(true);
        GetDlgItem(IDC_DESC)->SetFocus();
    }
    else
        EnableFields(false);
}

// The edits become read-only, while the combo is disabled because a drop-down list has no
// read-only state. The code stays read-only even in an edit: it is the key, and only PreAdd checks
// it for duplicates.
void CMembershipTypeDlg::EnableFields(bool bEditing)
{
    GetDlgItemAs<CEdit>(this, IDC_DESC)->SetReadOnly(!bEditing);
    GetDlgItemAs<CEdit>(this, IDC_PERIOD)->SetReadOnly(!bEditing);
    m_cmbUnit.EnableWindow(bEditing);
    m_editExpiry.EnableWindow(bEditing);
    GetDlgItemAs<CEdit>(this, IDC_CODE)->SetReadOnly(TRUE);
}
