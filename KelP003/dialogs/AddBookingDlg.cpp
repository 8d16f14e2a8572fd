/*
 * Runs the part-day booking dialog, from its template to the checks on OK. InitDialog moves the
 * defaults into the controls; PostInitDialog then switches proposing on and makes the first
 * proposal, and later barcode edits make new ones. OnOK reads the controls back into the members,
 * which the caller fetches through the getters once the dialog has ended. The limits, the barcode,
 * the bookings view and the copy and hide options must be set before the dialog runs, because the
 * opening steps use them.
 */
#include "dialogs/AddBookingDlg.h"

#include "desk/CirculateDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBooking.h"

#include <algorithm>
#include <string>

namespace
{

// WS_GROUP on "This copy" starts the radio group, and the order of the two buttons gives the
// numbers DDX_Radio uses: 0 for this copy, 1 for any copy. Keep both as they are.
const DLGITEM s_aItems5702[] = {
    {.nID = CAddBookingDlg::IDC_BARCODE_LABEL, .nKind = DLG_STATIC, .pszText = "Barcode",
     .pszTip = "The barcode of the item to be booked"},
    {.nID = CAddBookingDlg::IDC_BARCODE, .nKind = DLG_EDIT, .pszTip = "The barcode of the item to be booked",
     .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP},
    {.nID = CAddBookingDlg::IDC_DATE, .nKind = DLG_DATEEDIT, .pszText = "Date",
     .pszTip = "The date on which the item is required", .dwStyle = WS_TABSTOP},
    {.nID = CAddBookingDlg::IDC_SLOT_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Slot name"},
    {.nID = CAddBookingDlg::IDC_FROM, .nKind = DLG_EDIT, .pszText = "From",
     .pszTip = "The first time period for which the item is required", .dwStyle = ES_NUMBER | WS_TABSTOP,
     .pszGroup = "Slot name"},
    {.nID = CAddBookingDlg::IDC_TO, .nKind = DLG_EDIT, .pszText = "To",
     .pszTip = "The last time period for which the item is required", .dwStyle = ES_NUMBER | WS_TABSTOP,
     .pszGroup = "Slot name"},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Book"},
    {.nID = CAddBookingDlg::IDC_THIS_COPY, .nKind = DLG_RADIO, .pszText = "This copy",
     .pszTip = "Book this specific copy", .dwStyle = WS_GROUP | WS_TABSTOP, .pszGroup = "Book"},
    {.nID = CAddBookingDlg::IDC_ANY_COPY, .nKind = DLG_RADIO, .pszText = "Any copy", .pszTip = "Book any available copy",
     .pszGroup = "Book"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Add the booking",
     .dwStyle = BS_DEFPUSHBUTTON | WS_TABSTOP},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .dwStyle = WS_TABSTOP},
    {.nID = CAddBookingDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help",
     .dwStyle = WS_TABSTOP},
};
const CDlgTemplateReg s_reg5702(CAddBookingDlg::IDD, "Add: Booking: Circulate: Kel", s_aItems5702);

CText Text(unsigned nID) { return CText(nID, true); }

CText Number(int n) { return CText(std::to_string(n)); }

} // namespace

CAddBookingDlg::CAddBookingDlg(CWnd* pParent)
    : CQorDlg(IDD, pParent),
      m_nTo(CQorControl::m_sParams.GetMaxBookingSlot()),
      m_nFrom(CQorControl::m_sParams.GetMinBookingSlot()),
      m_pParent(pParent)
{
    MapMessage(WM_SYSCOMMAND, &CAddBookingDlg::OnSysCommand);
    MapCommand(IDC_BARCODE, EN_CHANGE, &CAddBookingDlg::OnBarcodeChange);
    MapCommand(IDC_DATE, EN_UPDATE, &CAddBookingDlg::OnDateUpdate);
}

CAddBookingDlg::~CAddBookingDlg() = default;

// Reads the date back from its text, so the -2 here must match the Export(-2) calls in InitDialog
// and OnOK.
CDate CAddBookingDlg::GetDate() const
{
    CDate date;
    (void)date.Import(m_sDate.c_str(), -2);
    return date;
}

void CAddBookingDlg::SetLimits(int nBarcode, int nFrom, int nTo)
{
    m_nBarcodeLimit = nBarcode;
    m_nFromLimit = nFrom;
    m_nToLimit = nTo;
}

void CAddBookingDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_BARCODE_LABEL, m_stBarcode);
    DDX_Control(pDX, IDC_SLOT_GROUP, m_grpSlot);
    DDX_Control(pDX, IDC_FROM, m_editFrom);
    DDX_Control(pDX, IDC_TO, m_editTo);
    DDX_Control(pDX, IDC_DATE, m_editDate);
    DDX_Control(pDX, IDC_BARCODE, m_editBarcode);
    DDX_Text(pDX, IDC_BARCODE, m_sBarcode);
    DDX_Text(pDX, IDC_DATE, m_sDate);
    DDX_Text(pDX, IDC_FROM, m_nFrom);
    DDX_Text(pDX, IDC_TO, m_nTo);
    DDX_Radio(pDX, IDC_THIS_COPY, m_nCopyChoice);
}

int CAddBookingDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_grpSlot.SetWindowText(CQorControl::m_sParams.GetSlotName().c_str());
    m_nCopyChoice = m_bThisCopy ? 0 : 1;
    m_sDate = CDate::GetSysDate().Export(-2);
    // Filling the barcode box can raise EN_CHANGE; m_bProposing is still false, so no proposal is
    // made from half-filled controls.
    UpdateData(FALSE);
    // The hidden box still holds the barcode, which ProposeSlots and OnOK read from the control.
    // Disabling it keeps the keyboard focus out.
    if (m_bHideBarcode)
    {
        m_editBarcode.EnableWindow(FALSE);
        m_editBarcode.ShowWindow(SW_HIDE);
        m_stBarcode.ShowWindow(SW_HIDE);
    }
    m_editBarcode.LimitText(m_nBarcodeLimit);
    m_editDate.LimitText(10);
    m_editFrom.LimitText(m_nFromLimit);
    m_editTo.LimitText(m_nToLimit);
    return 1;
}

void CAddBookingDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    m_bProposing = true;
    ProposeSlots();
    // ProposeSlots has just refreshed m_sBarcode from its box. With a barcode present, From gets
    // the focus with its text selected, so typing replaces the proposal.
    if (m_sBarcode.AllTrim().IsEmpty())
        GotoDlgCtrl(&m_editBarcode);
    else
    {
        GotoDlgCtrl(&m_editFrom);
        m_editFrom.SetSel(0, -1);
    }
}

// Each new proposal overwrites From and To, including numbers the operator has typed there.
void CAddBookingDlg::OnBarcodeChange()
{
    if (m_bProposing)
        ProposeSlots();
}

void CAddBookingDlg::OnDateUpdate()
{
    (void)m_editDate.OnUpdate();
}

// The item's bookings of the day are walked from the earliest slot: each
// one that starts at the proposal's start moves the start past it; the
// first that starts later ends the free range just before it. The first
// range with no booking in it is the proposal; none left gives the date
// box the focus.
void CAddBookingDlg::ProposeSlots()
{
    CSystemParameters& params = CQorControl::m_sParams;
    const int nMin = params.GetMinBookingSlot();
    const int nMax = params.GetMaxBookingSlot();
    CDate date;
    (void)m_editDate.GetWindowText(date);
    m_sBarcode = m_editBarcode.GetWindowTextString();
    // With slots 1 to 10 and bookings 1-2 and 5-6, the start moves from 1 to 3, then slot 5 lies
    // beyond it and the end becomes 4: the proposal is 3 to 4. Without an open view or a date, the
    // full 1 to 10 stands.
    int nStart = nMin;
    int nEnd = nMax;
    if (m_pBookingsByItem && m_pBookingsByItem->IsOpen() && !date.IsEmpty())
    {
        CBookBarcode& bookings = *m_pBookingsByItem;
        const CText strBarcode = params.Rearrange(m_sBarcode.c_str());
        bookings.SetRestrictTo(bookings.Key(strBarcode.c_str(), date.DtoS().c_str()).c_str());
        // Stopping at the first later booking is right only while the view delivers the day's
        // bookings in STARTSLOT order. The view is the panel's, and this walk moves its position.
        for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip(1))
        {
            const int nSlot = static_cast<int>(bookings.GetLong("STARTSLOT"));
            if (nSlot > nStart)
            {
                // Later bookings lie beyond this gap: the first gap is the proposal.
                nEnd = nSlot - 1;
                break;
            }
            // The maximum keeps an overlapping shorter booking from pulling the start back: after
            // 1-6, a booking 2-3 leaves it at 7, not 4.
            nStart = std::max(nStart, static_cast<int>(bookings.GetLong("ENDSLOT")) + 1);
        }
        bookings.SetRestrictTo("");
    }
    // No gap was found, so nEnd is still nMax and the boxes show the full range again while the
    // operator picks another day.
    if (nStart > nEnd)
    {
        nStart = nMin;
        GotoDlgCtrl(&m_editDate);
    }
    else if (nStart < nMin || nEnd > nMax)
        nStart = nEnd = nMin;
    m_nFrom = nStart;
    m_nTo = nEnd;
    SetDlgItemInt(IDC_FROM, nStart);
    SetDlgItemInt(IDC_TO, nEnd);
}

void CAddBookingDlg::OnOK()
{
    CSystemParameters& params = CQorControl::m_sParams;
    const int nMin = params.GetMinBookingSlot();
    const int nMax = params.GetMaxBookingSlot();
    m_sBarcode = m_editBarcode.GetWindowTextString();
    // GetDlgItemInt gives 0 for an empty box. The members are overwritten even when the checks
    // below refuse the entry, so callers must ask IsAccepted before using them.
    m_nFrom = GetDlgItemInt(IDC_FROM);
    m_nTo = GetDlgItemInt(IDC_TO);
    m_nCopyChoice = IsDlgButtonChecked(IDC_THIS_COPY) ? 0 : 1;
    CDate date;
    (void)m_editDate.GetWindowText(date);
    GotoDlgCtrl(&m_editTo);
    m_editDate.SetWindowText(date);
    m_sDate = date.Export(-2);

    CText strMessage;
    CWnd* pFocus = nullptr;
    const CText strRange = Text(IDS_ADDBOOK_OUTSIDE) + "\n" + Text(IDS_ADDBOOK_MINIMUM) + ": " + Number(nMin) + "\n" +
                           Text(IDS_ADDBOOK_MAXIMUM) + ": " + Number(nMax);
    // The first failing test decides the message and the focus; today itself passes. From is
    // tested against the minimum and To against the maximum, and To not below From then bounds
    // both. With slots 1 to 10, 4-12 and 11-11 fail on To, and 12-5 fails on the order.
    if (date.IsEmpty() || date < CDate::GetSysDate())
    {
        strMessage = Text(IDS_ADDBOOK_DATE_PASSED);
        pFocus = &m_editDate;
    }
    else if (m_nFrom < nMin)
    {
        strMessage = strRange;
        pFocus = &m_editFrom;
    }
    else if (m_nTo > nMax)
    {
        strMessage = strRange;
        pFocus = &m_editTo;
    }
    else if (m_nTo < m_nFrom)
    {
        strMessage = Text(IDS_ADDBOOK_FROM_ABOVE_TO);
        pFocus = &m_editFrom;
    }
    if (!strMessage.IsEmpty())
    {
        MessageBoxA(strMessage.c_str(), Text(IDS_ADDBOOK_CAPTION).c_str(), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(pFocus);
        return;
    }
    m_bAccepted = 1;
    EndDialog(IDOK);
}

LRESULT CAddBookingDlg::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    (void)CWnd::DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
    // m_pParent is the panel, so the desk has to be looked for further up the parent chain.
    for (CWnd* pWnd = m_pParent; pWnd; pWnd = pWnd->GetParent())
        if (auto* pDesk = dynamic_cast<CCirculateDlg*>(pWnd))
        {
            // The self-circulation desk acts on the command itself (its
            // screen saver ends the borrower's session).
            if (pDesk->IsSelfCirculation())
            {
                // The result 3 differs from IDOK and IDCANCEL, and m_bAccepted stays 0. The
                // command is posted, not sent, so the desk handles it after this handler has
                // returned and the dialog has been told to end.
                EndDialog(3);
                pDesk->PostMessage(WM_SYSCOMMAND, wParam, lParam);
            }
            break;
        }
    return 0;
}
