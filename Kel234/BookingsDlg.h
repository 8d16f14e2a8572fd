// CBookingsDlg: the bookings dialog of component 234. Staff find a borrower
// on the search page, see his current advance bookings or his booking
// history on the two list pages, and edit, cancel or extend the booking
// selected on the current-bookings page. The pages tell the dialog what is
// selected through the Update... setters; the dialog keeps the current
// borrower in component 234 (IAdvanceBooking) and tells the booking
// window, when there is one, by posted messages (WM_BOOKINGS_CLOSED,
// WM_BOOKING_CANCELLED, WM_BORROWER_CHANGED). It shows its page again on
// WM_REFRESH_BOOKINGS from anyone and on the registered borrower refresh
// message, which reaches it through the control router.
//
// Cancel and edit are in BookingsDlgCancelEdit.cpp, extend in
// BookingsDlgExtend.cpp. Each action that writes several records writes
// them in one engine transaction. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/CtrlRouter.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"

#include <memory>

class IAdvanceBooking;
class CAdvBooking;
class CClientBookingsDlg;
class CDate;
class CLoanBarcode;
class CClientFindDlg;
class CPermission;

class CBookingsDlg : public CQorDlg
{
public:
    CBookingsDlg(IAdvanceBooking* pBooking, CWnd* pParent, CPermission* pPermission);
    ~CBookingsDlg() override;

    // Makes pszBarcode the current borrower (under the component's critical
    // section) and tells the booking window; returns the previous barcode.
    CText UpdateBarcode(const char* pszBarcode);
    // Setters of the selection: each stores the new value and returns the
    // previous one.
    CText UpdateBookingNumber(const char* pszBookNum);
    CText UpdateBLC(const char* pszBorrCat);
    CText UpdateBRLK(const char* pszBrlk);
    CText UpdatePIN(const char* pszPIN);
    CText UpdateMode1(const char* pszMode);
    CText UpdateMode2(const char* pszMode);
    CText UpdateMode3(const char* pszMode);
    long UpdateDays(long nDays);

    // Edit (1014) is enabled only when asked, on the current-bookings page
    // with a booking selected and with the edit right; Extend (57675) and
    // Cancel (1016) as asked. Other ids: nothing.
    void EnableControl(unsigned nID, int bEnable);
    // Edit is shown only on the current-bookings page; Extend and Cancel
    // as asked.
    void ShowControl(unsigned nID, int bShow);

    // The number of the registered borrower refresh message.
    static UINT RefreshMessage();

    // ---- what the dialog holds (the pages and tests read it) ----
    IAdvanceBooking* GetAdvanceBooking() const { return m_pBooking; }
    const CText& GetBookingNumber() const { return m_strBookingNumber; }
    const CText& GetBLC() const { return m_strBLC; }
    const CText& GetBRLK() const { return m_strBRLK; }
    const CText& GetPIN() const { return m_strPIN; }
    const CText& GetMode(int n) const; // n 1 to 3
    long GetDays() const { return m_nDays; }
    long GetRecordToReselect() const { return m_nReselect; }
    CThumbTab& GetThumbTab() { return m_tab; }
    CClientFindDlg* GetSearchPage() const { return m_pSearchPage.get(); }
    CClientBookingsDlg* GetBookingsPage() const { return m_pBookingsPage.get(); }
    CClientBookingsDlg* GetHistoryPage() const { return m_pHistoryPage.get(); }
    // The number (1 to 3) of the borrower's mode text that equals the
    // trimmed pszMode; 0 when none does.
    int ModeNumber(const char* pszMode) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void PostEndDialog() override;
    void OnCancel() override;

    void ShowControls(int bShow);
    // Shows the page on show again, forced (the current-bookings page
    // reselects the record to reselect); the record to reselect is then
    // forgotten.
    void OnRefresh();
    void OnTab(UINT nID);
    void OnEdit();
    void OnCancelBooking();
    void OnExtend();
    LRESULT OnRefreshLBorrow(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshBookings(WPARAM wParam, LPARAM lParam);

private:
    // OnEdit's two ways: the comment of a picked or despatched booking, and
    // the outside booking editor for any other.
    void EditComment();
    void EditBooking();
    // The steps of OnExtend that write, once a slot is taken.
    void WriteExtension(CAdvBooking& bookings, CLoanBarcode& loans, const CText& strMember,
                        const CText& strItem, const CDate& dTo, const CDate& dReturn, int nDays, double dFee);
    // The current barcode of component 234, as a text.
    CText CurrentBarcode() const;
    // Shows a caught failure's message (at most 255 characters).
    int ShowFailure(const CException& e, const char* pszCaption, UINT nType);

    IAdvanceBooking* m_pBooking; // component 234's, not owned
    CText m_strBookingNumber;    // the selected booking; empty on the history page
    CText m_strBLC;              // BORRCAT of the found borrower
    CText m_strBRLK;             // BRLK of the selected booking
    CText m_strPIN;              // PIN of the found borrower
    CText m_aModes[3];           // MODE1 to MODE3 of the found borrower
    long m_nDays = 0;            // DAYS of the selected booking
    long m_nReselect = -1;       // record for the next refresh of the bookings page, -1 none

    std::unique_ptr<CClientBookingsDlg> m_pHistoryPage;
    std::unique_ptr<CClientBookingsDlg> m_pBookingsPage;
    std::unique_ptr<CClientFindDlg> m_pSearchPage;
    CThumbTab m_tab;
    CCtrlRouteData m_routeData; // the refresh message's route to this window

    CButton m_btnCancel;
    CButton m_btnExtend;
    CButton m_btnEdit;
    CButton m_btnRefresh;
    CThumbButton m_btnBookings;
    CThumbButton m_btnHistory;
    CThumbButton m_btnSearch;
};
