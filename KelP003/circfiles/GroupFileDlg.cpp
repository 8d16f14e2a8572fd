// The scholastic year and roll class files; see GroupFileDlg.h.
#include "circfiles/GroupFileDlg.h"

#include "circfiles/GlobalChangeTexts.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSchyr.h"
#include "win/User.h"

#include <iterator>

namespace
{
constexpr int kFindLinesGroupFile = 5;
constexpr int s_anFindTabs[] = {28};
constexpr int kFindSettingGroupFile = 1000;

// The code edit is read-only because a code is given once, in PreAdd; Save and OnRadio read it
// back from this control, so its text must stay the code as stored.
const DLGITEM s_aItems16402[] = {
    {.nID = CSchYrFileDlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY},
    {.nID = CSchYrFileDlg::IDC_DESC, .nKind = DLG_EDIT, .pszText = "Description\nThe scholastic year's name"},
    {.nID = IDC_GRP_CHANGE_TO, .nKind = DLG_RADIO, .pszText = "Change to", .dwStyle = WS_GROUP,
     .pszGroup = "At the rollover"},
    {.nID = IDC_GRP_NO_CHANGE, .nKind = DLG_RADIO, .pszText = "Do not change", .pszGroup = "At the rollover"},
    {.nID = CSchYrFileDlg::IDC_NEXT, .nKind = DLG_COMBO, .pszText = "Next\nThe year this one becomes",
     .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "At the rollover"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe code to find", .dwStyle = ES_UPPERCASE},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the scholastic year"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a scholastic year"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit the scholastic year:Save the scholastic year"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the scholastic year"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
};
const CDlgTemplateReg s_reg16402(CSchYrFileDlg::IDD, "Scholastic year: File: Circulation: Kel", s_aItems16402);

const DLGITEM s_aItems16403[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Code\tDescription"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
};
const CDlgTemplateReg s_reg16403(CSchYrFileDlg::IDD_FIND, "Scholastic year: File: Circulation: Kel",
                                 s_aItems16403);

// The limit of 2 stands again in CSchYrFileDlg::Layout, from which CGroupAddDlg sets it on the
// edit; a longer code needs both changed.
const DLGITEM s_aItems16404[] = {
    {.nID = CSchYrFileDlg::IDC_ADD_CODE, .nKind = DLG_EDIT, .pszText = "Code\nThe new scholastic year's code",
     .nLimit = 2},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
};
const CDlgTemplateReg s_reg16404(CSchYrFileDlg::IDD_ADD, "Add: Scholastic year: File: Circulation: Kel",
                                 s_aItems16404);

const DLGITEM s_aItems16405[] = {
    {.nID = CRollClassFileDlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY},
    {.nID = CRollClassFileDlg::IDC_DESC, .nKind = DLG_EDIT, .pszText = "Description\nThe roll class's name"},
    {.nID = IDC_GRP_CHANGE_TO, .nKind = DLG_RADIO, .pszText = "Change to", .dwStyle = WS_GROUP,
     .pszGroup = "At the rollover"},
    {.nID = IDC_GRP_NO_CHANGE, .nKind = DLG_RADIO, .pszText = "Do not change", .pszGroup = "At the rollover"},
    {.nID = CRollClassFileDlg::IDC_NEXT, .nKind = DLG_COMBO, .pszText = "Next\nThe roll class this one becomes",
     .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "At the rollover"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe code to find", .dwStyle = ES_UPPERCASE},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the roll class"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a roll class"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit the roll class:Save the roll class"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the roll class"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
};
const CDlgTemplateReg s_reg16405(CRollClassFileDlg::IDD, "Roll class / Department: File: Circulation: Kel",
                                 s_aItems16405);

const DLGITEM s_aItems16406[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Code\tDescription"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
};
const CDlgTemplateReg s_reg16406(CRollClassFileDlg::IDD_FIND, "Roll class / Department: File: Circulation: Kel",
                                 s_aItems16406);

const DLGITEM s_aItems16407[] = {
    {.nID = CRollClassFileDlg::IDC_ADD_CODE, .nKind = DLG_EDIT, .pszText = "Code\nThe new roll class's code",
     .nLimit = 3},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
};
const CDlgTemplateReg s_reg16407(CRollClassFileDlg::IDD_ADD, "Add: Roll class: File: Circulation: Kel",
                                 s_aItems16407);

CText GroupFileText(unsigned nID)
{
    return CText(nID, true);
}

} // namespace

// ---- The add dialog ------------------------------------------------------------------

CGroupAddDlg::CGroupAddDlg(const SGroupFileLayout& layout, CWnd* pParent)
    : CQorDlg(layout.nAdd, pParent), m_layout(layout)
{
}

int CGroupAddDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The layout gives the length, 2 characters for a scholastic year and 3 for a roll class, so
    // one class serves both files.
    if (auto* pEdit = GetDlgItemAs<CEdit>(this, m_layout.nAddEdit))
        pEdit->LimitText(m_layout.nCodeChars);
    GotoDlgCtrl(GetDlgItem(m_layout.nAddEdit));
    return 1;
}

void CGroupAddDlg::OnOK()
{
    const CText strCode = GetDlgItemText(m_layout.nAddEdit);
    // Blanks are stripped for this test only: a code typed as a blank and 7 passes and is kept
    // with its leading blank, while blanks alone are refused and the dialog stays open.
    if (strCode.AllTrim().IsEmpty())
    {
        MessageBoxA(GroupFileText(IDS_GRP_UNABLE) + ".\r\n" + GroupFileText(IDS_GRP_BLANK) + ".",
                    GroupFileText(IDS_GRP_ADD),
                    MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(m_layout.nAddEdit));
        return;
    }
    m_strCode = strCode;
    EndDialog(IDOK);
}

// ---- The file dialog ----------------------------------------------------------------

CGroupFileDlg::CGroupFileDlg(const SGroupFileLayout& layout, CDBViewOuter* pTable, CLookUpCombo* pNext,
                             CWnd* pParent, CPermission* pPermission)
    : CFileMainDlg(layout.nMain, pParent, 1, pPermission), m_layout(layout), m_pTable(pTable), m_pNext(pNext)
{
    MapCommand(IDC_GRP_CHANGE_TO, BN_CLICKED, &CGroupFileDlg::OnRadio);
    MapCommand(IDC_GRP_NO_CHANGE, BN_CLICKED, &CGroupFileDlg::OnRadio);
}

CGroupFileDlg::~CGroupFileDlg() = default;

void CGroupFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, m_layout.nCode, m_cCode);
    DDX_Control(pDX, m_layout.nDesc, m_cDesc);
    DDX_Control(pDX, m_layout.nNext, *m_pNext);
}

int CGroupFileDlg::OpenFiles()
{
    const int nResult = m_pTable->MustUse(1, 1);
    // The base gets the same table object as the find window does in CreateFindDlg, so they share
    // one current record with Redraw, Save and PreDelete.
    SetIndex(0, m_pTable.get());
    return nResult;
}

CWnd* CGroupFileDlg::CreateFindDlg()
{
    // Set up in full before Create, then handed to the caller; nothing here deletes it. The key
    // length follows the width of the CODE field.
    auto* pFind = new CFindDlg(m_layout.nFind, this, 0, nullptr);
    pFind->SetIndex(0, m_pTable.get());
    pFind->SetField("CODE");
    pFind->AddField("DESC");
    pFind->SetNumLines(kFindLinesGroupFile);
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabs)), s_anFindTabs);
    pFind->SetSearchKeyLength(m_pTable->GetFieldLength("CODE"));
    pFind->SetSetting(kFindSettingGroupFile);
    pFind->Create(this);
    return pFind;
}

int CGroupFileDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    m_cDesc.LimitText(m_pTable->GetFieldLength("DESC"));
    // The list is filled before Redraw, which selects the NEXT code in it; in an empty list the
    // selection would fail and the combo be cleared.
    m_pNext->Fill();
    // Redraw answers StateEmpty with a message box, so an empty file is not redrawn here.
    if (GetState() != StateEmpty)
        Redraw();
    return 1;
}

void CGroupFileDlg::Redraw()
{
    if (GetState() == StateEmpty)
    {
        m_cCode.SetWindowText("");
        m_cDesc.SetWindowText("");
        m_pNext->ClearSelection();
        MessageBoxA(GroupFileText(IDS_GRP_EMPTY), GroupFileText(IDS_GRP_EMPTY_CAPTION), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The code as stored, leading blanks included, so that a save writes
    // it back unchanged.
    const CText strCode = m_pTable->GetString("CODE", 0).Trim();
    const CText strNext = m_pTable->GetString("NEXT", 0).Trim();
    m_cCode.SetWindowText(strCode.c_str());
    m_cDesc.SetWindowText(m_pTable->GetString("DESC").c_str());
    SetComboCurrent(m_pTable->RecNo());
    if (!m_pNext->SelectCode(strNext.c_str()))
        m_pNext->ClearSelection();
    // A blank NEXT (a record added and not saved yet) counts as a change.
    const bool bChange = strNext.IsEmpty() || strNext != strCode;
    // NEXT holds the record's own code when the rollover changes nothing; there is no separate
    // flag. Code 07 with NEXT 07 checks the second radio and hides the combo, code 07 with NEXT 08
    // checks the first and shows it.
    CheckRadioButton(IDC_GRP_CHANGE_TO, IDC_GRP_NO_CHANGE, bChange ? IDC_GRP_CHANGE_TO : IDC_GRP_NO_CHANGE);
    m_pNext->ShowWindow(bChange ? SW_SHOW : SW_HIDE);
}

void CGroupFileDlg::OnRadio()
{
    if (IsDlgButtonChecked(IDC_GRP_NO_CHANGE))
    {
        // The hidden combo is put on the record's own code, so going back to the other radio
        // starts from there. Saved like that, NEXT is the own code, which Redraw shows as no
        // change.
        if (!m_pNext->SelectCode(GetDlgItemText(m_layout.nCode).c_str()))
            m_pNext->ClearSelection();
        m_pNext->ShowWindow(SW_HIDE);
    }
    else
        m_pNext->ShowWindow(SW_SHOW);
}

int CGroupFileDlg::ValidRecord()
{
    // Only the description is tested: the code is read-only, and Save replaces an empty choice in
    // the combo by the code itself. 0 reports the record as not valid, with the focus on the edit
    // to fill in.
    if (GetDlgItemText(m_layout.nDesc).AllTrim().IsEmpty())
    {
        MessageBeep(MB_ICONHAND);
        m_cDesc.SetFocus();
        return 0;
    }
    return 1;
}

void CGroupFileDlg::Save()
{
    const CText strCode = GetDlgItemText(m_layout.nCode);
    CLogFileScope log(*m_pTable, strCode.c_str());
    if (!log.IsOpen())
        return;
    const CText strChosen = m_pNext->GetCode();
    // Own code also when nothing is chosen, so that NEXT is not saved blank: code 3A with the
    // change radio checked and an empty combo is written with NEXT 3A, and is shown as no change
    // from then on.
    const bool bOwn = IsDlgButtonChecked(IDC_GRP_NO_CHANGE) || strChosen.IsEmpty();
    m_pTable->Replace("CODE", strCode);
    m_pTable->Replace("DESC", GetDlgItemText(m_layout.nDesc));
    m_pTable->Replace("NEXT", bOwn ? strCode : strChosen);
    m_pTable->ReplaceRecord();
    log.Close();
    // The combo lists what the file now holds.
    m_pNext->Refill();
}

void CGroupFileDlg::EnableEditing(bool bOn)
{
    m_cDesc.SetReadOnly(!bOn);
    GetDlgItem(IDC_GRP_CHANGE_TO)->EnableWindow(bOn);
    GetDlgItem(IDC_GRP_NO_CHANGE)->EnableWindow(bOn);
    m_pNext->EnableWindow(bOn);
}

void CGroupFileDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    // Browsing and editing exclude each other, so that the table is not browsed off a record in
    // edit; in any third state, such as StateEmpty, both are off.
    EnableBrowse(nState == StateBrowse);
    EnableEditing(nState == StateEdit);
    if (nState == StateEdit)
        m_cDesc.SetFocus();
}

// Asks for a code, then appends a record that holds only this code and leaves it locked for the
// edit. Returns 1 when there is a new record, and 0 when the operator cancelled, the code exists,
// or a lock, the log or the append failed.
int CGroupFileDlg::PreAdd()
{
    CGroupAddDlg add(m_layout, this);
    if (add.DoModal() != IDOK)
        return 0;
    const CText strCode = add.GetCode();
    CWaitScope wait(*this);
    // Held from the Seek to the append: otherwise two desks adding the same code could both find
    // it free and both append it. It is taken after the add dialog has closed, so other desks do
    // not wait while the operator types.
    CHeldLogicalLock lock(*m_pTable);
    if (!lock.IsHeld())
        return 0;
    const long nWas = m_pTable->RecNo();
    if (m_pTable->Seek(m_pTable->Key(strCode.c_str()).c_str()))
    {
        // Released first, as the message may stand open for a long time.
        lock.Release();
        MessageBoxA(GroupFileText(IDS_GRP_UNABLE) + "\r\n" + GroupFileText(IDS_GRP_EXISTS), GroupFileText(IDS_GRP_ADD),
                    MB_OK | MB_ICONEXCLAMATION);
        Redraw();
        PositionFindDlg(0);
        return 0;
    }
    if (nWas > 0)
        (void)m_pTable->GoTo(nWas);
    bool bAdded = false;
    {
        CLogFileScope log(*m_pTable, strCode.c_str());
        if (log.IsOpen() && m_pTable->AppendBlank())
        {
            // Left locked for the edit that follows.
            (void)m_pTable->Lock(1, -1);
            // DESC and NEXT stay blank until Save; Redraw takes the blank NEXT for a change still
            // to be chosen.
            m_pTable->Replace("CODE", strCode);
            m_pTable->ReplaceRecord();
            // The combo lists the new code from now on.
            SetComboCurrent(m_pTable->RecNo());
            bAdded = true;
        }
    }
    // From here another desk's Seek can find the new code, so the table's lock can go; the
    // record's own lock stays for the edit.
    lock.Release();
    if (!bAdded)
    {
        // The Seek or a failed append may have moved the table, so it goes back to the record
        // shown before; with nWas 0 there was none.
        if (nWas > 0)
            (void)m_pTable->GoTo(nWas);
        return 0;
    }
    m_cDesc.SetFocus();
    return 1;
}

int CGroupFileDlg::PreDelete()
{
    // Asked before the record is locked, so that no other desk is kept off it while the question
    // is open.
    if (MessageBoxA(GroupFileText(IDS_GRP_SURE), GroupFileText(IDS_GRP_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    CRecordLock lock(*m_pTable);
    // Tested under the lock, because another desk may have deleted the record while the question
    // was open.
    if (!lock.IsLocked() || m_pTable->IsDeleted())
        return 0;
    CLogFileScope log(*m_pTable, m_pTable->GetString("CODE").c_str());
    if (!log.IsOpen())
        return 0;
    m_pTable->Delete();
    log.Close();
    m_pNext->Refill();
    return 1;
}

// ---- The two files ------------------------------------------------------------------

const SGroupFileLayout& CSchYrFileDlg::Layout()
{
    // The values go by position, the fifth being the code length. The static object is built once
    // and outlives the dialogs that use it.
    static const SGroupFileLayout layout{IDD, IDD_FIND, IDD_ADD, IDC_ADD_CODE, 2, IDC_CODE, IDC_DESC, IDC_NEXT};
    return layout;
}

CSchYrFileDlg::CSchYrFileDlg(CWnd* pParent, CPermission* pPermission)
    : CGroupFileDlg(Layout(), new CLSchyr, new CSchYrCombo, pParent, pPermission)
{
}

void CSchYrFileDlg::SetComboCurrent(long nRecNo)
{
    static_cast<CSchYrCombo&>(GetNextCombo()).SetCurrent(nRecNo);
}

const SGroupFileLayout& CRollClassFileDlg::Layout()
{
    static const SGroupFileLayout layout{IDD, IDD_FIND, IDD_ADD, IDC_ADD_CODE, 3, IDC_CODE, IDC_DESC, IDC_NEXT};
    return layout;
}

CRollClassFileDlg::CRollClassFileDlg(CWnd* pParent, CPermission* pPermission)
    : CGroupFileDlg(Layout(), new CLRoll, new CRollClassCombo, pParent, pPermission)
{
}

// The base knows the combo only as a CLookUpCombo, so it reaches SetCurrent through this method;
// the cast is unchecked and relies on the constructor having made a CRollClassCombo.
void CRollClassFileDlg::SetComboCurrent(long nRecNo)
{
    static_cast<CRollClassCombo&>(GetNextCombo()).SetCurrent(nRecNo);
}
