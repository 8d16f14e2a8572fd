// C234Component: the advance bookings component. The host places it in its
// menu (Library services | Advance bookings | Borrower selection) and runs
// it on the UI thread; each run opens a new bookings dialog
// (BookingsDlg.h). Through IAdvanceBooking it shares the current borrower
// (a barcode guarded by a critical section, which outlives the dialogs)
// and two window handles with the other booking screens.
//
// Threads: the barcode may be read and written from any thread (writers
// take GetCriticalSection first, as the bookings dialog does); the window
// handles belong to the UI thread.
#pragma once

#include "KELCPNT/AdvanceBooking.h"
#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Barcode.h"

#include <memory>
#include <mutex>
#include <vector>

class C234Component : public CDlgComponent, public IAdvanceBooking
{
public:
    // The version level (major, minor) from which the component runs.
    static constexpr int kMinVersionMajor = 4;
    static constexpr int kMinVersionMinor = 71;
    // The rights bit that lets the operator edit a booking.
    static constexpr unsigned kEditRight = 4;

    explicit C234Component(CQorDlg* pOwner = nullptr, int n = 2);
    ~C234Component() override;

    CText GetAliasPart(unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(unsigned nIndex) override;
    // Prevented by the framework, or while the library's version level is
    // below 4.71.
    bool IsPrevented() override;
    // "IAdvanceBooking", then the framework's names.
    void* ConvertTo(const char* pszName) override;

    // A new bookings dialog on this component's interface and rights, and
    // a new critical section for the barcode (earlier ones stay alive until
    // the component goes, since another window may still hold them).
    // Public so that tests open the dialog as the framework does.
    CQorDlg* NewDialog() override;

    // IAdvanceBooking
    CBarcode GetBarcode() const override;
    void SetBarcode(const char* pszBarcode) override;
    CCriticalSection* GetCriticalSection() const override;
    HWND GetBookingHwnd() const override { return m_hBookingWnd; }
    void SetBookingHwnd(HWND hWnd) override { m_hBookingWnd = hWnd; }
    HWND GetBorrowerHwnd() const override { return m_hBorrowerWnd; }
    void SetBorrowerHwnd(HWND hWnd) override { m_hBorrowerWnd = hWnd; }

private:
    mutable std::mutex m_mutex;  // guards m_barcode and m_vecCriticalSections as values
    CBarcode m_barcode;          // the current borrower
    // Every critical section made by NewDialog; the last is the one in use.
    std::vector<std::unique_ptr<CCriticalSection>> m_vecCriticalSections;
    HWND m_hBookingWnd = nullptr;  // the booking window, null when there is none
    HWND m_hBorrowerWnd = nullptr; // the open bookings dialog's window
};
