// CBookingsPanel: the booking mode's page of the circulation desk
// (CCirculateDlg), which creates it, tells it the borrower and hands it the
// items scanned in booking mode. It lists the borrower's part-day bookings
// (an item for a day and a range of time slots), deletes one, and adds one
// for a scanned or typed barcode or for what the Grab holds: the details
// come from CAddBookingDlg, then the page checks the copy (or each copy of
// the title in turn) and its slots, and writes the booking or reports why
// it cannot, with the slots still free. UI thread only.
//
// The booking state (m_nBookState), handed to the desk's SetBookingState on
// each change: -1 after initialisation, 1 while a booking is being made or
// deleted (the list locked, the buttons off), 2 after a failed booking until
// the desk's Finish (ResetBookState), 0 otherwise. The slots of a copy are
// checked and the booking written under the bookings table's logical lock,
// so that two desks never book overlapping slots of one copy; the lock and
// the change log are given back on every path, an engine failure included.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/Text.h"

#include <memory>

class CBookBarcode;
class CBookBorrower;
class CBorrBarcode;
class CCirculateDlg;
class CCopyBarcode;
class CCopyBRLK;
class CDate;
class CLDueDate;
class CLoanBarcode;
class CPermission;
class CThumbButton;

// Texts of the panel (KelP003.str); the dialog's are in AddBookingDlg.h.
constexpr unsigned IDS_BOOK_INVALID_BARCODE = 10420;  // "Unable to book.  Invalid barcode."
constexpr unsigned IDS_BOOK_ADVANCE_COPY = 10421;     // "Can't book advance booking copy"
constexpr unsigned IDS_BOOK_NOT_HELD = 10422;         // "Item not held."
constexpr unsigned IDS_BOOK_UNAUTHORISED = 10423;     // "Unauthorised booking.  Resource loan category is"
constexpr unsigned IDS_BOOK_NO_COPIES = 10424;        // "No copies able to be booked."
constexpr unsigned IDS_BOOK_CONFLICT = 10425;         // "Unable to book.  Conflicts with existing booking."
constexpr unsigned IDS_BOOK_AVAILABLE = 10426;        // "Available"
constexpr unsigned IDS_BOOK_NO_COPIES_HELD = 10427;   // "No copies held."
constexpr unsigned IDS_BOOK_UNABLE = 10428;           // "Unable to book."
constexpr unsigned IDS_BOOK_NOT_RECORDED = 10429;     // "The booking could not be recorded."
constexpr unsigned IDS_BOOK_BUSY = 10436;             // "Bookings are being made at another desk; try again."
constexpr unsigned IDS_BOOK_GRAB_EMPTY = 10069;       // "Grab is empty." (shared with reservations)
constexpr unsigned IDS_BOOK_ADD = 10070;              // "Add"

class CBookingsPanel : public CFileMainDlg
{
public:
    static constexpr int IDC_PUT = 1128;
    static constexpr int IDC_LIST = 2013;
    static constexpr int IDC_HELP = 57670;
    // Slots recorded for the free-slot text; higher ones are not listed.
    static constexpr int kMostSlots = 100;

    CBookingsPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CBookingsPanel() override;

    static UINT TemplateId();
    static UINT ListTemplateId();

    // A barcode scanned at the desk for the next Add; returns the previous one.
    CText SetPendingBarcode(const char* pszBarcode);
    CText GetPendingBarcode() const { return m_sPendingBarcode; }

    // ---- overrides of the base -------------------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool bEnable) override {}
    // The borrower the page works for; empty or blanks for none.
    virtual void SetBorrower(const char* pszBorrower);

    // ---- own operations ----------------------------------------------------------
    // The desk's Finish after a failed booking.
    virtual void ResetBookState();
    virtual void EnablePut(int bEnable);
    // Asks for the details, checks, and writes the booking or reports.
    virtual void AddBooking();
    // Hands a change of state to the desk (see the file header).
    virtual void SetBookState(int nState, const char* pszMessage, const char* pszText2);

    // The Put button: a booking for what the Grab holds.
    void OnPut();

    CText GetBorrower() const { return m_sBorrower; }
    int GetBookState() const { return m_nBookState; }
    int GetLineCount() const;
    CText GetLineText(int nLine) const;

    CQorButton m_btnPut;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    struct SFreeSlots;
    // Steps 2 to 8 of a booking with the dialog's answers: true when the
    // booking was written, else the message (and the free-slot text).
    bool Book(const CText& strBarcode, const CDate& date, int nFrom, int nTo, bool bAnyCopy, CText& strMessage,
              CText& strFree);
    // The checks of the copy m_pCopyBarcode stands on, before its slots;
    // empty when it passes.
    CText CheckCopy(const CText& strBarcode, const CDate& date, const CText& strBorrCat);
    // Appends the booking; throws on an engine failure, false when the
    // change log or the new record's lock is refused.
    bool WriteBooking(const CText& strBarcode, const CDate& date, int nFrom, int nTo);

    std::unique_ptr<CBookBorrower> m_pBookings;     // the current view and the list's index
    std::unique_ptr<CBookBarcode> m_pBookingsByItem;
    std::unique_ptr<CCopyBarcode> m_pCopyBarcode;
    std::unique_ptr<CCopyBRLK> m_pCopyBRLK;
    std::unique_ptr<CBorrBarcode> m_pBorrBarcode;
    std::unique_ptr<CLDueDate> m_pDueDates;
    std::unique_ptr<CLoanBarcode> m_pLoanBarcode;
    int m_bGrabMode = 0;        // the booking comes from the Grab
    CText m_sBarcode;           // offered to the dialog
    int m_bThisCopy = 0;
    CText m_sBRLK;              // the Grab's title
    CText m_sBorrower;          // the desk's borrower; empty: none
    CCirculateDlg* m_pDesk;     // the parent, not owned
    int m_nBookState = -1;
    CText m_sPendingBarcode;
};
