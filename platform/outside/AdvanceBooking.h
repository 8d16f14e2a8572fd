// Stand-ins for the outside advance-booking components reached by number:
// "956" (IMakeBooking) makes a booking from a loan, "948" (IExtendBooking)
// extends the booking of a renewed loan, "959" (ILocateBooking) finds the
// booking an item is dispatched for, "949" (ILocateDispatchedBooking) finds
// the booking a dispatched item went out on, and "958" (IGenerateSegments)
// writes a booking's segments. All work on the library's advance-booking
// tables (LAdvbook, LAdvseg). The interfaces' operations keep their
// positions: callers rely on them, unused positions included.
//
// "959", "949" and "958" answer with the success word: Do is true when the
// run took place, m_bSucceeded 1 when it found or wrote what it was asked
// for, and 0 with a reason when a booking, item or borrower is not on file
// (then nothing is written).
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

class CDBViewOuter;

class IMakeBooking : public virtual IInterface
{
public:
    virtual void SetBookingNumber(const char* pszBookNum) = 0;  // 0
    virtual void SetBorrower(const char* pszBorrower) = 0;      // 1 the account booked
    virtual void SetBRLK(const char* pszBrlk) = 0;              // 2
    virtual void SetFromDate(const CDate& date) = 0;            // 3
    virtual void SetToDate(const CDate& date) = 0;              // 4
    virtual void SetSendDate(const CDate& date) = 0;            // 5
    virtual void SetReturnDate(const CDate& date) = 0;          // 6
    virtual void SetDays(int nDays) = 0;                        // 7
    virtual void SetRemarks(const char* pszRemarks) = 0;        // 8
    virtual void SetMember(const char* pszMember) = 0;          // 9 who borrows
    virtual void SetDespatchMode(const char* pszMode) = 0;      // 10
    virtual void SetReturnMode(const char* pszMode) = 0;        // 11
    virtual void SetFees(double dFee, double dExtension) = 0;   // 12
    virtual void SetBookingView(CDBViewOuter* pView) = 0;       // 13 left on the new booking

protected:
    ~IMakeBooking() = default;
};

class IExtendBooking : public virtual IInterface
{
public:
    virtual void SetBarcode(const char* pszItem) = 0;      // 0
    virtual void SetBorrower(const char* pszBorrower) = 0; // 1
    virtual void SetLentDate(const CDate& date) = 0;       // 2
    virtual void SetDueDate(const CDate& date) = 0;        // 3 the new last day

protected:
    ~IExtendBooking() = default;
};

// "956": Do appends a booking numbered one above the highest, with the
// values given, and leaves the given view on it; false when the table or the
// view is missing or the append fails.
class CMakeBookingStandIn : public CQorComponent, public IMakeBooking
{
public:
    CMakeBookingStandIn();
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;
    // True only when the run did its work.
    bool Do(bool bWait) override { return CQorComponent::Do(bWait) && m_bSucceeded == 1; }

    void SetBookingNumber(const char* psz) override { m_sBookNum = psz; }
    void SetBorrower(const char* psz) override { m_sBorrower = psz; }
    void SetBRLK(const char* psz) override { m_sBrlk = psz; }
    void SetFromDate(const CDate& d) override { m_dFrom = d; }
    void SetToDate(const CDate& d) override { m_dTo = d; }
    void SetSendDate(const CDate& d) override { m_dSend = d; }
    void SetReturnDate(const CDate& d) override { m_dReturn = d; }
    void SetDays(int n) override { m_nDays = n; }
    void SetRemarks(const char* psz) override { m_sRemarks = psz; }
    void SetMember(const char* psz) override { m_sMember = psz; }
    void SetDespatchMode(const char* psz) override { m_sDespatch = psz; }
    void SetReturnMode(const char* psz) override { m_sReturnMode = psz; }
    void SetFees(double dFee, double dExtension) override { m_dFee = dFee; m_dExtension = dExtension; }
    void SetBookingView(CDBViewOuter* p) override { m_pView = p; }

private:
    CText m_sBookNum, m_sBorrower, m_sBrlk, m_sRemarks, m_sMember, m_sDespatch, m_sReturnMode;
    CDate m_dFrom, m_dTo, m_dSend, m_dReturn;
    int m_nDays = 0;
    double m_dFee = 0;
    double m_dExtension = 0;
    CDBViewOuter* m_pView = nullptr; // the caller's
};

// "948": Do moves the last day (TO and RETURN) of the borrower's booking
// of the item to the due date; false when there is no such booking.
class CExtendBookingStandIn : public CQorComponent, public IExtendBooking
{
public:
    CExtendBookingStandIn();
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;
    // True only when the run did its work.
    bool Do(bool bWait) override { return CQorComponent::Do(bWait) && m_bSucceeded == 1; }

    void SetBarcode(const char* psz) override { m_sItem = psz; }
    void SetBorrower(const char* psz) override { m_sBorrower = psz; }
    void SetLentDate(const CDate& d) override { m_dLent = d; }
    void SetDueDate(const CDate& d) override { m_dDue = d; }

private:
    CText m_sItem, m_sBorrower;
    CDate m_dLent, m_dDue;
};

class ILocateBooking : public virtual IInterface
{
public:
    virtual void SetBarcode(const char* pszItem) = 0;          // 0
    virtual void SetBorrower(const char* pszBorrower) = 0;     // 1
    virtual void SetCopyView(CDBViewOuter* pCopies) = 0;       // 2 left on the item
    virtual void SetSite(const char* pszSite) = 0;             // 3 not read
    virtual void SetBookingView(CDBViewOuter* pBookings) = 0;  // 4 left on the booking
    virtual void SetOperator(long nOperator) = 0;              // 5 not read
    virtual int GetBookingRecord() = 0;                        // 6 record number, -1 none
    virtual int GetBookingState() = 0;                         // 7

protected:
    ~ILocateBooking() = default;
};

class ILocateDispatchedBooking : public virtual IInterface
{
public:
    virtual void SetBarcode(const char* pszItem) = 0;          // 0
    virtual void SetBorrower(const char* pszBorrower) = 0;     // 1
    virtual void SetLentDate(const CDate& date) = 0;           // 2 the day it was sent
    virtual void SetSite(const char* pszSite) = 0;             // 3 not read
    virtual void SetBookingView(CDBViewOuter* pBookings) = 0;  // 4 left on the booking

protected:
    ~ILocateDispatchedBooking() = default;
};

class IGenerateSegments : public virtual IInterface
{
public:
    virtual void SetBRLK(const char* pszBrlk) = 0;             // 0
    virtual void SetBookingNumber(const char* pszBookNum) = 0; // 1
    virtual void SetStartDate(CDate date) = 0;                 // 2
    virtual void SetReturnDate(CDate date) = 0;                // 3

protected:
    ~IGenerateSegments() = default;
};

// "959": finds the borrower's booking (as BORRCODE or MEMBER) of the item's
// title that has not been despatched, the earliest first. The copy view is
// left on the item, the booking view on the booking. Booking state 4 while
// the booking's pick slip has not been printed, else 1.
class CLocateBookingStandIn : public CQorComponent, public ILocateBooking
{
public:
    CLocateBookingStandIn();
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetBarcode(const char* psz) override { m_sItem = psz; }
    void SetBorrower(const char* psz) override { m_sBorrower = psz; }
    void SetCopyView(CDBViewOuter* p) override { m_pCopies = p; }
    void SetSite(const char*) override {}
    void SetBookingView(CDBViewOuter* p) override { m_pBookings = p; }
    void SetOperator(long) override {}
    int GetBookingRecord() override { return m_nRecord; }
    int GetBookingState() override { return m_nState; }

private:
    CText m_sItem, m_sBorrower;
    CDBViewOuter* m_pCopies = nullptr;  // the caller's
    CDBViewOuter* m_pBookings = nullptr; // the caller's
    int m_nRecord = -1;
    int m_nState = 0;
};

// "949": finds the despatched booking that sent this item to this borrower
// (as BORRCODE or MEMBER) on the lent date, and leaves the view on it.
class CLocateDispatchedBookingStandIn : public CQorComponent, public ILocateDispatchedBooking
{
public:
    CLocateDispatchedBookingStandIn();
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetBarcode(const char* psz) override { m_sItem = psz; }
    void SetBorrower(const char* psz) override { m_sBorrower = psz; }
    void SetLentDate(const CDate& d) override { m_dLent = d; }
    void SetSite(const char*) override {}
    void SetBookingView(CDBViewOuter* p) override { m_pBookings = p; }

private:
    CText m_sItem, m_sBorrower;
    CDate m_dLent;
    CDBViewOuter* m_pBookings = nullptr; // the caller's
};

// "958": appends one segment record for the booking, from the start date to
// the return date, with the booking's title and item. The booking's other
// segments are the caller's to remove or keep.
class CGenerateSegmentsStandIn : public CQorComponent, public IGenerateSegments
{
public:
    CGenerateSegmentsStandIn();
    static void Register();

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetBRLK(const char* psz) override { m_sBrlk = psz; }
    void SetBookingNumber(const char* psz) override { m_sBookNum = psz; }
    void SetStartDate(CDate d) override { m_dStart = d; }
    void SetReturnDate(CDate d) override { m_dReturn = d; }

private:
    CText m_sBrlk, m_sBookNum;
    CDate m_dStart, m_dReturn;
};
