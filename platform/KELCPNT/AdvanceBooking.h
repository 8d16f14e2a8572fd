// IAdvanceBooking: the interface of the advance bookings component "234",
// through which the bookings dialog shares the current borrower and two
// window handles with the other booking screens (the booking window, and
// the outside booking editor "1024" that is handed this interface). Slot
// order is fixed: callers reach the operations by position.
//
// Threads: the barcode may be read from any thread; whoever writes it
// holds the critical section (GetCriticalSection) while it does. The
// window handles are set and read on the UI thread.
#pragma once

#include "QORDB32/Barcode.h"
#include "win/WinTypes.h"

class CCriticalSection;

// Messages of the bookings dialog (numbers fixed: the booking window and
// other senders compare them by value). Posted to the booking window, and
// only while there is one (GetBookingHwnd not null):
// the bookings dialog was closed; wParam and lParam 0.
constexpr UINT WM_BOOKINGS_CLOSED = 4051;
// a booking was cancelled; lParam a new CText holding its BRLK, which the
// receiver deletes.
constexpr UINT WM_BOOKING_CANCELLED = 4052;
// the current borrower's barcode changed; wParam and lParam 0.
constexpr UINT WM_BORROWER_CHANGED = 4054;
// To the bookings dialog, from any sender: show its page again.
constexpr UINT WM_REFRESH_BOOKINGS = 4053;
// The registered message (RegisterWindowMessage) that says a borrower's
// data changed; it reaches the bookings dialog through the control router
// (QORDB32/CtrlRouter.h).
constexpr const char* kBorrowerRefreshMessage = "TAMSEL_LBORROW_REFRESH";

class IAdvanceBooking
{
public:
    virtual CBarcode GetBarcode() const = 0;                        // 0 a copy of the current borrower's barcode
    virtual void SetBarcode(const char* pszBarcode) = 0;            // 1 stores it (takes no lock itself)
    virtual CCriticalSection* GetCriticalSection() const = 0;       // 2 guards the barcode; null before the first dialog
    virtual HWND GetBookingHwnd() const = 0;                        // 3 the booking window, null when there is none
    virtual void SetBookingHwnd(HWND hWnd) = 0;                     // 4
    virtual HWND GetBorrowerHwnd() const = 0;                       // 5 the bookings dialog's window while it is open
    virtual void SetBorrowerHwnd(HWND hWnd) = 0;                    // 6

protected:
    ~IAdvanceBooking() = default;
};
