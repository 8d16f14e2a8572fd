// The bookings dialog's shell: template, pages, buttons, refresh and the
// notifications to the booking window; see BookingsDlg.h.
#include "BookingsDlg.h"

#include "ClientBookingsDlg.h"
#include "ClientFindDlg.h"
#include "Kel234Ids.h"

#include "KELCPNT/AdvanceBooking.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "win/Sync.h"
#include "win/User.h"

#include <cstring>

namespace
{

// The thumb buttons over the pages on the left, the actions on the right.
const DLGITEM s_aItemsBookings[] = {
    {.nID = IDC_234_TAB_SEARCH, .nKind = DLG_BUTTON, .pszText = "Search", .pszTip = "Search for a client", .x = 2,
     .y = 2, .cx = 54, .cy = 14},
    {.nID = IDC_234_TAB_BOOKINGS, .nKind = DLG_BUTTON, .pszText = "Bookings", .pszTip = "Show all current bookings",
     .x = 58, .y = 2, .cx = 54, .cy = 14},
    {.nID = IDC_234_TAB_HISTORY, .nKind = DLG_BUTTON, .pszText = "History", .pszTip = "Show booking history",
     .x = 114, .y = 2, .cx = 54, .cy = 14},
    {.nID = IDC_234_EDIT, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit the current booking",
     .dwStyle = WS_DISABLED, .x = 174, .y = 2, .cx = 46, .cy = 14},
    {.nID = IDC_234_EXTEND, .nKind = DLG_BUTTON, .pszText = "E&xtent", .pszTip = "Extend the current booking",
     .dwStyle = WS_DISABLED, .x = 222, .y = 2, .cx = 46, .cy = 14},
    {.nID = IDC_234_REFRESH, .nKind = DLG_BUTTON, .pszText = "&Refresh", .pszTip = "Refresh", .x = 270, .y = 2,
     .cx = 56, .cy = 14},
    {.nID = IDC_234_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 328, .y = 2, .cx = 46,
     .cy = 14},
    {.nID = IDC_234_CANCEL_BOOKING, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel the current booking",
     .dwStyle = WS_DISABLED, .x = 376, .y = 2, .cx = 48, .cy = 14},
    {.nKind = DLG_PAGES, .x = 0, .y = 18, .cx = 426, .cy = 96},
};
// The id must stay the one the constructor passes to CQorDlg, as it ties this item table to the
// dialog. The pages area fills the full width of 426 units; it starts at 18 and is 96 high, so it
// ends at 114 and leaves 2 units below it.
const CDlgTemplateReg s_regBookings(IDD_234_BOOKINGS, "Borrower selection: Advance booking: Library services: Kel",
                                    s_aItemsBookings,
                            426, 116);

// The button needs its window by now, so InitDialog calls this only after the base has run. The
// previous image that BM_SETIMAGE returns is ignored.
void SetButtonIcon(CButton& button, const char* pszIcon)
{
    button.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, pszIcon)));
}

// The old text is copied before the member is overwritten and returned by value, so it stays valid
// after later updates. A null pszNew is stored as an empty text.
CText Replaced(CText& strMember, const char* pszNew)
{
    CText strOld = strMember;
    strMember = pszNew ? pszNew : "";
    return strOld;
}

} // namespace

UINT CBookingsDlg::RefreshMessage()
{
    // Windows gives the same number for the same message name throughout a session, so senders
    // that register this name reach the dialog. The static keeps the number after the first call.
    static const UINT nMessage = RegisterWindowMessage(kBorrowerRefreshMessage);
    return nMessage;
}

CBookingsDlg::CBookingsDlg(IAdvanceBooking* pBooking, CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_234_BOOKINGS, pParent, 1, pPermission), m_pBooking(pBooking)
{
    MapCommand(IDC_234_REFRESH, BN_CLICKED, &CBookingsDlg::OnRefresh);
    MapCommand(IDC_234_EDIT, BN_CLICKED, &CBookingsDlg::OnEdit);
    MapCommand(IDC_234_CANCEL_BOOKING, BN_CLICKED, &CBookingsDlg::OnCancelBooking);
    MapCommand(IDC_234_EXTEND, BN_CLICKED, &CBookingsDlg::OnExtend);
    // The three thumb buttons share one handler. Each is mapped with its own id as the command
    // argument, and OnTab chooses the page by that id.
    for (int nID : {IDC_234_TAB_SEARCH, IDC_234_TAB_BOOKINGS, IDC_234_TAB_HISTORY})
        AddCommand(nID, nID, BN_CLICKED, [this](UINT n) { OnTab(n); });
    MapMessage(RefreshMessage(), &CBookingsDlg::OnRefreshLBorrow);
    MapMessage(WM_REFRESH_BOOKINGS, &CBookingsDlg::OnRefreshBookings);
}

CBookingsDlg::~CBookingsDlg()
{
    // PostEndDialog removes the route too. Removing it here as well covers a dialog destroyed
    // without passing through there, so the router keeps no route to a dead window.
    CCtrlRouter::Remove(m_routeData);
    // After a failed InitDialog some pages may be null or have no window, so both are tested. The
    // windows are destroyed here, before the unique_ptr members delete the page objects.
    for (CQorDlg* pPage : {static_cast<CQorDlg*>(m_pSearchPage.get()), static_cast<CQorDlg*>(m_pBookingsPage.get()),
                           static_cast<CQorDlg*>(m_pHistoryPage.get())})
        if (pPage && pPage->IsOpen())
            pPage->DestroyWindow();
}

// ---- the selection ------------------------------------------------------------------

CText CBookingsDlg::UpdateBarcode(const char* pszBarcode)
{
    const CText strOld = m_pBooking->GetBarcode().GetText();
    {
        // The lock is taken at construction only if the component has a critical section. The
        // inner block ends it before the booking window is told.
        CSingleLock lock(m_pBooking->GetCriticalSection(), m_pBooking->GetCriticalSection() != nullptr);
        m_pBooking->SetBarcode(pszBarcode);
    }
    // Posted, not sent, so the caller does not wait for the booking window. The message carries no
    // barcode; the receiver has to ask the component for it.
    if (HWND hBookingWnd = m_pBooking->GetBookingHwnd())
        ::PostMessage(hBookingWnd, WM_BORROWER_CHANGED, 0, 0);
    return strOld;
}

CText CBookingsDlg::UpdateBookingNumber(const char* psz) { return Replaced(m_strBookingNumber, psz); }
CText CBookingsDlg::UpdateBLC(const char* psz) { return Replaced(m_strBLC, psz); }
CText CBookingsDlg::UpdateBRLK(const char* psz) { return Replaced(m_strBRLK, psz); }
CText CBookingsDlg::UpdatePIN(const char* psz) { return Replaced(m_strPIN, psz); }
CText CBookingsDlg::UpdateMode1(const char* psz) { return Replaced(m_aModes[0], psz); }
CText CBookingsDlg::UpdateMode2(const char* psz) { return Replaced(m_aModes[1], psz); }
CText CBookingsDlg::UpdateMode3(const char* psz) { return Replaced(m_aModes[2], psz); }

long CBookingsDlg::UpdateDays(long nDays)
{
    const long nOld = m_nDays;
    m_nDays = nDays;
    return nOld;
}

const CText& CBookingsDlg::GetMode(int n) const
{
    static const CText s_strNone;
    // n counts from 1 while the array counts from 0: GetMode(3) reads m_aModes[2]. Any n outside 1
    // to 3 gets the static empty text, so the returned reference is valid in that case too.
    return n >= 1 && n <= 3 ? m_aModes[n - 1] : s_strNone;
}

int CBookingsDlg::ModeNumber(const char* pszMode) const
{
    // Both sides are trimmed, so padding from a database field does not matter. With modes "POST",
    // "VAN" and "VAN", the text "VAN " gives 2, as the first match wins.
    const CText strMode = CText(pszMode).AllTrim();
    for (int n = 0; n < 3; ++n)
        if (strMode == m_aModes[n].AllTrim())
            return n + 1;
    return 0;
}

CText CBookingsDlg::CurrentBarcode() const
{
    return m_pBooking->GetBarcode().GetText();
}

// ---- the action buttons ---------------------------------------------------------------

void CBookingsDlg::EnableControl(unsigned nID, int bEnable)
{
    CWnd* pButton = nullptr;
    bool bOn = bEnable != 0;
    switch (nID)
    {
    case IDC_234_EDIT:
        pButton = &m_btnEdit;
        // The page pointer is tested as well because two null pointers would also compare equal.
        // Without a permission object, or without right 4 in it, Edit stays disabled whatever the
        // caller asks.
        bOn = bOn && m_tab.GetCurrentPage() == m_pBookingsPage.get() && m_pBookingsPage &&
              !m_pBookingsPage->IsEmpty() && GetPermission() && GetPermission()->Get(4);
        break;
    case IDC_234_EXTEND:
        pButton = &m_btnExtend;
        break;
    case IDC_234_CANCEL_BOOKING:
        pButton = &m_btnCancel;
        break;
    default:
        return;
    }
    // A call that comes before DDX_Control has attached the button, or after its window is gone,
    // does nothing.
    if (pButton->GetSafeHwnd())
        pButton->EnableWindow(bOn ? TRUE : FALSE);
}

void CBookingsDlg::ShowControl(unsigned nID, int bShow)
{
    switch (nID)
    {
    case IDC_234_EDIT:
        // The answer depends on the page on show at this moment, so the page must be switched
        // before this is called. SW_SHOWNA shows the button without activating it.
        if (m_btnEdit.GetSafeHwnd())
            m_btnEdit.ShowWindow(bShow && m_tab.GetCurrentPage() == m_pBookingsPage.get() ? SW_SHOWNA : SW_HIDE);
        break;
    case IDC_234_EXTEND:
        if (m_btnExtend.GetSafeHwnd())
            m_btnExtend.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        break;
    case IDC_234_CANCEL_BOOKING:
        if (m_btnCancel.GetSafeHwnd())
            m_btnCancel.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        break;
    default:
        break;
    }
}

void CBookingsDlg::ShowControls(int bShow)
{
    ShowControl(IDC_234_EDIT, bShow);
    ShowControl(IDC_234_EXTEND, bShow);
    ShowControl(IDC_234_CANCEL_BOOKING, bShow);
}

// ---- the dialog's life ---------------------------------------------------------------

void CBookingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_234_CANCEL_BOOKING, m_btnCancel);
    DDX_Control(pDX, IDC_234_EXTEND, m_btnExtend);
    DDX_Control(pDX, IDC_234_EDIT, m_btnEdit);
    DDX_Control(pDX, IDC_234_REFRESH, m_btnRefresh);
    DDX_Control(pDX, IDC_234_TAB_BOOKINGS, m_btnBookings);
    DDX_Control(pDX, IDC_234_TAB_HISTORY, m_btnHistory);
    DDX_Control(pDX, IDC_234_TAB_SEARCH, m_btnSearch);
}

int CBookingsDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The base InitDialog has to come first, since the icons and the pages below need the dialog's
    // window and its attached buttons.
    SetButtonIcon(m_btnRefresh, "IDI_BAR_RENEW");
    SetButtonIcon(m_btnEdit, "IDI_BAR_EDIT");
    SetButtonIcon(m_btnExtend, "IDI_BAR_PLUS");
    SetButtonIcon(m_btnCancel, "IDI_BAR_DELETE");

    // Each page is stored in its member before Create, so when Create fails and 0 is returned the
    // page is still owned and the destructor cleans it up. The route is added last, so a failed
    // start leaves none behind.
    m_pHistoryPage = std::make_unique<CClientBookingsDlg>(this, IDC_234_TAB_HISTORY, &m_btnHistory, false);
    if (!m_pHistoryPage->Create(this))
        return 0;
    m_tab.AddPage(m_pHistoryPage.get());
    m_pBookingsPage = std::make_unique<CClientBookingsDlg>(this, IDC_234_TAB_BOOKINGS, &m_btnBookings, true);
    if (!m_pBookingsPage->Create(this))
        return 0;
    m_tab.AddPage(m_pBookingsPage.get());
    m_pSearchPage = std::make_unique<CClientFindDlg>(this, IDC_234_TAB_SEARCH, &m_btnSearch);
    if (!m_pSearchPage->Create(this))
        return 0;
    m_tab.AddPage(m_pSearchPage.get());

    ShowControls(FALSE);
    m_tab.ShowPage(IDC_234_TAB_SEARCH);

    // The route needs the window handle, which does not exist in the constructor. It is kept in
    // the member so that both Remove calls name the same route that was added.
    m_routeData = CCtrlRouteData(GetSafeHwnd(), RefreshMessage());
    CCtrlRouter::Add(m_routeData);
    return 1;
}

void CBookingsDlg::PostInitDialog()
{
    m_pBooking->SetBorrowerHwnd(GetSafeHwnd());
    CQorDlg::PostInitDialog();
}

void CBookingsDlg::PostEndDialog()
{
    CQorDlg::PostEndDialog();
    CCtrlRouter::Remove(m_routeData);
    // Withdraws the handle given in PostInitDialog, so that the component does not keep the handle
    // of a closed dialog.
    m_pBooking->SetBorrowerHwnd(nullptr);
}

void CBookingsDlg::OnCancel()
{
    // The booking window is told before the base closes the dialog. The message is only queued, so
    // closing does not wait for it to be handled.
    if (HWND hBookingWnd = m_pBooking->GetBookingHwnd())
        ::PostMessage(hBookingWnd, WM_BOOKINGS_CLOSED, 0, 0);
    CQorDlg::OnCancel();
}

// ---- pages and refresh -------------------------------------------------------------

void CBookingsDlg::OnTab(UINT nID)
{
    switch (nID)
    {
    case IDC_234_TAB_SEARCH:
        m_tab.ShowPage(static_cast<int>(nID));
        // The barcode is read from the component on each switch, so a borrower chosen on one page
        // is followed by the others. The false asks for no forced reload, unlike OnRefresh.
        m_pSearchPage->PositionOnBarcode(CurrentBarcode().c_str(), false);
        ShowControls(FALSE);
        break;
    case IDC_234_TAB_BOOKINGS:
        // The page is switched before ShowControls(TRUE), because ShowControl compares the current
        // page with the bookings page. In the other order Edit would stay hidden.
        m_tab.ShowPage(static_cast<int>(nID));
        m_pBookingsPage->ShowBorrower(CurrentBarcode().c_str(), false, -1);
        ShowControls(TRUE);
        break;
    case IDC_234_TAB_HISTORY:
        m_tab.ShowPage(static_cast<int>(nID));
        m_pHistoryPage->ShowBorrower(CurrentBarcode().c_str(), false, -1);
        ShowControls(FALSE);
        break;
    default:
        break;
    }
}

void CBookingsDlg::OnRefresh()
{
    // Only the page on show is reloaded; the other two are brought to the current borrower by
    // OnTab when staff turn to them.
    CQorDlg* pShown = m_tab.GetCurrentPage();
    if (pShown == m_pSearchPage.get())
        m_pSearchPage->PositionOnBarcode(CurrentBarcode().c_str(), true);
    else if (pShown == m_pBookingsPage.get())
        m_pBookingsPage->ShowBorrower(CurrentBarcode().c_str(), true, m_nReselect);
    else if (pShown == m_pHistoryPage.get())
        m_pHistoryPage->ShowBorrower(CurrentBarcode().c_str(), true, -1);
    // The record number serves one refresh only. If OnCancelBooking left 57, the bookings page
    // gets 57 now and -1 next time. It is dropped even when another page was on show.
    m_nReselect = -1;
}

LRESULT CBookingsDlg::OnRefreshLBorrow(WPARAM, LPARAM)
{
    // Both refresh messages end in OnRefresh and their parameters are ignored, so a sender cannot
    // name a borrower or record here.
    OnRefresh();
    return 0;
}

LRESULT CBookingsDlg::OnRefreshBookings(WPARAM, LPARAM)
{
    OnRefresh();
    return 0;
}

int CBookingsDlg::ShowFailure(const CException& e, const char* pszCaption, UINT nType)
{
    // The buffer starts empty, so the box shows no stray text if the exception supplies no
    // message. With a null pszCaption Windows uses its default title "Error", while "" leaves the
    // title blank.
    char szMessage[256] = "";
    (void)e.GetErrorMessage(szMessage, sizeof szMessage);
    return ::MessageBoxA(GetSafeHwnd(), szMessage, pszCaption, nType);
}
