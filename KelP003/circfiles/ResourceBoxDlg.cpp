// The resource box (and binder) dialog; see ResourceBoxDlg.h.
#include "circfiles/ResourceBoxDlg.h"

#include "circfiles/AddResourceBoxDlg.h"
#include "circfiles/FieldLabel.h"
#include "circfiles/ResourceBoxContentsDlg.h"
#include "circfiles/ResourceBoxListView.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLucodes.h"

#include <iterator>
#include <vector>

namespace
{
constexpr unsigned IDS_ARE_YOU_SURE_BOX = 15207;
constexpr unsigned IDS_RESOURCE_BOX_PERIODICALS = 15214;
constexpr unsigned IDS_RESOURCE_BOX_BINDER = 15220;
constexpr unsigned IDS_TIP_FIND_BINDER = 15222;
constexpr unsigned IDS_RESOURCE_BOX_KEL = 15225;
constexpr unsigned IDS_TIP_CONTENT_BINDER = 15226;
constexpr unsigned IDS_ARE_YOU_SURE_BINDER = 15227;
constexpr unsigned IDS_RESOURCE_BOX_TIP_ADD_BINDER = 15231;
constexpr unsigned IDS_TIP_DELETE_BINDER = 15232;
constexpr unsigned IDS_BINDER_LABEL = 15233;
constexpr unsigned IDS_RESOURCE_BOX_ADD = 15240;
constexpr unsigned IDS_RESOURCE_BOX_INVALID_BARCODE = 15242;
constexpr unsigned IDS_DELETE = 15251;

constexpr int IDC_RESOURCE_BOX_LIST = 2013;
constexpr int kListLinesResourceBox = 5;
constexpr int kListSettingResourceBox = 2000;
// The list text is "Barcode\tTitle" and rows of the same shape; this single stop, passed on by
// CreateFindDlg, places the column after the tab.
const int s_anTabStopsResourceBox[] = {60};

// The tip and label texts here are those of box mode; in binder mode InitDialog replaces the four
// tips and the barcode label and hides the physical box pair. The binder note starts hidden and is
// shown or hidden by SetControls.
const DLGITEM s_items15202[] = {
    {.nID = CResourceBoxDlg::IDC_BARCODE_LABEL, .nKind = DLG_STATIC, .pszText = "Resource box barcode"},
    {.nID = CResourceBoxDlg::IDC_BARCODE, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | ES_READONLY},
    {.nID = CResourceBoxDlg::IDC_PHYSICAL_LABEL, .nKind = DLG_STATIC, .pszText = "Physical resource box"},
    {.nID = CResourceBoxDlg::IDC_PHYSICAL, .nKind = DLG_CHECK, .pszText = "", .dwStyle = WS_DISABLED},
    {.nID = CResourceBoxDlg::IDC_BINDER_NOTE, .nKind = DLG_STATIC, .pszText = "This resource box is a binder",
     .dwStyle = CTS_HIDDEN},
    {.nID = CResourceBoxDlg::IDC_TIP_FIND, .nKind = DLG_STATIC,
     .pszText = "{TIP}\nEnter the Barcode of the resource box to be found", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find", .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL},
    {.nID = CResourceBoxDlg::IDC_TIP_ADD, .nKind = DLG_STATIC, .pszText = "{TIP}\nMake an item into a resource box",
     .dwStyle = CTS_HIDDEN},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add"},
    {.nID = CResourceBoxDlg::IDC_TIP_CONTENT, .nKind = DLG_STATIC,
     .pszText = "{TIP}\nMaintain the contents of the resource box", .dwStyle = CTS_HIDDEN},
    {.nID = CResourceBoxDlg::IDC_CONTENT, .nKind = DLG_BUTTON, .pszText = "C&ontent"},
    {.nID = CResourceBoxDlg::IDC_TIP_DELETE, .nKind = DLG_STATIC,
     .pszText = "{TIP}\nThe selected resource box will be emptied and changed back to a normal item",
     .dwStyle = CTS_HIDDEN},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete"},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = CResourceBoxDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg15202(IDD_RESOURCE_BOX, "Resource Box: Circulation: Kel", s_items15202);

// The list's tip holds both wordings, split by a colon. InitDialog cuts it down to the one for the
// mode, so the order of the two halves matters.
const DLGITEM s_items15203[] = {
    {.nID = IDC_RESOURCE_BOX_LIST, .nKind = DLG_LISTBOX, .pszText = "Barcode\tTitle",
     .pszTip = "Resource box list:Binder list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
};
const CDlgTemplateReg s_reg15203(IDD_RESOURCE_BOX_LIST, "Resource box list", s_items15203);

CText ResourceBoxText(unsigned nID) { return CText(nID, true); }

// The part nPart of a two-part tip "first:second".
CText TipPart(const CText& strTip, int nPart)
{
    const std::string str = strTip.c_str();
    // Only the first colon divides the tip: "a:b:c" gives "a" for part 0 and "b:c" for part 1. A
    // tip without a colon comes back whole for either part, so trimming an already trimmed tip
    // leaves it as it is.
    const size_t nColon = str.find(':');
    if (nColon == std::string::npos)
        return strTip;
    return CText(nPart == 0 ? str.substr(0, nColon) : str.substr(nColon + 1));
}
} // namespace

// Creates the tables and views but opens none of them; that is left to OpenFiles, which can report
// failure.
CResourceBoxDlg::CResourceBoxDlg(CWnd* pParent, CPermission* pPermission, bool bBinder)
    : CFileMainDlg(IDD_RESOURCE_BOX, pParent, 1, pPermission), m_bBinder(bBinder),
      m_pGroups(std::make_unique<CLGroupl>()), m_pCopies(std::make_unique<CLBaritem>()),
      m_pTitles(std::make_unique<CLBibres>()), m_pOverflow(std::make_unique<CLOverFlw>()),
      m_pGMD(std::make_unique<CLGMD>()), m_pCodes(std::make_unique<CLLucodes>()),
      m_pOwning(std::make_unique<CGrOwning>()), m_pBoxList(std::make_unique<CResourceBoxListView>()),
      m_pCopy(std::make_unique<CCopyBarcode>())
{
    // The filter is set before OpenFiles moves the list to its first row, so that row is already
    // chosen under the right mode.
    m_pBoxList->SetBinderOnly(bBinder);
    MapCommand(IDC_CONTENT, BN_CLICKED, &CResourceBoxDlg::OnContent);
}

// Defined here because the header only forward-declares the classes held by unique_ptr; deleting
// them needs the complete types this file includes.
CResourceBoxDlg::~CResourceBoxDlg() = default;

BOOL CResourceBoxDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Add is this dialog's own, ahead of the base's.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_FM_ADD)
    {
        OnAddBox();
        return TRUE;
    }
    return CFileMainDlg::OnCommand(wParam, lParam);
}

// The data goes one way, from the members to the controls: Redraw sets both members and calls
// UpdateData(FALSE), while the template makes the edit read-only and the check box disabled.
void CResourceBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_BARCODE, m_strBarcode);
    DDX_Check(pDX, IDC_PHYSICAL, m_bPhysical);
}

int CResourceBoxDlg::OpenFiles()
{
    // The plain tables come first and the views after them; the first one that can't be opened
    // ends the method with 0, before the list is positioned or given to the base as an index.
    if (!m_pGroups->MustUse() || !m_pCopies->MustUse() || !m_pTitles->MustUse() || !m_pOverflow->MustUse()
        || !m_pGMD->MustUse() || !m_pCodes->MustUse())
        return 0;
    if (!m_pOwning->MustUseIfOpen() || !m_pBoxList->MustUseIfOpen() || !m_pCopy->MustUseIfOpen())
        return 0;
    // One row per box has to be on before GoTop and SetIndex, or the list would start out with a
    // row for each item of a box.
    m_pBoxList->SetOwningOnly(true);
    m_pBoxList->GoTop();
    SetIndex(0, m_pBoxList.get());
    return 1;
}

CWnd* CResourceBoxDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_RESOURCE_BOX_LIST, this, 0, nullptr);
    // The find list works on the same view object as the dialog, not on a copy. Code that seeks in
    // m_pBoxList therefore calls PositionFindDlg afterwards to bring the list back in step.
    pFind->SetIndex(0, m_pBoxList.get());
    pFind->SetListField(m_bBinder ? "OWNING_DESC_COMMENT" : "OWNING_DESC");
    pFind->SetNumLines(kListLinesResourceBox);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStopsResourceBox)), s_anTabStopsResourceBox);
    pFind->SetSetting(kListSettingResourceBox);
    pFind->Create(this);
    return pFind;
}

int CResourceBoxDlg::InitDialog()
{
    if (m_bBinder)
    {
        SetDlgItemText(IDC_TIP_FIND, ResourceBoxText(IDS_TIP_FIND_BINDER).c_str());
        SetDlgItemText(IDC_TIP_CONTENT, ResourceBoxText(IDS_TIP_CONTENT_BINDER).c_str());
        SetDlgItemText(IDC_TIP_ADD, ResourceBoxText(IDS_RESOURCE_BOX_TIP_ADD_BINDER).c_str());
        SetDlgItemText(IDC_TIP_DELETE, ResourceBoxText(IDS_TIP_DELETE_BINDER).c_str());
    }
    if (!CFileMainDlg::InitDialog())
        return 0;
    if (auto* pButton = GetDlgItemAs<CQorButton>(this, IDC_CONTENT))
        pButton->SetIconName("IDI_BAR_OPEN");
    if (m_bBinder)
    {
        SetFieldLabel(*this, IDC_BARCODE_LABEL, IDC_BARCODE, ResourceBoxText(IDS_BINDER_LABEL));
        for (int nID : {IDC_PHYSICAL_LABEL, IDC_PHYSICAL})
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->ShowWindow(SW_HIDE);
        SetWindowText((ResourceBoxText(IDS_RESOURCE_BOX_BINDER) + ": " + ResourceBoxText(IDS_RESOURCE_BOX_PERIODICALS) +
                       ": " + ResourceBoxText(IDS_RESOURCE_BOX_KEL))
                          .c_str());
        // The list is a control of the find dialog, not of this one, so it is looked up there and
        // skipped when there is none. From "Resource box list:Binder list" binder mode keeps part
        // 1, "Binder list", and the branch below keeps part 0.
        if (m_pFindDlg)
            if (auto* pList = GetDlgItemAs<CCtrlWnd>(m_pFindDlg, IDC_RESOURCE_BOX_LIST))
                pList->SetToolTip(TipPart(pList->GetToolTip(), 1).c_str());
    }
    else if (m_pFindDlg)
        if (auto* pList = GetDlgItemAs<CCtrlWnd>(m_pFindDlg, IDC_RESOURCE_BOX_LIST))
            pList->SetToolTip(TipPart(pList->GetToolTip(), 0).c_str());
    return 1;
}

void CResourceBoxDlg::Redraw()
{
    SetControls(GetState());
    IncNoClose();
    // A list without a current row is treated like the empty state, whatever the state says, so no
    // field is read from a missing record.
    if (GetState() == StateEmpty || m_pBoxList->RecNo() <= 0)
    {
        m_strBarcode = "";
        m_bPhysical = 0;
        UpdateData(FALSE);
        ShowNoRecords();
    }
    else
    {
        m_strBarcode = m_pBoxList->GetString("OWNING").AllTrim();
        // The physical flag is not stored in the box row: it is reached through the box's own copy
        // and that copy's title.
        m_bPhysical = m_pBoxList->GetBool("OwningCopyBarcode->ResBRLK->LGMD->BRTYPE") ? 1 : 0;
        UpdateData(FALSE);
    }
    DecNoClose();
}

void CResourceBoxDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    EnableFields(nState == StateBrowse);
    bool bNote = false;
    // The note tells a binder apart among ordinary boxes, so it stays hidden in binder mode, where
    // the list holds binders only. The RecNo test keeps the field from being read without a
    // current row.
    if (nState != StateEmpty && !m_bBinder && m_pBoxList->RecNo() > 0)
        bNote = m_pBoxList->GetBool("OwningCopyBarcode->BINDER");
    if (CWnd* pNote = GetDlgItem(IDC_BINDER_NOTE))
        pNote->ShowWindow(bNote ? SW_SHOW : SW_HIDE);
    // PreDelete narrows m_pOwning to one box by key prefix; returning to browse drops such a
    // prefix so it can't limit a later walk.
    if (nState == StateBrowse)
        m_pOwning->ClearKeyPrefixes();
}

void CResourceBoxDlg::EnableFields(bool bEnable) { EnableButton(IDC_CONTENT, bEnable, 0); }

int CResourceBoxDlg::PreFind()
{
    // The rearranged text is put back into the edit before the base runs, so a search that reads
    // the edit gets that form and not what was typed.
    SetDlgItemText(IDC_FM_FINDEDIT, CQorControl::m_sParams.Rearrange(GetDlgItemText(IDC_FM_FINDEDIT).c_str()).c_str());
    return CFileMainDlg::PreFind();
}

void CResourceBoxDlg::RunContents(const CText& strBox)
{
    // The dialog is modal and can add or remove rows of the box, even its last one. Callers must
    // therefore keep their own copy of the barcode and seek it again in m_pBoxList afterwards.
    CResourceBoxContentsDlg contents(strBox.c_str(), this, m_bBinder);
    // A barcode with no copy still opens the contents, just with an empty title.
    if (m_pCopy->Seek(m_pCopy->Key(strBox.c_str())))
        contents.SetTitle(m_pCopy->GetString("ResBRLK->TITLE_GMD").AllTrim().c_str());
    contents.DoModal();
}

// Takes a barcode from the add dialog, checks that a copy has it, and hands over to the contents
// dialog. No row is written here: the box comes into being when its first item is added there, so
// closing the contents without adding one leaves no new box.
void CResourceBoxDlg::OnAddBox()
{
    if (GetState() == StateEdit)
        return;
    CAddResourceBoxDlg add(this, m_bBinder);
    if (add.DoModal() != IDOK || !add.IsAccepted())
        return;
    const CText strBox = add.GetBarcode();
    if (!m_pCopy->Seek(m_pCopy->Key(strBox.c_str())))
    {
        MessageBoxA(ResourceBoxText(IDS_RESOURCE_BOX_INVALID_BARCODE).c_str(),
                    ResourceBoxText(IDS_RESOURCE_BOX_ADD).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Remembered before the contents run, because the seek for the new box below moves the list
    // away from the row on show.
    const CText strShown = m_pBoxList->RecNo() > 0 ? m_pBoxList->GetString("OWNING") : CText();
    BeginWaitCursor();
    RunContents(strBox);
    EndWaitCursor();
    const int nWas = GetState();
    // Finding the box means that it has at least one item. If the list was empty until now, the
    // state must become browse before Redraw, which otherwise clears the fields.
    if (m_pBoxList->Seek(m_pBoxList->Key(strBox.c_str())))
    {
        if (nWas == StateEmpty)
            SetState(StateBrowse);
    }
    else if (nWas != StateEmpty)
    {
        // The new box got no items, so the list returns to the earlier row. With B100 on show and
        // B200 left empty, it seeks B100; if that has gone too, it takes the last row, and with no
        // rows at all the state becomes empty.
        if (strShown.IsEmpty() || !m_pBoxList->Seek(m_pBoxList->Key(strShown.c_str())))
            if (!m_pBoxList->GoBottom())
                SetState(StateEmpty);
    }
    Redraw();
    PositionFindDlg(0);
}

void CResourceBoxDlg::OnContent()
{
    if (GetState() != StateBrowse || m_pBoxList->RecNo() <= 0)
        return;
    // Taken as a separate value before the dialog runs, since the current row may be deleted while
    // it is open.
    const CText strBox = m_pBoxList->GetString("OWNING").AllTrim();
    RunContents(strBox);
    if (m_pBoxList->Seek(m_pBoxList->Key(strBox.c_str())))
    {
        // The rows may have changed under the list.
        PositionFindDlg(0);
        return;
    }
    // The last item was removed, and the box with it. The state is settled by whether another row
    // exists before Redraw uses it to choose between a record and the empty display.
    SetState(m_pBoxList->GoBottom() ? StateBrowse : StateEmpty);
    Redraw();
    PositionFindDlg(0);
}

// Deletes the rows of the box and takes the binder mark off its copy, in one transaction. Returns
// 1 only after the commit; a refusal by the user or a row that can't be locked or logged gives 0.
int CResourceBoxDlg::PreDelete()
{
    if (MessageBoxA(ResourceBoxText(m_bBinder ? IDS_ARE_YOU_SURE_BINDER : IDS_ARE_YOU_SURE_BOX).c_str(),
                    ResourceBoxText(IDS_DELETE).c_str(),
                    MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return 0;
    const CText strBox = m_pBoxList->GetString("OWNING").AllTrim();
    BeginWaitCursor();
    bool bEmptied = false;
    {
        CDBTransaction transaction("empty the resource box");
        m_pOwning->ClearKeyPrefixes();
        m_pOwning->SetKeyPrefix(0, strBox.c_str());
        // The record numbers are gathered first and the rows deleted in a second pass, as deleting
        // during the walk would change the index that Skip is following.
        std::vector<long> vecRows;
        for (int bOn = m_pOwning->GoTop(); bOn; bOn = m_pOwning->Skip(1))
            vecRows.push_back(m_pOwning->RecNo());
        // A box without rows counts as a failure, so nothing is committed when there was nothing
        // to empty.
        bool bFailed = vecRows.empty();
        for (long nRow : vecRows)
        {
            if (!m_pOwning->GoTo(nRow))
                continue;
            CRecordLock lock(*m_pOwning, 1);
            // Assumes failure until the row is deleted: each break below leaves the flag set,
            // which skips the commit for the rows already done as well. A row another user deleted
            // before the lock was gained also ends the loop this way.
            bFailed = true;
            if (!lock.IsLocked() || m_pOwning->IsDeleted())
                break;
            // The log is opened before the delete, while the row can still be read. Being declared
            // after the lock, it is destroyed first, so the row stays locked until its log scope
            // has ended.
            CLogFileScope log(*m_pOwning, m_pOwning->GetString("OWNING").AllTrim().c_str());
            if (!log.IsOpen())
                break;
            m_pOwning->Delete();
            bFailed = false;
        }
        if (!bFailed)
        {
            if (m_pCopy->Seek(m_pCopy->Key(strBox.c_str())))
            {
                CRecordLock lock(*m_pCopy, 1);
                if (lock.IsLocked() && !m_pCopy->IsDeleted())
                {
                    CLogFileScope log(*m_pCopy, strBox.c_str());
                    if (log.IsOpen())
                    {
                        m_pCopy->Replace("BINDER", false);
                        m_pCopy->ReplaceRecord();
                    }
                }
            }
            // Reached only when the loop did not fail. For a box of three items where the second
            // is locked elsewhere, the loop stops there and this line is skipped, so the first
            // delete is not committed either.
            transaction.Commit();
            bEmptied = true;
        }
        m_pOwning->ClearKeyPrefixes();
    }
    // Runs after the transaction's scope has closed. The box still has its rows, so the list is
    // put back on it.
    if (!bEmptied)
        m_pBoxList->SeekSoft(m_pBoxList->Key(strBox.c_str()));
    EndWaitCursor();
    return bEmptied ? 1 : 0;
}
