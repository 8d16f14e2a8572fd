// A list page of the bookings dialog; see ClientBookingsDlg.h.
#include "ClientBookingsDlg.h"

#include "BookingsDlg.h"
#include "Kel234Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvhist.h"

namespace
{

// The bar starts at x 414, one unit past the list's right edge (2 + 411 = 413), and shares the
// list's y and height, so the two line up. InitDialog attaches the bar to the list.
const DLGITEM s_aItemsClientBookings[] = {
    {.nID = IDC_234_LIST, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS, .x = 2, .y = 2,
     .cx = 411, .cy = 90},
    {.nID = IDC_234_LIST_BAR, .nKind = DLG_SCROLLBAR, .dwStyle = SBS_VERT, .x = 414, .y = 2, .cx = 8, .cy = 90},
};
const CDlgTemplateReg s_regClientBookings(IDD_234_CLIENT_BOOKINGS, "", s_aItemsClientBookings, 426, 96);

// The list's columns start at these tab stops (dialog units).
const int s_aTabStops[] = {50, 102, 154, 205, 255, 307};
// Lines the list shows at once.
constexpr int kLines = 5;

} // namespace

CClientBookingsDlg::CClientBookingsDlg(CBookingsDlg* pParent, int nTab, CThumbButton* pButton, bool bCurrent)
    : CQorDlg(IDD_234_CLIENT_BOOKINGS, pParent, 2, nullptr, nTab, pButton), m_pOwner(pParent), m_bCurrent(bCurrent)
{
    // Both views are used through CDBViewOuter from here on. Code that depends on the kind of view
    // asks m_bCurrent, so the view must match that flag.
    if (bCurrent)
        m_pBookings = std::make_unique<CAdvBorrower>();
    else
        m_pBookings = std::make_unique<CAdvHBorrower>();
    MapMessage(WM_VSCROLL, &CClientBookingsDlg::OnVScroll);
    MapCommand(IDC_234_LIST, LBN_SELCHANGE, &CClientBookingsDlg::OnSelChange);
}

CClientBookingsDlg::~CClientBookingsDlg() = default;

void CClientBookingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_234_LIST, m_list);
}

int CClientBookingsDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_pBookings->MustUse(1, 1);
    // Nobody is shown yet: the view holds no booking until ShowBorrower.
    m_pBookings->SetKeyPrefix(0, "");
    // IsEmpty tells "no booking" by this position. A TransferSelection before the first
    // ShowBorrower then hands over empty texts and 0 days.
    m_pBookings->GoTo(-1);

    m_list.SetTabStops(static_cast<int>(std::size(s_aTabStops)), s_aTabStops);
    m_list.SetView(m_pBookings.get());
    // This field and the six added below make seven columns, parted by the six tab stops. The
    // headings further down must keep the same order and number.
    m_list.SetField(m_bCurrent ? "BOOKNUM" : "ACTLRETURN");
    for (const char* pszField : {"BRLK", "SEND", "FROM", "TO", "RETURN", "ResBRLK->TITLE_GMD"})
        m_list.AddField(pszField);
    m_list.Attach(GetDlgItem(IDC_234_LIST_BAR));
    m_list.SetNumLines(kLines);
    const CText strFirst = m_bCurrent ? CText("Booking") : CText(IDS_234_ACTUAL_RETURN, true);
    m_list.SetHeadings((strFirst + "\tResource\tSend\tFrom\tTo\tReturn\tTitle").c_str());
    m_list.SetToolTip(m_bCurrent ? "Current bookings" : "Booking history");
    return 1;
}

void CClientBookingsDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    TransferSelection();
}

void CClientBookingsDlg::ShowBorrower(const char* pszBarcode, bool bForce, long nRecord)
{
    const CText strBarcode = pszBarcode ? pszBarcode : "";
    // A repeated call for the borrower already shown leaves the list and its selection alone.
    // m_strShown starts empty, so an empty barcode without bForce does not refill a new page
    // either.
    if (strBarcode != m_strShown || bForce)
    {
        m_strShown = strBarcode;
        // The key prefix is padded to BORRCODE's width, so "123" never
        // lists the bookings of "1234".
        const CText strPrefix = strBarcode.Pad(m_pBookings->GetFieldLength("BORRCODE"));
        m_pBookings->SetKeyPrefix(0, strPrefix.c_str());
        // The refill has to follow the new prefix, or the list would be filled with the former
        // borrower's bookings.
        m_list.Refill();
        // An nRecord of 0 or less asks for no special booking. A positive one that is not in the
        // list, such as one of another borrower, also falls back to the first booking.
        if (nRecord <= 0 || !m_list.SelectRecNo(nRecord))
        {
            if (m_pBookings->GoTop())
                m_list.SelectRecNo(m_pBookings->RecNo());
            else
            {
                // Without bookings neither the view nor the list keeps a position, so IsEmpty is
                // true and the transfer below is skipped.
                m_pBookings->GoTo(-1);
                m_list.SetCurSel(-1);
            }
        }
        // The selection shown is the one the actions use: a list that
        // moved to another borrower's first booking hands that one over.
        if (!IsEmpty())
            TransferSelection();
    }
    UpdateActionButtons();
}

// It asks where the view stands, not how many lines the list has. A record number of 0 or less
// counts as no record.
bool CClientBookingsDlg::IsEmpty() const
{
    return m_pBookings->RecNo() <= 0;
}

CText CClientBookingsDlg::GetBookingNumber() const
{
    return IsEmpty() ? CText() : m_pBookings->GetString("BOOKNUM");
}

CText CClientBookingsDlg::GetBRLK() const
{
    return IsEmpty() ? CText() : m_pBookings->GetString("BRLK");
}

// The list is asked only once it has a window. The -1 given before that is read as "nothing
// selected" by OnSelChange and UpdateActionButtons.
long CClientBookingsDlg::GetSelectedRecNo() const
{
    return m_list.GetSafeHwnd() ? m_list.GetSelRecNo() : -1;
}

// Unlike OnSelChange it does not move the view: it hands over the record the view already stands
// on.
LRESULT CClientBookingsDlg::OnVScroll(WPARAM, LPARAM)
{
    TransferSelection();
    return 0;
}

// The view moves before the transfer because TransferSelection reads its fields from the view, not
// from the list line. With no line selected the view stays where it is.
void CClientBookingsDlg::OnSelChange()
{
    const long nRecNo = GetSelectedRecNo();
    if (nRecNo > 0)
        m_pBookings->GoTo(nRecNo);
    TransferSelection();
}

// The history page hands over an empty booking number, but still the BRLK and the days of its
// record. The temporary texts behind c_str() live until each call returns.
void CClientBookingsDlg::TransferSelection()
{
    m_pOwner->UpdateBookingNumber(m_bCurrent ? GetBookingNumber().c_str() : "");
    m_pOwner->UpdateBRLK(GetBRLK().c_str());
    m_pOwner->UpdateDays(IsEmpty() ? 0 : m_pBookings->GetLong("DAYS"));
    UpdateActionButtons();
}

void CClientBookingsDlg::UpdateActionButtons()
{
    if (!m_bCurrent)
    {
        m_pOwner->EnableControl(IDC_234_EXTEND, FALSE);
        m_pOwner->EnableControl(IDC_234_CANCEL_BOOKING, FALSE);
        m_pOwner->EnableControl(IDC_234_EDIT, FALSE);
        return;
    }
    // Extend and Cancel need both a view on a record and a selected line; Edit needs only the
    // record. A selected booking with RETURNM filled and DESPATCHED set gives Extend on, Cancel
    // off, Edit on.
    const bool bSelected = !IsEmpty() && GetSelectedRecNo() > 0;
    m_pOwner->EnableControl(IDC_234_EXTEND, bSelected && !m_pBookings->GetString("RETURNM").IsEmpty());
    m_pOwner->EnableControl(IDC_234_CANCEL_BOOKING, bSelected && !m_pBookings->GetBool("DESPATCHED"));
    m_pOwner->EnableControl(IDC_234_EDIT, !IsEmpty());
}
