// The find list; see FindDlg.h.
#include "KelDlg/FindDlg.h"

#include "KelDlg/KelDlgTexts.h"
#include "KelDlg/SimpleAddDlg.h"
#include "QORDB32/DBView.h"
#include "win/User.h"

#include <algorithm>
#include <memory>

namespace
{

// Lines read per fill: the list shows a window of the records around the
// current one, so a large file costs one bounded walk, never a full scan.
constexpr int kMaxLines = 400;

// The list's id in the templates built here; a module's own template may use another, which
// PrepareTemplate looks up.
constexpr int IDC_FIND_LIST = 1000;

// Templates for find lists whose module declares none.
const DLGITEM s_aPageItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
};
// A modal list needs buttons to accept or give up. The page version has none, because there a
// selection is reported at once.
const DLGITEM s_aModalItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};

// The id of the first list box of template nID; registers a plain template
// when the module has none.
int PrepareTemplate(UINT nID, bool bModal)
{
    // May be called repeatedly for one template: DoModal or Create calls it first and InitDialog
    // again. The first call registers what is missing, later calls find it and return the same
    // list id.
    CDlgTemplate tpl;
    if (!CDlgTemplate::Find(nID, tpl))
    {
        const CText strCaption = KelDlgText(IDS_FIND_CAPTION);
        if (bModal)
            CDlgTemplate::Register(nID, strCaption, s_aModalItems, std::size(s_aModalItems));
        else
            CDlgTemplate::Register(nID, strCaption, s_aPageItems, std::size(s_aPageItems));
        return IDC_FIND_LIST;
    }
    for (std::size_t i = 0; i < tpl.nItems; ++i)
        if (tpl.pItems[i].nKind == DLG_LISTBOX)
            return tpl.pItems[i].nID;
    // A template without a list box gives 0, and GetList then answers null.
    return 0;
}

} // namespace

// Mode 0 is a list living inside another dialog and is passed to the base as mode 2; any other
// mode is a modal choice and is passed as 1. Later code tests m_nMode and not the base's value.
CFindDlg::CFindDlg(UINT nIDTemplate, CWnd* pParent, int nMode, CPermission* pPermission)
    : CQorDlg(nIDTemplate, pParent, nMode == 0 ? 2 : 1, pPermission), m_nMode(nMode), m_pParentWnd(pParent)
{
    MapMessage(WM_FINDDLG_GOTO, &CFindDlg::OnGotoMessage);
    MapMessage(WM_FINDDLG_REPLY, &CFindDlg::OnReplyMessage);
}

CFindDlg::CFindDlg(UINT nIDTemplate, CWnd* pParent, CPermission* pPermission, int nTab, CThumbButton* pButton)
    : CQorDlg(nIDTemplate, pParent, 2, pPermission, nTab, pButton), m_nMode(0), m_pParentWnd(pParent)
{
    MapMessage(WM_FINDDLG_GOTO, &CFindDlg::OnGotoMessage);
    MapMessage(WM_FINDDLG_REPLY, &CFindDlg::OnReplyMessage);
}

CFindDlg::~CFindDlg() = default;

void CFindDlg::SetField(const char* pszField)
{
    m_strField = pszField ? pszField : "";
}

void CFindDlg::AddField(const char* pszField)
{
    if (pszField && *pszField)
        m_vecFields.emplace_back(pszField);
}

void CFindDlg::SetListField(const char* pszField)
{
    // When set, this field alone makes up the line, and SetField and AddField have no effect on
    // it.
    m_strListField = pszField ? pszField : "";
}

void CFindDlg::SetNumLines(int nLines)
{
    m_nNumLines = std::max(1, nLines);
}

void CFindDlg::SetTabStops(int nCount, const int* pStops)
{
    // The stops are kept as well as applied, so they may be set before the list box exists;
    // InitDialog applies them then. The headings work the same way.
    m_vecTabStops.assign(pStops, pStops + std::max(0, nCount));
    if (CListBox* pList = GetList())
        pList->SetTabStops(static_cast<int>(m_vecTabStops.size()), m_vecTabStops.data());
}

void CFindDlg::SetHeadings(const char* pszHeadings)
{
    m_strHeadings = pszHeadings ? pszHeadings : "";
    if (CListBox* pList = GetList())
        pList->SetHeadings(m_strHeadings.c_str());
}

CDBViewOuter* CFindDlg::GetIndexView(int nIndex) const
{
    // A negative index means the current one. Slots other than 0 and 1 answer null, so callers
    // test the result.
    if (nIndex < 0)
        nIndex = m_nIndex;
    return nIndex >= 0 && nIndex < 2 ? m_apIndex[nIndex] : nullptr;
}

CListBox* CFindDlg::GetList() const
{
    return m_nListID ? GetDlgItemAs<CListBox>(this, m_nListID) : nullptr;
}

long CFindDlg::GetSelectedRecNo() const
{
    return m_nSelectedRecNo;
}

int CFindDlg::GetLineCount() const
{
    return static_cast<int>(m_vecRecNos.size());
}

CText CFindDlg::GetLineText(int nLine) const
{
    CText strText;
    if (CListBox* pList = GetList())
        pList->GetText(nLine, strText);
    return strText;
}

int CFindDlg::InitDialog()
{
    // The list id must be known before anything below calls GetList.
    m_nListID = PrepareTemplate(GetTemplateID(), m_nMode != 0);
    if (!CQorDlg::InitDialog())
        return 0;
    if (CListBox* pList = GetList())
    {
        if (!m_vecTabStops.empty())
            pList->SetTabStops(static_cast<int>(m_vecTabStops.size()), m_vecTabStops.data());
        if (!m_strHeadings.IsEmpty())
            pList->SetHeadings(m_strHeadings.c_str());
        if (m_nExtent > 0)
            pList->SetHorizontalExtent(m_nExtent);
        AddCommand(m_nListID, m_nListID, LBN_SELCHANGE, [this](UINT) { OnSelChange(); });
        AddCommand(m_nListID, m_nListID, LBN_DBLCLK, [this](UINT) { OnDblClk(); });
    }
    // Filled last, when tab stops, headings and extent are in place.
    FillListBox();
    return 1;
}

INT_PTR CFindDlg::DoModal()
{
    // The template must exist before the dialog layer looks it up.
    m_nListID = PrepareTemplate(GetTemplateID(), true);
    return CQorDlg::DoModal();
}

BOOL CFindDlg::Create(CWnd* pParent)
{
    m_nListID = PrepareTemplate(GetTemplateID(), m_nMode != 0);
    // The parent given here also becomes the receiver of choices when no separate notify window is
    // set.
    if (pParent)
        m_pParentWnd = pParent;
    return CQorDlg::Create(pParent ? pParent : m_pParentWnd);
}

CText CFindDlg::GetLine()
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView)
        return {};
    if (!m_strListField.IsEmpty())
        return pView->GetString(m_strListField, 1);
    // With SetField("A") and AddField("B"), the line is the value of A, a tab, and the value of B.
    // Without a first field the line starts with the tab, so the columns keep their places.
    CText strLine = m_strField.IsEmpty() ? CText() : pView->GetString(m_strField, 1);
    for (const CText& strField : m_vecFields)
        strLine += "\t" + pView->GetString(strField, 1);
    return strLine;
}

void CFindDlg::FillListBox()
{
    CListBox* pList = GetList();
    CDBViewOuter* pView = GetIndexView();
    // Line n of the list box belongs to m_vecRecNos[n], so both are emptied and filled together.
    // This needs a list box that appends its lines; a sorting style would break the pairing.
    m_vecRecNos.clear();
    if (pList)
        pList->ResetContent();
    if (!pList || !pView || !pView->IsOpen())
        return;

    const long nCurrent = pView->RecNo();
    // Start half a window before the current record so that it is listed
    // with its neighbours on both sides.
    bool bOnRecord = false;
    // With the view on the 1000th record in order, 200 steps back start the list at the 800th, and
    // 400 lines reach the 1199th. If the steps run out sooner, the list starts at the top.
    if (nCurrent > 0)
    {
        bOnRecord = true;
        for (int i = 0; i < kMaxLines / 2; ++i)
            if (!pView->Skip(-1))
            {
                bOnRecord = pView->GoTop() != 0;
                break;
            }
    }
    else
        bOnRecord = pView->GoTop() != 0;

    for (int n = 0; bOnRecord && n < kMaxLines; ++n)
    {
        pList->AddString(GetLine());
        m_vecRecNos.push_back(pView->RecNo());
        bOnRecord = pView->Skip(1) != 0;
    }
    // Put the view back where it stood, on no record included.
    pView->GoTo(nCurrent > 0 ? nCurrent : -1);

    // Read back from the view and not taken from nCurrent, so the selection follows where the view
    // really stands. If that record is not among the lines, the selection becomes -1.
    const long nSelect = pView->RecNo();
    auto it = std::find(m_vecRecNos.begin(), m_vecRecNos.end(), nSelect);
    if (it != m_vecRecNos.end())
    {
        pList->SetCurSel(static_cast<int>(it - m_vecRecNos.begin()));
        m_nSelectedRecNo = nSelect;
    }
    else
        m_nSelectedRecNo = -1;
    // The first record selected counts as shown, which gives OnReplyMessage something to return to
    // before any choice was confirmed.
    if (m_nShownRecNo < 0)
        m_nShownRecNo = m_nSelectedRecNo;
    Hook();
}

bool CFindDlg::SelectRecNo(long nRecNo, bool bNotify)
{
    // A listed record is selected without moving the view. One outside the loaded lines moves the
    // view there first, because FillListBox builds its lines around the view's position.
    auto it = std::find(m_vecRecNos.begin(), m_vecRecNos.end(), nRecNo);
    if (it == m_vecRecNos.end())
    {
        CDBViewOuter* pView = GetIndexView();
        if (!pView || nRecNo <= 0 || !pView->GoTo(nRecNo))
            return false;
        FillListBox();
        it = std::find(m_vecRecNos.begin(), m_vecRecNos.end(), nRecNo);
        if (it == m_vecRecNos.end())
            return false;
    }
    if (CListBox* pList = GetList())
        pList->SetCurSel(static_cast<int>(it - m_vecRecNos.begin()));
    m_nSelectedRecNo = nRecNo;
    // Selecting a line from code raises no LBN_SELCHANGE, so the owner hears of it only through
    // this call.
    if (bNotify)
        Notify(nRecNo);
    return true;
}

bool CFindDlg::FindKey(const char* pszKey)
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView || !pView->IsOpen())
        return false;
    // A refusing hook leaves view and list alone; the answer then just says whether the view
    // stands on a record.
    if (!PreFind())
        return pView->RecNo() > 0;
    CText strTyped = pszKey ? pszKey : "";
    if (m_nSearchKeyLength > 0)
        strTyped = strTyped.Left(m_nSearchKeyLength);
    // For "AB" typed and a key padded to 10 characters, "AB" alone is sought, which finds the
    // first key beginning with it. An empty text keeps the full key.
    CText strKey = pView->Key(strTyped);
    // A shorter typed key finds the first key that begins with it.
    if (!strTyped.IsEmpty() && strTyped.GetLength() < strKey.GetLength())
        strKey = strKey.Left(strTyped.GetLength());
    // Falls back to the last record, so this fails only when the bottom cannot be reached either.
    // PostFind is skipped then.
    if (!pView->SeekSoft(strKey) && !pView->GoBottom())
    {
        FillListBox();
        return false;
    }
    FillListBox();
    PostFind();
    return true;
}

void CFindDlg::OnSelChange()
{
    CListBox* pList = GetList();
    if (!pList || m_bDisabled)
        return;
    const int nLine = pList->GetCurSel();
    if (nLine < 0 || nLine >= static_cast<int>(m_vecRecNos.size()))
        return;
    // A modal list just remembers the line until OK. A page list reports it at once, and the
    // owner's reply decides whether the selection stays.
    m_nSelectedRecNo = m_vecRecNos[nLine];
    if (m_nMode == 0)
        Notify(m_nSelectedRecNo);
}

void CFindDlg::OnDblClk()
{
    if (m_nMode != 0)
        OnOK();
}

void CFindDlg::Notify(long nRecNo)
{
    CWnd* pNotify = m_pNotifyWnd ? m_pNotifyWnd : m_pParentWnd;
    // Posted and not sent, so the owner moves its view after the list box's own handler has
    // returned.
    if (pNotify && nRecNo > 0)
        pNotify->PostMessage(WM_FINDDLG_CHOSEN, 0, static_cast<LPARAM>(nRecNo));
}

BOOL CFindDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Mapped commands come first. The ids below are for templates that carry their own search or
    // New button, and they count only if the control exists in this dialog.
    if (CQorDlg::OnCommand(wParam, lParam))
        return TRUE;
    constexpr int kSearch = 2003;
    constexpr int kSearchEdit = 2015;
    constexpr int kNew = 2016;
    const int nID = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED || (nID != kSearch && nID != kNew) || !GetDlgItem(nID))
        return FALSE;
    if (nID == kNew)
        OnNew();
    else if (GetDlgItem(kSearchEdit))
        (void)FindKey(GetDlgItemText(kSearchEdit).c_str());
    return TRUE;
}

void CFindDlg::OnOK()
{
    CDBViewOuter* pView = GetIndexView();
    // The view is moved to the choice before closing, so the caller finds it on the selected
    // record. With no selection, or a record that can't be reached, the dialog beeps and stays
    // open.
    if (m_nSelectedRecNo <= 0 || !pView || !pView->GoTo(m_nSelectedRecNo))
    {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

void CFindDlg::OnCancel()
{
    // After a cancel GetSelectedRecNo answers -1. The view itself is not moved back.
    m_nSelectedRecNo = -1;
    CQorDlg::OnCancel();
}

LRESULT CFindDlg::OnGotoMessage(WPARAM, LPARAM lParam)
{
    GoTo(static_cast<long>(lParam), 0);
    return 0;
}

LRESULT CFindDlg::OnReplyMessage(WPARAM wParam, LPARAM lParam)
{
    // With record 12 shown and 15 clicked, a reply of 1 makes 15 the shown record, while 0 selects
    // 12 again. That reselection does not notify, or the two windows would keep answering each
    // other.
    if (wParam)
        m_nShownRecNo = static_cast<long>(lParam);
    else if (m_nShownRecNo > 0)
        SelectRecNo(m_nShownRecNo, false);
    return 0;
}

// ---- Own virtual operations ----------------------------------------------------

CSimpleAddDlg* CFindDlg::CreateNewDlg()
{
    // The caller owns the dialog. Null tells OnNew that there is no entry form and that the notify
    // window should handle the command.
    return m_nNewTemplate ? new CSimpleAddDlg(m_nNewTemplate, this) : nullptr;
}

CText CFindDlg::AddNewItem(const char* pszText)
{
    CDBViewOuter* pView = GetIndexView();
    return pView ? pView->AddItem(pszText) : CText();
}
int CFindDlg::PreFind() { return 1; }
void CFindDlg::PostFind() {}
int CFindDlg::PreIndex1() { return 1; }
int CFindDlg::PreIndex2() { return 1; }
int CFindDlg::PreIndex3() { return 1; }
int CFindDlg::PreIndex4() { return 1; }
int CFindDlg::PreIndex5() { return 1; }
void CFindDlg::PostIndex1() {}
void CFindDlg::PostIndex2() {}
void CFindDlg::PostIndex3() {}
void CFindDlg::PostIndex4() {}
void CFindDlg::PostIndex5() {}
// DisableActions works through this answer, so an override that should respect it must test the
// flag or call the base.
int CFindDlg::PreNew() { return !m_bActionsDisabled; }
void CFindDlg::PostNew() {}

void CFindDlg::OnNew()
{
    if (m_bDisabled || !PreNew())
        return;
    std::unique_ptr<CSimpleAddDlg> pEntry(CreateNewDlg());
    if (!pEntry)
    {
        CWnd* pNotify = m_pNotifyWnd ? m_pNotifyWnd : m_pParentWnd;
        // Sent and not posted, so PostNew runs after the receiver has finished with the command.
        if (m_nCommandID && pNotify)
            pNotify->SendMessage(WM_COMMAND, MAKEWPARAM(m_nCommandID, BN_CLICKED), 0);
        PostNew();
        return;
    }
    constexpr int kSearchEdit = 2015;
    CText strSearch;
    // The text already searched for is offered as the new item's text: from this dialog's own
    // search edit, else from the parent's.
    if (GetDlgItem(kSearchEdit))
        strSearch = GetDlgItemText(kSearchEdit);
    else if (auto* pParent = dynamic_cast<CQorDlg*>(m_pParentWnd); pParent && pParent->GetDlgItem(kSearchEdit))
        strSearch = pParent->GetDlgItemText(kSearchEdit);
    pEntry->SetText(strSearch.c_str());
    if (pEntry->DoModal() == IDOK)
    {
        const CText strCode = AddNewItem(pEntry->GetText().c_str());
        CDBViewOuter* pView = GetIndexView();
        // An empty code means that nothing was added. Otherwise the view must stand on the new
        // record, since its number is taken from there.
        if (strCode.IsEmpty() || !pView || pView->RecNo() <= 0)
            OnNewRefused();
        else if (m_nMode != 0)
        {
            m_nSelectedRecNo = pView->RecNo();
            EndDialog(IDOK);
        }
        else
        {
            // A page list refills to include the new record, selects it silently and then notifies
            // once.
            const long nRecNo = pView->RecNo();
            FillListBox();
            (void)SelectRecNo(nRecNo, false);
            m_nSelectedRecNo = nRecNo;
            Notify(nRecNo);
        }
    }
    PostNew();
}

void CFindDlg::ChangeIndex(int nIndex)
{
    if (nIndex < 0 || nIndex > 1 || !m_apIndex[nIndex])
        return;
    if (nIndex == 1 && !PreIndex1())
        return;
    // Read from the old view before m_nIndex changes, so the new order opens on the same record.
    const long nRecNo = GetIndexView() ? GetIndexView()->RecNo() : -1;
    m_nIndex = nIndex;
    if (nRecNo > 0)
        GetIndexView()->GoTo(nRecNo);
    FillListBox();
    if (nIndex == 1)
        PostIndex1();
}

int CFindDlg::GoTo(long nRecNo, int bNotify)
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView || nRecNo <= 0 || !pView->GoTo(nRecNo))
        return 0;
    // The view was moved first, because SelectRecNo leaves it alone when the record is already
    // listed.
    return SelectRecNo(nRecNo, bNotify != 0) ? 1 : 0;
}

void CFindDlg::Disable()
{
    // The flag stops OnSelChange and OnNew, and the disabled list box stops clicks. Filling and
    // selecting from code still work, so the owner can keep the list in step during an edit.
    m_bDisabled = true;
    if (CListBox* pList = GetList())
        pList->EnableWindow(FALSE);
}

void CFindDlg::Enable()
{
    m_bDisabled = false;
    if (CListBox* pList = GetList())
        pList->EnableWindow(TRUE);
}

void CFindDlg::Minimise()
{
    ShowWindow(SW_HIDE);
}

void CFindDlg::Restore()
{
    ShowWindow(SW_SHOW);
}

void CFindDlg::Hook() {}

void CFindDlg::Close()
{
    if (IsOpen())
    {
        // A modal dialog must end through EndDialog so that DoModal returns; a modeless one is
        // simply destroyed.
        if (IsModal())
            EndDialog(IDCANCEL);
        else
            DestroyWindow();
    }
}

void CFindDlg::Focus()
{
    if (CListBox* pList = GetList())
        GotoDlgCtrl(pList);
}

void CFindDlg::SetIndex(int nIndex, CDBViewOuter* pView)
{
    if (nIndex >= 0 && nIndex < 2)
        m_apIndex[nIndex] = pView;
    // Refills only for the slot in use. Before the window is open nothing is drawn, as InitDialog
    // fills the list later.
    if (nIndex == m_nIndex && IsOpen())
        FillListBox();
}

int CFindDlg::Next()
{
    CDBViewOuter* pView = GetIndexView();
    // Steps from the selected record and not from where the view happens to stand. At the end the
    // view returns to that record and the answer is 0.
    if (!pView || m_nSelectedRecNo <= 0 || !pView->GoTo(m_nSelectedRecNo))
        return 0;
    if (!pView->Skip(1))
    {
        pView->GoTo(m_nSelectedRecNo);
        return 0;
    }
    return SelectRecNo(pView->RecNo(), m_nMode == 0) ? 1 : 0;
}

int CFindDlg::Previous()
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView || m_nSelectedRecNo <= 0 || !pView->GoTo(m_nSelectedRecNo))
        return 0;
    if (!pView->Skip(-1))
    {
        pView->GoTo(m_nSelectedRecNo);
        return 0;
    }
    return SelectRecNo(pView->RecNo(), m_nMode == 0) ? 1 : 0;
}

void CFindDlg::DisableActions(int bDisable)
{
    m_bActionsDisabled = bDisable != 0;
}
