// The cost types file and its add dialogs; see CostTypeDlg.h.
#include "circfiles/CostTypeDlg.h"

#include "circfiles/ReceiptTexts.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/RecordLock.h"

#include <iterator>

namespace
{
constexpr int kLines = 5;
constexpr int s_anFindTabsCostType[] = {28};
// Limits both the entry of a new cost type and the edit that shows it, so the two should change
// together.
constexpr int kCostTypeWidth = 25;

// The buttons for adding and removing a charge type start disabled. SetControls enables them once
// the dialog is in the edit state.
const DLGITEM s_aItems7601[] = {
    {.nID = IDC_COST_TYPE, .nKind = DLG_EDIT, .pszText = "Cost type", .dwStyle = ES_READONLY | ES_UPPERCASE},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Charge types"},
    {.nID = IDC_COST_TYPE_EVENTS, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY},
    {.nID = IDC_COST_TYPE_SCROLL, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
    {.nID = IDC_COST_TYPE_ADD_EVENT, .nKind = DLG_BUTTON, .pszText = "Add", .pszTip = "Add a charge type",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDC_COST_TYPE_REMOVE_EVENT, .nKind = DLG_BUTTON, .pszText = "Remove",
     .pszTip = "Remove the currently selected charge type", .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe cost type to find", .dwStyle = ES_UPPERCASE},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the cost type"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new cost type"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit the cost type:Save the cost type"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the cost type"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg7601(IDD_COST_TYPE, "Cost type: File: Circulation: Kel", s_aItems7601);

const DLGITEM s_aItems7603[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Cost type"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg7603(IDD_COST_TYPE_FIND, "Cost type: File: Circulation: Kel", s_aItems7603);

const DLGITEM s_aItems7602[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Cost type\nThe new cost type's code"},
    {.nID = IDC_COST_TYPE_NEW, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg7602(IDD_COST_TYPE_ADD, "Add: Cost type: File: Circulation: Kel", s_aItems7602);

const DLGITEM s_aItems7604[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Charge type\nThe charge type to book to this cost type"},
    {.nID = IDC_CHARGE_TYPE_COMBO, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg7604(IDD_CHARGE_TYPE_ADD, "Add: Charge type: Cost type: File: Circulation: Kel",
                                s_aItems7604);

HICON Icon(const char* pszName)
{
    return LoadIcon(nullptr, pszName);
}
} // namespace

// ---- The add dialogs -------------------------------------------------------------------------

CAddCostTypeDlg::CAddCostTypeDlg(CWnd* pParent) : CQorDlg(IDD_COST_TYPE_ADD, pParent) {}

int CAddCostTypeDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // When the control is missing or is not an edit, the cast gives null and the limit is left
    // out.
    if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(IDC_COST_TYPE_NEW)))
        pEdit->LimitText(kCostTypeWidth);
    return 1;
}

void CAddCostTypeDlg::OnOK()
{
    const CText strEntry = GetDlgItemText(IDC_COST_TYPE_NEW);
    // The test uses a trimmed copy, so an entry of blanks alone is refused. The dialog then stays
    // open with the focus back on the edit.
    if (strEntry.AllTrim().IsEmpty())
    {
        MessageBoxA(CText(IDS_COSTTYPE_NONBLANK, true), CText(IDS_COSTTYPE_ADD, true), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_COST_TYPE_NEW));
        return;
    }
    // The code is kept in upper case, however it reached the edit.
    m_strEntry = strEntry.Upper();
    EndDialog(IDOK);
}

CAddChargeTypeDlg::CAddChargeTypeDlg(CWnd* pParent) : CQorDlg(IDD_CHARGE_TYPE_ADD, pParent) {}

CAddChargeTypeDlg::~CAddChargeTypeDlg() = default;

void CAddChargeTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHARGE_TYPE_COMBO, m_cEvents);
}

int CAddChargeTypeDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The pointer owns the view until it is open. If Use fails, the view is destroyed on leaving,
    // the list stays empty and the dialog still opens.
    auto pEvents = std::make_unique<CLEvent>();
    if (pEvents->Use(0, 1))
    {
        // release gives up the ownership, so from here on the view is the combo's affair. The view
        // and both field names have to be set before Fill reads the rows through them.
        m_cEvents.SetView(pEvents.release(), true);
        m_cEvents.SetCodeField("EVENT");
        m_cEvents.SetDescField("DESC");
        m_cEvents.Fill();
    }
    return 1;
}

void CAddChargeTypeDlg::OnOK()
{
    // The code of the chosen row is what counts, not its description. A blank one is refused and
    // the dialog stays open.
    const CText strEntry = m_cEvents.GetCode();
    if (strEntry.AllTrim().IsEmpty())
    {
        MessageBoxA(CText(IDS_COSTTYPE_NONBLANK, true), CText(IDS_COSTTYPE_ADD, true), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strEntry = strEntry.AllTrim();
    EndDialog(IDOK);
}

// ---- The file dialog ---------------------------------------------------------------------

CCostTypeDlg::CCostTypeDlg(CWnd* pParent, CPermission* pPermission)
    : CFileMainDlg(IDD_COST_TYPE, pParent, 1, pPermission)
{
    // These three handlers work on the links between charge types and the current cost type.
    // Adding and removing write to the table at once and do not wait for Save.
    MapCommand(IDC_COST_TYPE_ADD_EVENT, BN_CLICKED, &CCostTypeDlg::OnAddChargeType);
    MapCommand(IDC_COST_TYPE_REMOVE_EVENT, BN_CLICKED, &CCostTypeDlg::OnRemoveChargeType);
    MapCommand(IDC_COST_TYPE_EVENTS, LBN_SELCHANGE, &CCostTypeDlg::OnSelectChargeType);
}

CCostTypeDlg::~CCostTypeDlg() = default;

void CCostTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COST_TYPE, m_cCostType);
    DDX_Control(pDX, IDC_COST_TYPE_EVENTS, m_cEvents);
    DDX_Control(pDX, IDC_COST_TYPE_ADD_EVENT, m_cAddEvent);
    DDX_Control(pDX, IDC_COST_TYPE_REMOVE_EVENT, m_cRemoveEvent);
}

int CCostTypeDlg::OpenFiles()
{
    // The views open in turn and the first failure stops the rest. m_byCostType feeds the list of
    // the current cost type's links, while m_byEvent finds a link by its charge type and is the
    // one that is written through. Record numbers pass from one to the other, so both must stay
    // views of the same table.
    const int nResult = m_costTypes.Use(1, 1) && m_byCostType.Use(1, 1) && m_byEvent.Use(1, 1);
    SetIndex(0, &m_costTypes);
    return nResult;
}

CWnd* CCostTypeDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_COST_TYPE_FIND, this, 0, nullptr);
    pFind->SetIndex(0, &m_costTypes);
    pFind->SetField("COSTTYPE");
    pFind->SetNumLines(kLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabsCostType)), s_anFindTabsCostType);
    // Search text is held to the width of the COSTTYPE field.
    pFind->SetSearchKeyLength(m_costTypes.GetFieldLength("COSTTYPE"));
    pFind->Create(this);
    return pFind;
}

int CCostTypeDlg::InitDialog()
{
    // The list and its view are ready before the base shows the first record.
    m_cEvents.SetView(&m_byCostType);
    // The rows show the description from the related event record rather than the code kept in the
    // link.
    m_cEvents.SetField("LEvent->DESC");
    if (!CFileMainDlg::InitDialog())
        return 0;
    m_cCostType.LimitText(kCostTypeWidth);
    m_cAddEvent.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(Icon("IDI_BAR_ADD")));
    m_cRemoveEvent.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(Icon("IDI_BAR_DELETE")));
    return 1;
}

void CCostTypeDlg::Redraw()
{
    // With no cost type left, the edit and the list are emptied first, so the message does not
    // appear over the data of a record that is gone.
    if (GetState() == StateEmpty)
    {
        m_cCostType.SetWindowText("");
        m_cEvents.ResetContent();
        MessageBoxA(CText(IDS_COSTTYPE_EMPTY, true), CText(IDS_COSTTYPE_EMPTY_CAPTION, true),
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CText strCostType = m_costTypes.GetString("COSTTYPE");
    m_cCostType.SetWindowText(strCostType.c_str());
    // The prefix narrows the view to the links of this cost type and must be set before Refill, or
    // the list would still show those of the cost type displayed before.
    m_byCostType.SetKeyPrefix(0, strCostType.c_str());
    (void)m_byCostType.GoTop();
    m_cEvents.Refill();
}

void CCostTypeDlg::Save()
{
    CLogFileScope log(m_costTypes, m_costTypes.GetString("COSTTYPE").c_str());
    if (!log.IsOpen())
        return;
    // No field is replaced here: the code cannot be edited and the links were written when they
    // were added or removed. What remains is to write the record itself, under its log.
    m_costTypes.ReplaceRecord();
    log.Close();
}

// Removing needs a selected row as well as the edit state. The answer therefore changes with the
// selection, and the callers run this again after a selection change and after a refill.
void CCostTypeDlg::EnableChargeTypeButtons(bool bEnable)
{
    // The qualified name calls CWnd's own EnableWindow, even if the button's class has one of its
    // own.
    m_cAddEvent.CWnd::EnableWindow(bEnable);
    m_cRemoveEvent.CWnd::EnableWindow(bEnable && m_cEvents.GetCurSel() >= 0);
}

void CCostTypeDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    // Browsing is off during an edit, so the current record cannot be changed under it that way.
    EnableBrowse(nState != StateEdit);
    EnableChargeTypeButtons(nState == StateEdit);
}

void CCostTypeDlg::OnSelectChargeType()
{
    EnableChargeTypeButtons(GetState() == StateEdit);
}

// Returns 1 with the new record current, or 0 when the user cancels, the lock is not had, the code
// exists or the append fails.
int CCostTypeDlg::PreAdd()
{
    CAddCostTypeDlg add(this);
    if (add.DoModal() != IDOK || add.GetEntry().AllTrim().IsEmpty())
        return 0;
    const CText strCode = add.GetEntry();
    BeginWaitCursor();
    // Held across both the search and the append. If it were released between them, two stations
    // could each find the code free and add it twice.
    CHeldLogicalLock lock(m_costTypes);
    if (!lock.IsHeld())
    {
        EndWaitCursor();
        return 0;
    }
    // The search moves the table, so the current record is noted for the way back. In an empty
    // table there may be none, hence the later tests for a number above 0.
    const long nWas = m_costTypes.RecNo();
    if (m_costTypes.Seek(m_costTypes.Key(strCode.c_str()).c_str()))
    {
        // Released before the message box, because the box may stay open for a long time and other
        // stations would be kept from adding meanwhile.
        lock.Release();
        EndWaitCursor();
        MessageBoxA(CText(IDS_COSTTYPE_UNABLE, true) + "\r\n" + CText(IDS_COSTTYPE_EXISTS, true),
                    CText(IDS_COSTTYPE_ADD, true), MB_OK | MB_ICONEXCLAMATION);
        // The search left the table on the existing cost type, so Redraw shows that one and the
        // find list moves to it.
        Redraw();
        PositionFindDlg(0);
        return 0;
    }
    if (nWas > 0)
        (void)m_costTypes.GoTo(nWas);
    bool bAdded = false;
    {
        // The block ends the log scope before the logical lock is released, so the logged change
        // is finished while the table is still held.
        CLogFileScope log(m_costTypes, strCode.c_str());
        if (log.IsOpen() && m_costTypes.AppendBlank())
        {
            // Left locked for the edit that follows.
            (void)m_costTypes.Lock(1, -1);
            m_costTypes.Replace("COSTTYPE", strCode.c_str());
            m_costTypes.ReplaceRecord();
            bAdded = true;
        }
    }
    lock.Release();
    EndWaitCursor();
    // A failed append may have moved the table, so the record shown before becomes current again.
    if (!bAdded && nWas > 0)
        (void)m_costTypes.GoTo(nWas);
    return bAdded ? 1 : 0;
}

int CCostTypeDlg::PreDelete()
{
    // The question is asked before the lock is taken, so the record is not held while the user
    // thinks.
    if (MessageBoxA(CText(IDS_RECEIPT_SURE, true), CText(IDS_COSTTYPE_DELETE, true), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return 0;
    BeginWaitCursor();
    // Stays 0 when the lock is refused, when another station has already deleted the record, or
    // when the log cannot be opened.
    int nResult = 0;
    {
        CRecordLock lock(m_costTypes);
        if (lock.IsLocked() && !m_costTypes.IsDeleted())
        {
            // The title is read from the record before it is deleted. The log is declared after
            // the lock and so is closed before the lock is given up.
            CLogFileScope log(m_costTypes, m_costTypes.GetString("COSTTYPE").c_str());
            if (log.IsOpen())
            {
                m_costTypes.Delete();
                nResult = 1;
            }
        }
    }
    EndWaitCursor();
    return nResult;
}

void CCostTypeDlg::OnAddChargeType()
{
    CAddChargeTypeDlg add(this);
    if (add.DoModal() != IDOK || add.GetEntry().IsEmpty())
        return;
    const CText strEvent = add.GetEntry();
    const CText strCostType = m_costTypes.GetString("COSTTYPE");
    BeginWaitCursor();
    // The search goes by the charge type alone, whichever cost type it is linked to. A charge type
    // can therefore be booked to one cost type at a time: one linked to A is refused for B until
    // its link to A is removed.
    if (m_byEvent.Seek(m_byEvent.Key(strEvent.c_str()).c_str()))
    {
        EndWaitCursor();
        MessageBoxA(CText(IDS_COSTTYPE_ASSIGNED, true), CText(IDS_COSTTYPE_ADD, true), MB_OK | MB_ICONEXCLAMATION);
        Redraw();
        PositionFindDlg(0);
        return;
    }
    // The title is the cost type, a blank and the charge type. OnRemoveChargeType builds it the
    // same way, so adding and removing a link are logged alike.
    const CText strTitle = strCostType + " " + strEvent;
    const bool bAdded = AppendLogged(m_byEvent, strTitle.c_str(), [&] {
        m_byEvent.Replace("EVENT", strEvent.c_str());
        m_byEvent.Replace("COSTTYPE", strCostType.c_str());
    });
    EndWaitCursor();
    if (!bAdded)
        return;
    // The number is taken from m_byEvent, where the record was added, and finds the row in the
    // refilled list, whose order decides where the new link appears.
    const long nNew = m_byEvent.RecNo();
    m_cEvents.Refill();
    (void)m_cEvents.SelectRecNo(nNew);
    // The button that leads here is enabled in the edit state alone, so true is the right state.
    // The call is needed because the new selection may allow removing.
    EnableChargeTypeButtons(true);
}

void CCostTypeDlg::OnRemoveChargeType()
{
    // The row is remembered because the refill after the deletion loses the selection.
    const int nSel = m_cEvents.GetCurSel();
    const long nRecNo = m_cEvents.GetSelRecNo();
    // Moves m_byEvent to the record behind the selected row. A number of 0 or less means no row,
    // and a link deleted meanwhile is reported in the same way.
    if (nRecNo <= 0 || !m_byEvent.GoTo(nRecNo) || m_byEvent.IsDeleted())
    {
        MessageBoxA(CText(IDS_COSTTYPE_LOCATING, true), CText(IDS_COSTTYPE_REMOVE, true), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (MessageBoxA(CText(IDS_RECEIPT_SURE, true), CText(IDS_COSTTYPE_REMOVE, true), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    BeginWaitCursor();
    {
        CRecordLock lock(m_byEvent);
        // Tested again under the lock, since another station may have deleted the link while the
        // question was open.
        if (!lock.IsLocked() || m_byEvent.IsDeleted())
        {
            EndWaitCursor();
            return;
        }
        const CText strTitle = m_byEvent.GetString("COSTTYPE") + " " + m_byEvent.GetString("EVENT");
        CLogFileScope log(m_byEvent, strTitle.c_str());
        if (log.IsOpen())
            m_byEvent.Delete();
    }
    EndWaitCursor();
    // The next link, or the last when the removed one was last.
    const int nRows = m_cEvents.Refill();
    if (nRows > 0)
    {
        // After the removal the next link has moved up into the same row. With four rows, removing
        // row 1 selects row 1 again, now the former row 2; removing row 3 leaves three rows, and 3
        // is not below 3, so row 2 is selected.
        const int nRow = nSel < nRows ? nSel : nRows - 1;
        (void)m_cEvents.SelectRecNo(m_cEvents.GetRecNo(nRow));
    }
    // With the last link gone there is no selection, and this call disables the remove button.
    EnableChargeTypeButtons(true);
}
