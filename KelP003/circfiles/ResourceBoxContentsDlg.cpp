// The contents of a resource box or binder; see ResourceBoxContentsDlg.h.
#include "circfiles/ResourceBoxContentsDlg.h"

#include "circfiles/FieldLabel.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"

#include <iterator>

namespace
{
constexpr unsigned IDS_CONTENT = 15208;
constexpr unsigned IDS_PERIODICALS = 15214;
constexpr unsigned IDS_ON_LOAN = 15219;
constexpr unsigned IDS_BINDER = 15220;
constexpr unsigned IDS_TIP_REMOVE_BINDER = 15223;
constexpr unsigned IDS_TIP_ADD_BINDER = 15224;
constexpr unsigned IDS_KEL = 15225;
constexpr unsigned IDS_ITEM_LABEL_BINDER = 15234;
constexpr unsigned IDS_ADD = 15240;
constexpr unsigned IDS_BARCODE_BLANK = 15241;
constexpr unsigned IDS_INVALID_BARCODE = 15242;
constexpr unsigned IDS_INVALID_RESOURCE = 15243;
// The refusals from here to IDS_IN_OTHER_BINDER come in pairs, box then binder, and AddItem picks
// one by m_bBinder.
constexpr unsigned IDS_ALREADY_IN_BOX = 15244;
constexpr unsigned IDS_ALREADY_IN_BINDER = 15245;
constexpr unsigned IDS_ITEM_IS_BOX = 15246;
constexpr unsigned IDS_ITEM_IS_BINDER = 15247;
constexpr unsigned IDS_IN_OTHER_BOX = 15248;
constexpr unsigned IDS_IN_OTHER_BINDER = 15249;
constexpr unsigned IDS_ITEM_IS_A_BINDER_ASK = 15250;

constexpr int IDC_LIST = 2013;
constexpr int kListLines = 10;
constexpr int kListSetting = 2000;
// Column positions in dialog units. They take effect because the list's template has
// LBS_USETABSTOPS.
const int s_anTabStops[] = {60, 140, 160, 270};

// The two {TIP} items are hidden statics that carry the tips for adding and deleting. Being
// controls, they can be given other words at run time, which InitDialog does for a binder.
const DLGITEM s_items15205[] = {
    {.nID = CResourceBoxContentsDlg::IDC_TEXTLINE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = CResourceBoxContentsDlg::IDC_BARCODE_LABEL, .nKind = DLG_STATIC,
     .pszText = "Resource barcode", .pszTip = "The barcode of the item to be added to the box"},
    {.nID = CResourceBoxContentsDlg::IDC_BARCODE, .nKind = DLG_EDIT,
     .pszTip = "The barcode of the item to be added to the box", .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL},
    {.nID = CResourceBoxContentsDlg::IDC_STATUS_LABEL, .nKind = DLG_STATIC, .pszText = "Resource box status"},
    {.nID = CResourceBoxContentsDlg::IDC_STATUS, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find", .pszTip = "Enter the barcode of the item to be found",
     .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL},
    {.nID = CResourceBoxContentsDlg::IDC_TIP_ADD, .nKind = DLG_STATIC,
     .pszText = "{TIP}\nAdd the item to the resource box", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit the item's resource box status:Save the item's resource box status"},
    {.nID = CResourceBoxContentsDlg::IDC_TIP_DELETE, .nKind = DLG_STATIC,
     .pszText = "{TIP}\nRemove the selected item from the box", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete"},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find"},
    {.nID = CResourceBoxContentsDlg::IDC_TOTAL, .nKind = DLG_BUTTON, .pszText = "&Total",
     .pszTip = "Count the items of the box that are on loan"},
    {.nID = CResourceBoxContentsDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg15205(IDD_RESOURCE_BOX_CONTENTS, "Resource Box: Circulation: Kel", s_items15205);

const DLGITEM s_items15204[] = {
    {.nID = IDC_LIST, .nKind = DLG_LISTBOX, .pszText = "Barcode\tTitle", .pszTip = "Contents list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
};
const CDlgTemplateReg s_reg15204(IDD_RESOURCE_BOX_CONTENTS_LIST, "Contents list", s_items15204);

CText Text(unsigned nID) { return CText(nID, true); }
// A width of zero or less gives an empty text. Without the test, -1 cast to size_t would ask for
// an enormous string.
CText Blanks(int nWidth) { return CText(std::string(static_cast<size_t>(nWidth > 0 ? nWidth : 0), ' ')); }
} // namespace

// A null box becomes an empty barcode. Contents and check are two objects of one class on purpose:
// the first holds the row on display, while the second is free to seek without moving it.
CResourceBoxContentsDlg::CResourceBoxContentsDlg(const char* pszBox, CWnd* pParent, bool bBinder)
    : CFileMainDlg(IDD_RESOURCE_BOX_CONTENTS, pParent, 1, nullptr), m_strBox(CText(pszBox ? pszBox : "").AllTrim()),
      m_bBinder(bBinder), m_pContents(std::make_unique<CGrOwning>()), m_pCheck(std::make_unique<CGrOwning>()),
      m_pCopy(std::make_unique<CCopyBarcode>()), m_pOwned(std::make_unique<CGrOwned>()),
      m_pTitles(std::make_unique<CResBRLK>()), m_pAutCat(std::make_unique<CAutCatBRLK>()),
      m_pAuthor(std::make_unique<CLAuthor>()), m_pLoan(std::make_unique<CLLoan>()),
      m_pLoanBarcode(std::make_unique<CLoanBarcode>())
{
    MapCommand(IDC_TOTAL, BN_CLICKED, &CResourceBoxContentsDlg::OnTotal);
    MapCommand(IDC_BARCODE, EN_CHANGE, &CResourceBoxContentsDlg::OnBarcodeChange);
}

// Defaulted here, where the table headers are included, because unique_ptr needs the complete type
// to delete what it owns.
CResourceBoxContentsDlg::~CResourceBoxContentsDlg() = default;

BOOL CResourceBoxContentsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Add is this dialog's own, ahead of the base's.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_FM_ADD)
    {
        OnAddItem();
        return TRUE;
    }
    return CFileMainDlg::OnCommand(wParam, lParam);
}

// m_strItem matches the barcode box only when UpdateData runs: TRUE reads the box into it, FALSE
// writes it back.
void CResourceBoxContentsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_STATUS, m_comboStatus);
    DDX_Text(pDX, IDC_BARCODE, m_strItem);
}

int CResourceBoxContentsDlg::OpenFiles()
{
    if (!m_pOwned->MustUseIfOpen(1, 1))
        return 0;
    // The prefix is set before the table opens and keeps the list to this box's rows. m_pCheck
    // gets no prefix, since AddItem also has to look up rows of other boxes.
    m_pContents->SetKeyPrefix(0, m_strBox.c_str());
    if (!m_pContents->MustUseIfOpen(1, 1) || !m_pCheck->MustUseIfOpen(1, 1) || !m_pCopy->MustUseIfOpen(1, 1)
        || !m_pTitles->MustUseIfOpen(1, 1))
        return 0;
    if (!m_pAutCat->MustUse(0) || !m_pAuthor->MustUse(0) || !m_pLoan->MustUse(0) || !m_pLoanBarcode->MustUse(0))
        return 0;
    SetIndex(0, m_pContents.get());
    return 1;
}

CWnd* CResourceBoxContentsDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_RESOURCE_BOX_CONTENTS_LIST, this, 0, nullptr);
    pFind->SetIndex(0, m_pContents.get());
    // A binder's list uses a field that also brings the comment.
    pFind->SetListField(m_bBinder ? "OWNED_DESC_COMMENT" : "OWNED_DESC");
    pFind->SetNumLines(kListLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    pFind->SetSetting(kListSetting);
    pFind->Create(this);
    return pFind;
}

int CResourceBoxContentsDlg::InitDialog()
{
    if (m_bBinder)
    {
        SetDlgItemText(IDC_TIP_DELETE, Text(IDS_TIP_REMOVE_BINDER).c_str());
        SetDlgItemText(IDC_TIP_ADD, Text(IDS_TIP_ADD_BINDER).c_str());
    }
    if (!CFileMainDlg::InitDialog())
        return 0;
    if (m_bBinder)
    {
        // A binder has no status to edit and no loan count here, so these controls are hidden.
        // They still exist, and SetControls goes on enabling and disabling them.
        for (int nID : {IDC_STATUS, IDC_TOTAL, IDC_STATUS_LABEL, IDC_FM_EDITSAVE})
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_TIP_DELETE, Text(IDS_TIP_REMOVE_BINDER).c_str());
        SetWindowText((Text(IDS_BINDER) + ": " + Text(IDS_PERIODICALS) + ": " + Text(IDS_KEL)).c_str());
        SetFieldLabel(*this, IDC_BARCODE_LABEL, IDC_BARCODE, Text(IDS_ITEM_LABEL_BINDER));
    }
    SetWindowText((Text(IDS_CONTENT) + ": " + m_strBox + ": " + m_strTitle + ": " + GetCaption()).c_str());
    if (auto* pButton = GetDlgItemAs<CQorButton>(this, IDC_TOTAL))
        pButton->SetIconName("IDI_BAR_COUNT");
    return 1;
}

void CResourceBoxContentsDlg::PostInitDialog()
{
    m_comboStatus.SetOption(1);
    m_comboStatus.Fill();
    CFileMainDlg::PostInitDialog();
    // The combo was empty when the first record was shown.
    if (GetState() != StateEmpty)
        m_comboStatus.SelectCode(m_pContents->GetString("STATUS", 0).c_str());
}

// Shows the status of the current row, or the empty state when there is none. IncNoClose and
// DecNoClose must stay paired, so leave no return between them.
void CResourceBoxContentsDlg::Redraw()
{
    IncNoClose();
    if (GetState() == StateEmpty || m_pContents->RecNo() <= 0)
    {
        // The blank code is made as wide as the STATUS field: a field of two characters gives two
        // blanks.
        m_comboStatus.SelectCode(Blanks(m_pContents->GetFieldLength("STATUS")).c_str());
        ShowNoRecords();
        // The member is cleared along with the box, or the next UpdateData(FALSE) would bring the
        // old barcode back.
        m_strItem = "";
        SetDlgItemText(IDC_BARCODE, "");
    }
    else
        m_comboStatus.SelectCode(m_pContents->GetString("STATUS", 0).c_str());
    DecNoClose();
}

void CResourceBoxContentsDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    EnableFields(nState == StateEdit);
    EnableButton(IDC_TOTAL, nState == StateBrowse, 0);
}

// The two controls work in opposite ways. The status can be changed during an edit, while the
// barcode box serves for adding and is read-only until the edit ends.
void CResourceBoxContentsDlg::EnableFields(bool bEdit)
{
    m_comboStatus.EnableWindow(bEdit);
    if (auto* pEdit = GetDlgItemAs<CEdit>(this, IDC_BARCODE))
        pEdit->SetReadOnly(bEdit);
}

int CResourceBoxContentsDlg::PreFind()
{
    // The typed text is rearranged in the box itself before the base's search runs. AddItem
    // rearranges the barcode in the same way, so both look for the same form.
    SetDlgItemText(IDC_FM_FINDEDIT, CQorControl::m_sParams.Rearrange(GetDlgItemText(IDC_FM_FINDEDIT).c_str()).c_str());
    return CFileMainDlg::PreFind();
}

// Typing a barcode makes Add the default button, so Enter adds the item.
void CResourceBoxContentsDlg::OnBarcodeChange() { SetDefID(IDC_FM_ADD); }

// The tail is for text known only at run time, such as the barcode of the other box.
void CResourceBoxContentsDlg::Refuse(unsigned nText, const CText& strTail)
{
    MessageBoxA((Text(nText) + strTail).c_str(), Text(IDS_ADD).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Runs one add from the screen and back. The find dialog stays locked from reading the barcode to
// writing it back, and the unlock must be reached on success and refusal alike. Nothing happens
// during an edit.
void CResourceBoxContentsDlg::OnAddItem()
{
    if (GetState() == StateEdit)
        return;
    LockFindDlg();
    UpdateData(TRUE);
    if (AddItem())
    {
        // After a refusal the barcode is kept, rearranged if the checks got that far, so that
        // UpdateData(FALSE) can show it for correction.
        m_strItem = "";
        // The first item takes an empty box out of StateEmpty. This has to come before Redraw,
        // which tests the state.
        SetState(StateBrowse);
    }
    UpdateData(FALSE);
    UnlockFindDlg();
    Redraw();
    SetControls(GetState());
    PositionFindDlg(0);
}

// Checks the barcode step by step, then writes the row under locks. Each refusal tells the
// operator why and leaves the tables unchanged.
bool CResourceBoxContentsDlg::AddItem()
{
    if (m_strItem.AllTrim().IsEmpty())
    {
        Refuse(IDS_BARCODE_BLANK);
        GotoDlgCtrl(GetDlgItem(IDC_BARCODE));
        return false;
    }
    const CText strItem = CQorControl::m_sParams.Rearrange(m_strItem.c_str());
    m_strItem = strItem;
    // The box's own copy is sought first to reach its title. That leaves m_pTitles on the record
    // titleLock locks further down, so m_pTitles must not be moved in between.
    if (!m_pCopy->Seek(m_pCopy->Key(m_strBox.c_str())))
    {
        Refuse(IDS_INVALID_BARCODE);
        return false;
    }
    if (!m_pTitles->Seek(m_pTitles->Key(m_pCopy->GetString("BRLK", 0).c_str())))
    {
        Refuse(IDS_INVALID_RESOURCE);
        return false;
    }
    if (!m_pCopy->Seek(m_pCopy->Key(strItem.c_str())))
    {
        Refuse(IDS_INVALID_BARCODE);
        return false;
    }
    // Read at once, while m_pCopy is still on the item's copy.
    const bool bItemIsBinder = m_pCopy->GetBool("BINDER");
    // Tested before the search for any owner, so that an item already in this box gets its own
    // message instead of one naming the box as another.
    if (m_pCheck->Seek(m_pCheck->Key(m_strBox.c_str(), strItem.c_str())))
    {
        Refuse(m_bBinder ? IDS_ALREADY_IN_BINDER : IDS_ALREADY_IN_BOX);
        return false;
    }
    // Keeps boxes from being nested: an item that has contents of its own is refused, and so is
    // the box's own barcode.
    if (m_pCheck->Seek(m_pCheck->Key(strItem.c_str())) || strItem == m_strBox)
    {
        Refuse(m_bBinder ? IDS_ITEM_IS_BINDER : IDS_ITEM_IS_BOX);
        return false;
    }
    // An item belongs to one box at a time. With C7 already in B2, adding it to B1 ends the
    // message with " - B2.".
    if (m_pOwned->Seek(m_pOwned->Key(strItem.c_str())))
    {
        Refuse(m_bBinder ? IDS_IN_OTHER_BINDER : IDS_IN_OTHER_BOX,
               " - " + m_pOwned->GetString("OWNING").AllTrim() + ".");
        return false;
    }
    // Asked in a box alone. Such an item is flagged as a binder but has no rows of its own, or the
    // check above would have refused it.
    if (!m_bBinder && bItemIsBinder
        && MessageBoxA(Text(IDS_ITEM_IS_A_BINDER_ASK).c_str(), Text(IDS_ADD).c_str(), MB_YESNO | MB_ICONEXCLAMATION)
               != IDYES)
        return false;

    BeginWaitCursor();
    bool bAdded = false;
    {
        // Another workstation busy with the box's title: nothing is written
        // and the operator is not told.
        CRecordLock titleLock(*m_pTitles, 1);
        CHeldLogicalLock logical(*m_pContents);
        if (titleLock.IsLocked() && logical.IsHeld())
        {
            // Declared after the locks, so it ends before they are released. Commit is reached
            // only when the row was added.
            CDBTransaction transaction("add the item to the box");
            // The log key is the box and the item run together, B1 and C7 giving "B1C7". Save and
            // PreDelete build theirs in the same way.
            bAdded = AppendLogged(*m_pContents, (m_strBox + strItem).c_str(), [&] {
                m_pContents->Replace("OWNING", m_strBox);
                m_pContents->Replace("OWNED", strItem);
            });
            if (bAdded)
            {
                // Kept so that the view can be put back on the new row after the commit, for
                // Redraw to show.
                const long nRow = m_pContents->RecNo();
                ClearToBind(strItem);
                // A binder is one from its first item on.
                if (m_bBinder)
                    SetBoxBinder(true);
                transaction.Commit();
                m_pContents->GoTo(nRow);
            }
        }
    }
    EndWaitCursor();
    return bAdded;
}

// The to-be-bound flag, as this dialog has always cleared it: on the box's
// copy, when the item added is itself flagged as a binder.
void CResourceBoxContentsDlg::ClearToBind(const CText& strItem)
{
    // A second copy table, so that the box's copy stays current here while m_pCopy is moved to the
    // item.
    CCopyBarcode copies;
    if (!copies.MustUseIfOpen(1, 1))
        return;
    if (!copies.Seek(copies.Key(m_strBox.c_str())))
        return;
    if (!m_pCopy->Seek(m_pCopy->Key(strItem.c_str())) || !m_pCopy->GetBool("BINDER"))
        return;
    CRecordLock lock(copies, 1);
    // Another desk may have removed the copy before the lock was taken, so the deleted mark is
    // tested under it.
    if (!lock.IsLocked() || copies.IsDeleted())
        return;
    CLogFileScope log(copies, strItem.c_str());
    if (!log.IsOpen())
        return;
    copies.Replace("TOBIND", false);
    copies.ReplaceRecord();
}

// Finds the box's copy afresh, since earlier steps may have left m_pCopy on an item.
void CResourceBoxContentsDlg::SetBoxBinder(bool bBinder)
{
    if (!m_pCopy->Seek(m_pCopy->Key(m_strBox.c_str())))
        return;
    // From the second item on the flag is already set, and no lock, log entry or write is needed.
    if (bBinder && m_pCopy->GetBool("BINDER"))
        return;
    CRecordLock lock(*m_pCopy, 1);
    if (!lock.IsLocked() || m_pCopy->IsDeleted())
        return;
    CLogFileScope log(*m_pCopy, m_strBox.c_str());
    if (!log.IsOpen())
        return;
    m_pCopy->Replace("BINDER", bBinder);
    m_pCopy->ReplaceRecord();
}

void CResourceBoxContentsDlg::Save()
{
    // STATUS is the one field written. The log must open first, or the row is left as it was.
    CLogFileScope log(*m_pContents, (m_strBox + m_pContents->GetString("OWNED").AllTrim()).c_str());
    if (!log.IsOpen())
        return;
    UpdateData(TRUE);
    m_pContents->Replace("STATUS", m_comboStatus.GetCode());
    m_pContents->ReplaceRecord();
}

int CResourceBoxContentsDlg::PreDelete()
{
    if (!AskDelete())
        return 0;
    BeginWaitCursor();
    bool bDeleted = false;
    {
        // Declared before the record lock, so the row is still locked when Commit runs.
        CDBTransaction transaction("remove the item from the box");
        CRecordLock lock(*m_pContents, 1);
        if (lock.IsLocked() && !m_pContents->IsDeleted())
        {
            CLogFileScope log(*m_pContents, (m_strBox + m_pContents->GetString("OWNED").AllTrim()).c_str());
            if (log.IsOpen())
            {
                m_pContents->Delete();
                bDeleted = true;
            }
            log.Close();
        }
        // The last item gone, the box is no longer a binder.
        if (bDeleted && m_bBinder && !m_pCheck->Seek(m_pCheck->Key(m_strBox.c_str())))
            SetBoxBinder(false);
        // The row's removal and the change of the binder flag are committed together. With C7 and
        // C8 in a binder, removing C7 leaves the flag, as the search still finds C8; removing C8
        // then clears it.
        if (bDeleted)
            transaction.Commit();
    }
    EndWaitCursor();
    return bDeleted ? 1 : 0;
}

// Counts the box's rows and those whose barcode is found among the loans. Three items with one on
// loan show "1/3"; an empty box shows "0/0".
void CResourceBoxContentsDlg::OnTotal()
{
    const long nRecNo = m_pContents->RecNo();
    long nRows = 0;
    long nOnLoan = 0;
    for (int bOn = m_pContents->GoTop(); bOn; bOn = m_pContents->Skip(1))
    {
        ++nRows;
        if (m_pLoanBarcode->Seek(m_pLoanBarcode->Key(m_pContents->GetString("OWNED").c_str())))
            ++nOnLoan;
    }
    // The walk leaves the view past its last row, so the row on display is made current again.
    // Without this a later edit or delete would not act on the row the operator sees.
    if (nRecNo > 0)
        m_pContents->GoTo(nRecNo);
    SetDlgItemText(IDC_TEXTLINE,
                   (Text(IDS_ON_LOAN) + ": " + std::to_string(nOnLoan) + "/" + std::to_string(nRows)).c_str());
}
