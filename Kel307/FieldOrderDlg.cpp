// The field-order editor; see FieldOrderDlg.h.
#include "FieldOrderDlg.h"

#include "Kel307Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"

#include <algorithm>

namespace
{
// Both lists carry LBS_NOTIFY, without which a list box reports no double click. Only the
// unavailable list has LBS_SORT: the order list must keep the order of the file's columns.
const DLGITEM s_aItems30702[] = {
    {.nID = IDC_FO_ORDER, .nKind = DLG_LISTBOX, .pszTip = "Field order of fields in data file",
     .dwStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER, .x = 4, .y = 4, .cx = 130, .cy = 218},
    {.nID = IDC_FO_ADD, .nKind = DLG_BUTTON, .pszText = "Ignore", .pszTip = "Add the selected field to the field order list",
     .x = 140, .y = 20, .cx = 150, .cy = 22},
    {.nID = IDC_FO_REMOVE, .nKind = DLG_BUTTON, .pszText = "Remove",
     .pszTip = "Remove the selected field from the field order list", .x = 140, .y = 46, .cx = 150, .cy = 22},
    {.nID = IDC_FO_REMOVE_ALL, .nKind = DLG_BUTTON, .pszText = "Remove all",
     .pszTip = "Remove all fields from the field order list", .x = 140, .y = 72, .cx = 150, .cy = 22},
    {.nID = IDC_FO_UP, .nKind = DLG_BUTTON, .pszText = "Move up in field order list", .pszTip = "Move up",
     .x = 140, .y = 110, .cx = 150, .cy = 22},
    {.nID = IDC_FO_DOWN, .nKind = DLG_BUTTON, .pszText = "Move down in field order list", .pszTip = "Move down",
     .x = 140, .y = 136, .cx = 150, .cy = 22},
    {.nID = IDC_FO_BLANK, .nKind = DLG_BUTTON, .pszText = "Add blank", .pszTip = "Insert a field that will be ignored",
     .x = 140, .y = 174, .cx = 150, .cy = 22},
    {.nID = IDC_FO_UNAVAILABLE, .nKind = DLG_LISTBOX, .pszTip = "List of fields not included in data file",
     .dwStyle = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, .x = 296, .y = 4, .cx = 130, .cy = 218},
    {.nID = IDC_HELP_BUTTON, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 432, .y = 4, .cx = 44,
     .cy = 14},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Set format definition", .dwStyle = BS_DEFPUSHBUTTON,
     .x = 432, .y = 22, .cx = 44, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel format definition", .x = 432,
     .y = 40, .cx = 44, .cy = 14},
};
// The size leaves a margin of 4 after the outermost controls: 432 + 44 = 476 across and 4 + 218 =
// 222 down.
const CDlgTemplateReg s_reg30702(IDD_FIELD_ORDER, "Define field order: Borrower load: Utilities: System: Kel",
                                 s_aItems30702, 480, 226);

// The code as it stands in the field-order file; the list shows the string IDS_BLANK_FIELD
// instead.
constexpr const char* kBlank = "BLANK";
} // namespace

// Null texts count as empty. The lists are filled only in InitDialog, so the saver must live at
// least until then.
CFieldOrderDlg::CFieldOrderDlg(CWnd* pParent, CPermission* pPermission, const char* pszOrder,
                               const char* pszUnavailable, IBorrowerSaver* pSaver)
    : CQorDlg(IDD_FIELD_ORDER, pParent, 1, pPermission),
      m_pSaver(pSaver),
      m_strOrder(pszOrder ? pszOrder : ""),
      m_strUnavailable(pszUnavailable ? pszUnavailable : "")
{
    MapCommand(IDC_FO_ADD, BN_CLICKED, &CFieldOrderDlg::AddField);
    // A double click in either list does what the button for that list does.
    MapCommand(IDC_FO_UNAVAILABLE, LBN_DBLCLK, &CFieldOrderDlg::AddField);
    MapCommand(IDC_FO_REMOVE, BN_CLICKED, &CFieldOrderDlg::RemoveField);
    MapCommand(IDC_FO_ORDER, LBN_DBLCLK, &CFieldOrderDlg::RemoveField);
    MapCommand(IDC_FO_REMOVE_ALL, BN_CLICKED, &CFieldOrderDlg::RemoveAllFields);
    MapCommand(IDC_FO_UP, BN_CLICKED, &CFieldOrderDlg::OnUp);
    MapCommand(IDC_FO_DOWN, BN_CLICKED, &CFieldOrderDlg::OnDown);
    MapCommand(IDC_FO_BLANK, BN_CLICKED, &CFieldOrderDlg::AddBlankField);
}

CFieldOrderDlg::~CFieldOrderDlg() = default;

void CFieldOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FO_BLANK, m_btnBlank);
    DDX_Control(pDX, IDC_FO_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_FO_REMOVE_ALL, m_btnRemoveAll);
    DDX_Control(pDX, IDC_FO_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_FO_DOWN, m_btnDown);
    DDX_Control(pDX, IDC_FO_UP, m_btnUp);
    DDX_Control(pDX, IDC_FO_ORDER, m_lstOrder);
    DDX_Control(pDX, IDC_FO_UNAVAILABLE, m_lstUnavailable);
}

int CFieldOrderDlg::InitDialog()
{
    // The base runs first, because the lines below need the control members to be attached.
    const int nResult = CQorDlg::InitDialog();
    const struct
    {
        CButton* pButton;
        const char* pszIcon;
    } aIcons[] = {
        {&m_btnAdd, "IDI_BAR_ARROW_DOWN_LEFT"},        {&m_btnRemove, "IDI_BAR_ARROW_DOWN_RIGHT"},
        {&m_btnRemoveAll, "IDI_BAR_ARROW_UP_DOWN_RIGHT"}, {&m_btnUp, "IDI_BAR_ARROW_RIGHT_UP"},
        {&m_btnDown, "IDI_BAR_ARROW_RIGHT_DOWN"},      {&m_btnBlank, "IDI_BAR_ADD"},
    };
    for (const auto& icon : aIcons)
        icon.pButton->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, icon.pszIcon)));
    m_lstOrder.SetHeadings("Field order");
    m_lstUnavailable.SetHeadings("Unavailable fields");
    // Each ";" becomes a line break, so that BreakIt can take off one code at a time.
    m_strOrder.MakeStrTran(";", "\r\n");
    Fill(m_strOrder, m_lstOrder);
    m_strUnavailable.MakeStrTran(";", "\r\n");
    Fill(m_strUnavailable, m_lstUnavailable);
    // What followed an empty code is not kept: OK writes the lists.
    m_strOrder = CText();
    // OnOK appends to both texts, so they must be empty by then or the old codes would be written
    // twice.
    m_strUnavailable = CText();
    return nResult;
}

// Uses up strText. An empty code ends the list: of "A;;B" only A is shown.
void CFieldOrderDlg::Fill(CText& strText, CListBox& list)
{
    for (;;)
    {
        const CText strCode = strText.BreakIt();
        if (strCode.IsEmpty())
            break;
        // Without a saver the code itself serves as the name.
        const CText strName = m_pSaver ? m_pSaver->GetFieldName(strCode.c_str()) : strCode;
        // In the sorted list the new entry can land anywhere, so the code is attached at the index
        // returned. A failed add keeps no code.
        const int nIndex = list.AddString(strName.c_str());
        if (nIndex >= 0)
            list.SetItemData(nIndex, NewCode(strCode.c_str()));
    }
}

// Each code has its own allocation, so the address stored in the list stays good when the vector
// grows.
DWORD_PTR CFieldOrderDlg::NewCode(const char* pszCode)
{
    m_vecCodes.push_back(std::make_unique<CText>(pszCode));
    return reinterpret_cast<DWORD_PTR>(m_vecCodes.back().get());
}

// Compares addresses, not texts: two blank entries have equal codes, and only the one removed may
// go.
void CFieldOrderDlg::FreeCode(DWORD_PTR nData)
{
    std::erase_if(m_vecCodes, [nData](const std::unique_ptr<CText>& p) {
        return reinterpret_cast<DWORD_PTR>(p.get()) == nData;
    });
}

// Name and code pointer are read before the entry is deleted; the code itself stays where it is.
// Within one list, nTo counts after the deletion: moving B of A, B, C from 1 to 2 leaves A, C,
// then gives A, C, B.
void CFieldOrderDlg::MoveEntry(CListBox& from, int nIndex, CListBox& to, int nTo)
{
    CText strName;
    from.GetText(nIndex, strName);
    const DWORD_PTR nData = from.GetItemData(nIndex);
    from.DeleteString(nIndex);
    // InsertString ignores sorting, so moves into the unavailable list pass -1 to reach AddString.
    const int nAt = nTo < 0 ? to.AddString(strName.c_str()) : to.InsertString(nTo, strName.c_str());
    to.SetItemData(nAt, nData);
}

void CFieldOrderDlg::AddField()
{
    const int nIndex = m_lstUnavailable.GetCurSel();
    if (nIndex < 0)
        return;
    // The count as target index puts the field last in the order.
    MoveEntry(m_lstUnavailable, nIndex, m_lstOrder, m_lstOrder.GetCount());
    m_lstUnavailable.SetCurSel(-1);
}

void CFieldOrderDlg::RemoveField()
{
    const int nIndex = m_lstOrder.GetCurSel();
    if (nIndex < 0)
        return;
    const DWORD_PTR nData = m_lstOrder.GetItemData(nIndex);
    // A blank belongs to no field, so it is dropped rather than offered as unavailable.
    if (CodeOf(nData) == kBlank)
    {
        m_lstOrder.DeleteString(nIndex);
        // Freed only after its entry is gone, so that no entry points to a dead code.
        FreeCode(nData);
        return;
    }
    MoveEntry(m_lstOrder, nIndex, m_lstUnavailable, -1);
}

// RemoveField works on the selection, so entry 0 is selected each time. Each pass shortens the
// list by one, blank or not, which ends the loop.
void CFieldOrderDlg::RemoveAllFields()
{
    while (m_lstOrder.GetCount() > 0)
    {
        m_lstOrder.SetCurSel(0);
        RemoveField();
    }
}

void CFieldOrderDlg::MoveField(int nDirection)
{
    const int nIndex = m_lstOrder.GetCurSel();
    // Nothing moves without a selection or past either end: of three entries, index 2 cannot go
    // down, as 2 == 3 - 1.
    if (nIndex < 0 || (nDirection < 0 && nIndex == 0) || (nDirection > 0 && nIndex == m_lstOrder.GetCount() - 1))
        return;
    MoveEntry(m_lstOrder, nIndex, m_lstOrder, nIndex + nDirection);
    // The selection follows the entry, so pressing the button again moves the same field on.
    m_lstOrder.SetCurSel(nIndex + nDirection);
}

// The blank goes in front of the selected entry and becomes the selection. An empty list takes it
// at 0; a filled list without a selection takes none.
void CFieldOrderDlg::AddBlankField()
{
    int nAt = 0;
    if (m_lstOrder.GetCount() > 0)
    {
        nAt = m_lstOrder.GetCurSel();
        if (nAt < 0)
            return;
    }
    m_lstOrder.InsertString(nAt, CText(IDS_BLANK_FIELD, true).c_str());
    m_lstOrder.SetItemData(nAt, NewCode(kBlank));
    m_lstOrder.SetCurSel(nAt);
}

// Every code gets its own ";", the last too, as in "SURNAME;BLANK;". An empty list gives an empty
// text. The codes are read through the entries, so dragged entries are written in their new order.
void CFieldOrderDlg::OnOK()
{
    for (int i = 0; i < m_lstOrder.GetCount(); ++i)
        m_strOrder += CodeOf(m_lstOrder.GetItemData(i)) + ";";
    for (int i = 0; i < m_lstUnavailable.GetCount(); ++i)
        m_strUnavailable += CodeOf(m_lstUnavailable.GetItemData(i)) + ";";
    // The codes live until the dialog does: the lists show them to the end.
    CQorDlg::OnOK();
}
