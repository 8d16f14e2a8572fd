// Stand-ins for the two outside advance-booking components reached by
// number: "956" (IMakeBooking) makes a booking from a loan, "948"
// (IExtendBooking) extends the booking of a renewed loan. Both work on the
// library's advance-booking table. The interfaces' operations keep their
// positions: callers rely on them.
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
