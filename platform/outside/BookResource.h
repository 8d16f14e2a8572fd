// Stand-in of the outside advance-booking check, component "550": says
// whether a bookable resource (a title, by its BRLK) is free for a period
// and until when, from the library's own advance bookings (CLAdvbook). The
// loan chain's advance-bookings rule and the booking extension run it with
// Do(true) on their own thread; it writes nothing.
//
// The period starts on the start date and runs for the given number of
// booking open days (the open-days setting over the library calendar: the
// view given at slot 16, or its own). A booking stands in the way when it
// belongs to someone other than the borrower given (with no borrower, to
// anybody) and the span it holds the resource overlaps the period; it holds
// it from SEND (or FROM when unset) to RETURN (or TO when unset). The
// resource is free until the day before the first such span begins, or to
// the end of the period when none does.
//
// Availability (slot 21): a loan (request 25) is always answered with 1 and
// the last free day, which lies before the start when a booking holds the
// resource on the start day; an extension of an advance-booking loan
// (request 41) is available when at least the start day is free; a booking
// extension (request 11) only when the whole period is. An unavailable
// answer gives the booking in the way as its reason (the run still
// succeeds). Failure (success word 0, reason): no BRLK, or the bookings
// table cannot be read.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

class CLCalendr;

// Operations in slot order; callers reach them through the slot they name,
// so the order is part of the interface. Slots without a caller's meaning
// only keep what they are given.
class IBookResource
{
public:
    virtual void SetRequest(int nRequest) = 0;                // 0: 25 loan, 41 loan extension, 11 booking extension
    virtual void SetBorrower(const char* pszBarcode) = 0;     // 1: whose bookings do not count; empty: none
    virtual void SetPIN(const char* pszPIN) = 0;              // 2
    virtual void SetRemarks(const char* pszRemarks) = 0;      // 3: the booking's REMARKS
    virtual void SetBRLK(const char* pszBrlk) = 0;            // 4: the resource
    virtual void SetStartDate(CDate start) = 0;               // 5: first day of the period
    virtual void SetDays(int nDays) = 0;                      // 6: booking open days after the start
    virtual void SetDespatchMode(int nMode) = 0;              // 7
    virtual void SetReturnMode(int nMode) = 0;                // 8
    virtual void SetSegments(int nSegments) = 0;              // 9
    virtual void SetCharge(int nCharge) = 0;                  // 10
    virtual void SetSlots(int nFirst, int nSecond) = 0;       // 11
    virtual void SetExtension(bool bExtension) = 0;           // 12
    virtual int GetRequest() const = 0;                       // 13
    virtual CText GetBorrower() const = 0;                    // 14
    virtual CText GetBRLK() const = 0;                        // 15
    virtual void SetCalendar(CLCalendr* pCalendar) = 0;       // 16: not owned; null: its own
    virtual CDate GetStartDate() const = 0;                   // 17
    virtual int GetDays() const = 0;                          // 18
    virtual int GetDespatchMode() const = 0;                  // 19
    virtual int GetReturnMode() const = 0;                    // 20
    virtual int IsAvailable() const = 0;                      // 21: after a run, nonzero when free
    virtual CText GetBlockingBooking() const = 0;             // 22: BOOKNUM of the booking in the way, or empty
    virtual CDate GetAvailableUntil() const = 0;              // 23: after a run, the last free day
    virtual bool IsExtension() const = 0;                     // 24
    virtual CDate GetReturnDate() const = 0;                  // 25: after a run, the open day after the last free day

protected:
    ~IBookResource() = default;
};

class CBookResource : public CQorComponent, public IBookResource
{
public:
    static constexpr int REQUEST_BOOKING_EXTENSION = 11;
    static constexpr int REQUEST_LOAN = 25;
    static constexpr int REQUEST_LOAN_EXTENSION = 41;

    CBookResource();
    ~CBookResource() override;

    // Registers "550" (done once at load).
    static void Register();

    // "IBookResource", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetRequest(int nRequest) override { m_nRequest = nRequest; }
    void SetBorrower(const char* pszBarcode) override { m_strBorrower = CText(pszBarcode).AllTrim(); }
    void SetPIN(const char* pszPIN) override { m_strPIN = pszPIN; }
    void SetRemarks(const char* pszRemarks) override { m_strRemarks = pszRemarks; }
    void SetBRLK(const char* pszBrlk) override { m_strBrlk = CText(pszBrlk).AllTrim(); }
    void SetStartDate(CDate start) override { m_dStart = start; }
    void SetDays(int nDays) override { m_nDays = nDays; }
    void SetDespatchMode(int nMode) override { m_nDespatchMode = nMode; }
    void SetReturnMode(int nMode) override { m_nReturnMode = nMode; }
    void SetSegments(int nSegments) override { m_nSegments = nSegments; }
    void SetCharge(int nCharge) override { m_nCharge = nCharge; }
    void SetSlots(int nFirst, int nSecond) override { m_nSlot1 = nFirst; m_nSlot2 = nSecond; }
    void SetExtension(bool bExtension) override { m_bExtension = bExtension; }
    int GetRequest() const override { return m_nRequest; }
    CText GetBorrower() const override { return m_strBorrower; }
    CText GetBRLK() const override { return m_strBrlk; }
    void SetCalendar(CLCalendr* pCalendar) override { m_pCalendar = pCalendar; }
    CDate GetStartDate() const override { return m_dStart; }
    int GetDays() const override { return m_nDays; }
    int GetDespatchMode() const override { return m_nDespatchMode; }
    int GetReturnMode() const override { return m_nReturnMode; }
    int IsAvailable() const override { return m_nAvailable; }
    CText GetBlockingBooking() const override { return m_strBlocking; }
    CDate GetAvailableUntil() const override { return m_dUntil; }
    bool IsExtension() const override { return m_bExtension; }
    CDate GetReturnDate() const override { return m_dReturn; }

    CText GetPIN() const { return m_strPIN; }
    CText GetRemarks() const { return m_strRemarks; }

private:
    int m_nRequest = REQUEST_LOAN;
    CText m_strBorrower;
    CText m_strPIN;
    CText m_strRemarks;
    CText m_strBrlk;
    CDate m_dStart;
    int m_nDays = 0;             // booking open days
    int m_nDespatchMode = 0;
    int m_nReturnMode = 0;
    int m_nSegments = 0;
    int m_nCharge = 0;
    int m_nSlot1 = 0;
    int m_nSlot2 = 0;
    bool m_bExtension = false;
    CLCalendr* m_pCalendar = nullptr; // the caller's, not owned
    // Results of the last run.
    int m_nAvailable = 0;
    CText m_strBlocking;
    CDate m_dUntil;
    CDate m_dReturn;
};
