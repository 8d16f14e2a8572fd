// The overdue messages file and its add dialog; see OverdueMessageDlg.h.
#include "circfiles/OverdueMessageDlg.h"

#include "circfiles/GlobalChangeTexts.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/RecordLock.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace
{

using D = COverdueMessageDlg;

constexpr int kFindLinesOverdueMessage = 5;
// The single tab stop is in dialog units and parts the days from the message in the find list. A
// list box takes tab stops when its style has LBS_USETABSTOPS, which template 16903 sets.
constexpr int s_anFindTabsOverdueMessage[] = {28};
// Three characters cap the days at 999. The template and InitDialog both apply this limit.
constexpr int kDaysChars = 3;

// The Edit button also saves, so its tip holds two texts parted by a colon.
const DLGITEM s_aItems16901[] = {
    {.nID = D::IDC_DAYS, .nKind = DLG_EDIT, .pszText = "Days\nThe number of days after which the message is to be used",
     .dwStyle = ES_READONLY},
    {.nID = D::IDC_MESSAGE, .nKind = DLG_EDIT, .pszText = "Message\nThe message for loans overdue this long"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe days to find"},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the message"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a message"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit the message:Save the message"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the message"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
};
const CDlgTemplateReg s_reg16901(D::IDD, "Overdue Messages: Circulation: Kel", s_aItems16901);

const DLGITEM s_aItems16903[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Days\tMessage"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
};
const CDlgTemplateReg s_reg16903(D::IDD_FIND, "Overdue Messages: Circulation: Kel", s_aItems16903);

const DLGITEM s_aItems16902[] = {
    {.nID = CAddOverdueMessageDlg::IDC_DAYS, .nKind = DLG_EDIT,
     .pszText = "Days\nThe number of days after which the message is to be used", .nLimit = kDaysChars},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg16902(CAddOverdueMessageDlg::IDD, "Add: Overdue Messages: Circulation: Kel",
                                 s_aItems16902);

CText Text(unsigned nID)
{
    return CText(nID, true);
}

// Plain decimal without padding, so 7 gives "7". The same text fills the days box, names the
// record in the log and makes the key for the duplicate check, so a change of form here reaches
// all three.
CText DaysText(long nDays)
{
    return CText(std::to_string(nDays).c_str());
}

} // namespace

// ---- The add dialog ------------------------------------------------------------------

CAddOverdueMessageDlg::CAddOverdueMessageDlg(CWnd* pParent) : CQorDlg(IDD, pParent) {}

int CAddOverdueMessageDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    GetDlgItemAs<CEdit>(this, IDC_DAYS)->LimitText(kDaysChars);
    // Starts at 1, the smallest number OnOK accepts.
    SetDlgItemInt(IDC_DAYS, 1);
    GotoDlgCtrl(GetDlgItem(IDC_DAYS));
    return 1;
}

// A refused number returns without EndDialog, so the operator can correct it in place.
void CAddOverdueMessageDlg::OnOK()
{
    // atoi stops at the first character that is not a digit and gives 0 when there is no number:
    // "14" gives 14, "12a" gives 12, while a blank box or "abc" gives 0 and is refused like "-5".
    const int nDays = std::atoi(GetDlgItemText(IDC_DAYS).c_str());
    if (nDays <= 0)
    {
        MessageBoxA(Text(IDS_OVD_UNABLE) + ".\r\n" + Text(IDS_OVD_DAYS_ZERO) + ".", Text(IDS_OVD_ADD),
                    MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_DAYS));
        return;
    }
    // Stored before the dialog ends, because PreAdd reads it through GetDays once DoModal has
    // returned. After Cancel it is still 0.
    m_nDays = nDays;
    EndDialog(IDOK);
}

// ---- The file dialog ----------------------------------------------------------------

COverdueMessageDlg::COverdueMessageDlg(CWnd* pParent, CPermission* pPermission)
    : CFileMainDlg(IDD, pParent, 1, pPermission)
{
}

COverdueMessageDlg::~COverdueMessageDlg() = default;

void COverdueMessageDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DAYS, m_cDays);
    DDX_Control(pDX, IDC_MESSAGE, m_cMessage);
}

int COverdueMessageDlg::OpenFiles()
{
    const int nResult = m_messages.MustUse(1, 1);
    SetIndex(0, &m_messages);
    return nResult;
}

// The table, field, line count and tab stops are all set before Create makes the window. The
// dialog is allocated here and handed to the caller; nothing in this class deletes it.
CWnd* COverdueMessageDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_FIND, this, 0, nullptr);
    pFind->SetIndex(0, &m_messages);
    pFind->SetField("DAYS_MESSAGE");
    pFind->SetNumLines(kFindLinesOverdueMessage);
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabsOverdueMessage)), s_anFindTabsOverdueMessage);
    pFind->Create(this);
    return pFind;
}

int COverdueMessageDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // The limit comes from the table's own field, so it follows a change in the width of MESSAGE.
    m_cMessage.LimitText(m_messages.GetFieldLength("MESSAGE"));
    return 1;
}

// In the empty state nothing is read from the table: the boxes get fixed values and the operator
// is told. Otherwise both boxes are filled from the current record.
void COverdueMessageDlg::Redraw()
{
    if (GetState() == StateEmpty)
    {
        m_cDays.SetWindowText("1");
        m_cMessage.SetWindowText("");
        MessageBoxA(Text(IDS_OVD_EMPTY), Text(IDS_OVD_EMPTY_CAPTION), MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_cDays.SetWindowText(DaysText(m_messages.GetLong("DAYS")).c_str());
    m_cMessage.SetWindowText(m_messages.GetString("MESSAGE").c_str());
}

void COverdueMessageDlg::Save()
{
    // The log is opened under the record's days before anything is changed, and without it nothing
    // is written.
    CLogFileScope log(m_messages, DaysText(m_messages.GetLong("DAYS")).c_str());
    if (!log.IsOpen())
        return;
    m_messages.Replace("MESSAGE", GetDlgItemText(IDC_MESSAGE));
    m_messages.ReplaceRecord();
    log.Close();
}

void COverdueMessageDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    EnableBrowse(nState == StateBrowse);
    m_cMessage.SetReadOnly(nState != StateEdit);
}

// Asks for the days, refuses a number already on file, then appends a record holding the days
// alone. The result 1 means that a new record is current and its message can be typed; 0 means
// that nothing was added.
int COverdueMessageDlg::PreAdd()
{
    CAddOverdueMessageDlg add(this);
    if (add.DoModal() != IDOK || add.GetDays() <= 0)
        return 0;
    const CText strDays = DaysText(add.GetDays());
    CWaitScope wait(*this);
    // Held from the duplicate check to the end of the append, so that the two belong together. It
    // is taken after the dialog closes, not while the operator is typing.
    CHeldLogicalLock lock(m_messages);
    if (!lock.IsHeld())
        return 0;
    // The Seek below moves the table, so the current record is noted first. Zero or less means
    // there was none to go back to.
    const long nWas = m_messages.RecNo();
    if (m_messages.Seek(m_messages.Key(strDays.c_str()).c_str()))
    {
        // Released before the message box, so the lock is not held while the operator reads. The
        // table stays on the record just found, and Redraw then shows the existing message for
        // those days.
        lock.Release();
        MessageBoxA(Text(IDS_OVD_UNABLE) + "\r\n" + Text(IDS_OVD_EXISTS), Text(IDS_OVD_ADD),
                    MB_OK | MB_ICONEXCLAMATION);
        Redraw();
        PositionFindDlg(0);
        return 0;
    }
    if (nWas > 0)
        (void)m_messages.GoTo(nWas);
    bool bAdded = false;
    {
        // The inner block ends the log scope while the logical lock is still held. bAdded turns
        // true after the record is written, so a log that does not open and a failed append both
        // end in the way back below.
        CLogFileScope log(m_messages, strDays.c_str());
        if (log.IsOpen() && m_messages.AppendBlank())
        {
            // Left locked for the edit that follows.
            (void)m_messages.Lock(1, -1);
            m_messages.Replace("DAYS", static_cast<long>(add.GetDays()));
            m_messages.ReplaceRecord();
            bAdded = true;
        }
    }
    lock.Release();
    if (!bAdded)
    {
        // A failed append may have left the table elsewhere, so the operator is returned to the
        // record shown before.
        if (nWas > 0)
            (void)m_messages.GoTo(nWas);
        return 0;
    }
    m_cMessage.SetFocus();
    return 1;
}

int COverdueMessageDlg::PreDelete()
{
    // Asked before the lock is taken, so the record is not held while the question is open.
    if (MessageBoxA(Text(IDS_OVD_SURE), Text(IDS_OVD_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    CRecordLock lock(m_messages);
    // The deleted mark is tested under the lock, since another desk may have deleted the record
    // while the question was open.
    if (!lock.IsLocked() || m_messages.IsDeleted())
        return 0;
    CLogFileScope log(m_messages, DaysText(m_messages.GetLong("DAYS")).c_str());
    if (!log.IsOpen())
        return 0;
    m_messages.Delete();
    log.Close();
    return 1;
}
