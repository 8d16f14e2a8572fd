// The search page of the bookings dialog; see ClientFindDlg.h.
#include "ClientFindDlg.h"

#include "BookingsDlg.h"
#include "Kel234Ids.h"

#include "KELCPNT/AdvanceBooking.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

namespace
{

// WS_GROUP on the first radio button opens the group that the second one joins. Find is the
// default button, so Enter in the edit field starts the search.
const DLGITEM s_aItemsClientFind[] = {
    {.nID = IDC_234_FIND_EDIT, .nKind = DLG_EDIT, .pszText = "Find", .pszTip = "The client's name or barcode to be found",
     .dwStyle = ES_AUTOHSCROLL, .x = 30, .y = 3, .cx = 120, .cy = 12, .nLabelCx = 26},
    {.nID = IDC_234_FIND, .nKind = DLG_BUTTON, .pszText = "&Find", .pszTip = "Find", .dwStyle = BS_DEFPUSHBUTTON,
     .x = 154, .y = 2, .cx = 40, .cy = 14},
    {.nID = IDC_234_BY_NAME, .nKind = DLG_RADIO, .pszText = "Name", .pszTip = "Display clients in name order",
     .dwStyle = WS_GROUP, .x = 202, .y = 4, .cx = 40, .cy = 10},
    {.nID = IDC_234_BY_BARCODE, .nKind = DLG_RADIO, .pszText = "Barcode", .pszTip = "Display clients in barcode order",
     .x = 244, .y = 4, .cx = 50, .cy = 10},
    {.nID = IDC_234_PREVIOUS, .nKind = DLG_BUTTON, .pszText = "&Previous", .pszTip = "Display the previous client",
     .x = 316, .y = 2, .cx = 56, .cy = 14},
    {.nID = IDC_234_NEXT, .nKind = DLG_BUTTON, .pszText = "&Next", .pszTip = "Display the next client", .x = 374,
     .y = 2, .cx = 50, .cy = 14},
    {.nID = IDC_234_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the client",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS, .x = 2, .y = 20, .cx = 200, .cy = 72},
    {.nID = IDC_234_FIND_BAR, .nKind = DLG_SCROLLBAR, .dwStyle = SBS_VERT, .x = 202, .y = 20, .cx = 8, .cy = 72},
    {.nID = IDC_234_NAME, .nKind = DLG_EDIT, .pszText = "Name", .pszTip = "Name of the client",
     .dwStyle = ES_READONLY | ES_AUTOHSCROLL, .x = 258, .y = 20, .cx = 166, .cy = 12, .nLabelCx = 40},
    {.nID = IDC_234_ADDRESS, .nKind = DLG_EDIT, .pszText = "Address", .pszTip = "Address of the client",
     .dwStyle = ES_READONLY | ES_MULTILINE | WS_VSCROLL, .x = 258, .y = 36, .cx = 166, .cy = 40, .nLabelCx = 40},
    {.nID = IDC_234_MESSAGE, .nKind = DLG_EDIT, .pszText = "Message", .pszTip = "Message",
     .dwStyle = ES_READONLY | ES_AUTOHSCROLL, .x = 258, .y = 80, .cx = 166, .cy = 12, .nLabelCx = 40},
};
const CDlgTemplateReg s_regClientFind(IDD_234_CLIENT_FIND, "", s_aItemsClientFind, 426, 96);

// Lines the list shows at once, and its one tab stop (dialog units).
constexpr int kLinesClientFind = 5;
const int s_aTabStopsClientFind[] = {65};
// The find list's numeric setting for this page.
constexpr int kFindSetting = 1000;

} // namespace

CClientFindDlg::CClientFindDlg(CBookingsDlg* pParent, int nTab, CThumbButton* pButton)
    : CFindDlg(IDD_234_CLIENT_FIND, pParent, nullptr, nTab, pButton), m_pOwner(pParent)
{
    // Before the find list's own entries: these come first.
    MapCommand(IDC_234_FIND, BN_CLICKED, &CClientFindDlg::OnFind);
    MapCommand(IDC_234_NEXT, BN_CLICKED, &CClientFindDlg::OnNext);
    MapCommand(IDC_234_PREVIOUS, BN_CLICKED, &CClientFindDlg::OnPrevious);
    MapCommand(IDC_234_FIND_LIST, LBN_SELCHANGE, &CClientFindDlg::OnSelChangeList);
    // The range covers both order buttons with one handler; OnOrder tells them apart by the id it
    // receives.
    MapCommandRange(IDC_234_BY_NAME, IDC_234_BY_BARCODE, BN_CLICKED, &CClientFindDlg::OnOrder);
    MapMessage(WM_VSCROLL, &CClientFindDlg::OnVScroll);
}

CClientFindDlg::~CClientFindDlg() = default;

void CClientFindDlg::DoDataExchange(CDataExchange* pDX)
{
    CFindDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_234_FIND_LIST, m_list);
}

int CClientFindDlg::InitDialog()
{
    SetListField("BARCODE_NAME");
    SetNumLines(kLinesClientFind);
    SetTabStops(static_cast<int>(std::size(s_aTabStopsClientFind)), s_aTabStopsClientFind);
    SetSetting(kFindSetting);
    // The views are opened before anything else touches them: the lines below seek in m_lookup and
    // position m_byName.
    m_byName.MustUse(0, 1);
    m_byBarcode.MustUse(0, 1);
    m_lookup.MustUse(0, 1);
    // The list opens on the current borrower, who outlives the dialog.
    const CText strCurrent = m_pOwner->GetAdvanceBooking()->GetBarcode().GetText();
    // m_byName is in name order, so the barcode is sought in m_lookup and the record number
    // carried over. If the seek ends on record 40, the name view goes to 40. An empty or unknown
    // barcode opens the list at the first name.
    if (!strCurrent.IsEmpty() && m_lookup.Seek(m_lookup.Key(strCurrent.c_str())))
        m_byName.GoTo(m_lookup.RecNo());
    else
        m_byName.GoTop();
    // These index numbers are a rule for the whole page: 0 is name order and 1 is barcode order.
    // PreFind, PositionOnBarcode and OnOrder use the bare numbers, so the two calls must not be
    // swapped.
    SetIndex(0, &m_byName);
    SetIndex(1, &m_byBarcode);
    if (!CFindDlg::InitDialog())
        return 0;
    m_list.SetNumLines(kLinesClientFind);
    m_list.Attach(GetDlgItem(IDC_234_FIND_BAR));
    CheckRadioButton(IDC_234_BY_NAME, IDC_234_BY_BARCODE, IDC_234_BY_NAME);
    if (auto* pPrevious = GetDlgItemAs<CButton>(this, IDC_234_PREVIOUS))
        pPrevious->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PREVIOUS")));
    if (auto* pNext = GetDlgItemAs<CButton>(this, IDC_234_NEXT))
        pNext->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_NEXT")));
    // m_full has to be open before PostInitDialog, which reaches ShowDetails through
    // TransferBorrower and reads the address there.
    m_full.MustUse(0, 1);
    m_family.MustUse(0, 1);
    m_nonStud.MustUse(0, 1);
    return 1;
}

void CClientFindDlg::PostInitDialog()
{
    CFindDlg::PostInitDialog();
    TransferBorrower();
}

// This is no message handler: it moves the index view to the record of the selected line and tells
// whether that worked. A deleted record counts as no borrower. Callers read fields from
// GetIndexView() only after it returned true, since the view may otherwise stand on another record
// than the line shows.
bool CClientFindDlg::OnSelectedBorrower()
{
    CDBViewOuter* pView = GetIndexView();
    const long nRecNo = GetSelectedRecNo();
    return pView && nRecNo > 0 && pView->GoTo(nRecNo) && !pView->IsDeleted();
}

// With no usable selection the bookings dialog keeps the borrower it has. ShowDetails comes last
// and positions the view again for itself, which lets PositionOnBarcode call it without a
// transfer.
void CClientFindDlg::TransferBorrower()
{
    if (!OnSelectedBorrower())
        return;
    CDBViewOuter& view = *GetIndexView();
    m_pOwner->UpdateBarcode(view.GetString("BARCODE").c_str());
    m_pOwner->UpdateBLC(view.GetString("BORRCAT").c_str());
    m_pOwner->UpdatePIN(view.GetString("PIN").c_str());
    m_pOwner->UpdateMode1(view.GetString("MODE1").c_str());
    m_pOwner->UpdateMode2(view.GetString("MODE2").c_str());
    m_pOwner->UpdateMode3(view.GetString("MODE3").c_str());
    ShowDetails();
}

void CClientFindDlg::ShowDetails()
{
    if (!OnSelectedBorrower())
        return;
    CDBViewOuter& view = *GetIndexView();
    // The address starts as the borrower's own and changes only if his master is found. For a
    // borrower on record 12 with a master on record 5, the address field gets the master's name, a
    // line break and the address of record 5, while name and message still come from record 12. A
    // master not on file leaves the borrower's own address without a heading name.
    long nAddressRecNo = view.RecNo();
    CText strPrefix;
    const CText strMaster = view.GetString("MASTER");
    if (!strMaster.IsEmpty() && m_lookup.Seek(m_lookup.Key(strMaster.c_str())) && m_lookup.RecNo() > 0)
    {
        // A member lives at his master's address, under the master's name.
        nAddressRecNo = m_lookup.RecNo();
        strPrefix = m_lookup.GetString("BORROWER_NAME") + "\r\n";
    }
    SetDlgItemText(IDC_234_NAME, view.GetString("BORROWER_NAME").c_str());
    CText strAddress = strPrefix;
    // If the address record cannot be reached, the field is still overwritten, with the master's
    // name or with nothing, so the former borrower's address does not remain.
    if (m_full.GoTo(nAddressRecNo))
        strAddress += m_full.GetString("ADDRESS");
    SetDlgItemText(IDC_234_ADDRESS, strAddress.c_str());
    SetDlgItemText(IDC_234_MESSAGE, view.GetString("MESSAGE").c_str());
}

void CClientFindDlg::PositionOnBarcode(const char* pszBarcode, bool bForce)
{
    // The actions go off before the early return below, so they are off even when the list need
    // not move. A bookings page sets them again in its UpdateActionButtons.
    DisableActions(TRUE);
    const CText strBarcode = pszBarcode ? pszBarcode : "";
    bool bReposition = true;
    // The list may stay only if its selected line already has this barcode, the barcode is on file
    // and bForce is false. With "B2" selected and on file, a call for "B2" returns early, while
    // the same call with bForce goes on to reposition.
    if (OnSelectedBorrower() && GetIndexView()->GetString("BARCODE") == strBarcode)
    {
        CDBViewOuter* pBarcodes = GetIndexView(1);
        const bool bOnFile = pBarcodes && !strBarcode.IsEmpty() && pBarcodes->Seek(pBarcodes->Key(strBarcode.c_str()));
        bReposition = !bOnFile || bForce;
    }
    if (!bReposition)
        return;
    // GoTo wants a record number, so the barcode is sought in m_lookup whichever order the list is
    // in.
    if (!strBarcode.IsEmpty() && m_lookup.Seek(m_lookup.Key(strBarcode.c_str())))
        GoTo(m_lookup.RecNo(), TRUE);
    else
        FillListBox();
    ShowDetails();
}

int CClientFindDlg::PreFind()
{
    CDBViewOuter* pView = GetIndexView();
    if (!pView || !pView->IsOpen())
        return 1;
    CText strText = GetDlgItemText(IDC_234_FIND_EDIT);
    // Only barcode order needs the stored form; a name is sought as typed.
    if (GetIndex() == 1)
        strText = CQorControl::m_sParams.Rearrange(strText.c_str());
    // The whole text goes through Key first, so that the cut below is made in the index's own
    // form. If "Smi" gives a key 30 characters long, 3 is less than 30 and only the first 3
    // characters of the key are sought. An empty text is not cut: its full key is sought.
    CText strKey = pView->Key(strText.c_str());
    // A shorter text finds the first key that begins with it.
    if (!strText.IsEmpty() && strText.GetLength() < strKey.GetLength())
        strKey = strKey.Left(strText.GetLength());
    if (!pView->SeekSoft(strKey.c_str()))
        pView->GoBottom();
    return 1;
}

void CClientFindDlg::PostFind()
{
    TransferBorrower();
}

// bDisable reaches the base class only. The three buttons of the bookings dialog are disabled
// whatever its value, so a call with FALSE does not enable them.
void CClientFindDlg::DisableActions(int bDisable)
{
    CFindDlg::DisableActions(bDisable);
    m_pOwner->EnableControl(IDC_234_EXTEND, FALSE);
    m_pOwner->EnableControl(IDC_234_CANCEL_BOOKING, FALSE);
    m_pOwner->EnableControl(IDC_234_EDIT, FALSE);
}

void CClientFindDlg::OnFind()
{
    // The search is this page's own (PreFind); the list then shows it.
    PreFind();
    // The order counts: PreFind places the view, the refill shows that place, and PostFind then
    // hands over the line selected in the refilled list.
    FillListBox();
    PostFind();
}

// Here, as in OnPrevious and OnSelChangeList, the base class moves first and the transfer follows,
// because TransferBorrower takes whatever line is selected at that moment.
void CClientFindDlg::OnNext()
{
    Next();
    TransferBorrower();
}

void CClientFindDlg::OnPrevious()
{
    Previous();
    TransferBorrower();
}

void CClientFindDlg::OnSelChangeList()
{
    OnSelChange();
    TransferBorrower();
}

LRESULT CClientFindDlg::OnVScroll(WPARAM, LPARAM)
{
    TransferBorrower();
    return 0;
}

// The ids 2006 and 2007 become index 0 and 1, the numbers given to SetIndex in InitDialog.
void CClientFindDlg::OnOrder(UINT nID)
{
    ChangeIndex(nID == IDC_234_BY_BARCODE ? 1 : 0);
}
