// CKelRLC500: one resource loan category: the policy of an item (loan
// period, fines, reservations, bookings). A copy takes Exists from its
// source.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// Holds policy values only; no fine, due date or booking is worked out here. Each setter returns
// the value it replaced, and none checks a range or adjusts a second field.
class CKelRLC500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelRLC500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelRLC500(const CKelRLC500* pSource = nullptr);

    int GetExists() const { return m_nExists; }
    int SetExists(int n) { return std::exchange(m_nExists, n); }
    CText GetItemPolicyCode() const { return m_strItemPolicyCode; }
    CText SetItemPolicyCode(const char* psz) { return std::exchange(m_strItemPolicyCode, CText(psz)); }
    CText GetItemDescription() const { return m_strItemDescription; }
    CText SetItemDescription(const char* psz) { return std::exchange(m_strItemDescription, CText(psz)); }
    double GetDefaultAdvCost() const { return m_dDefaultAdvCost; }
    double SetDefaultAdvCost(double d) { return std::exchange(m_dDefaultAdvCost, d); }
    long GetLoanPeriod() const { return m_nLoanPeriod; }
    // No lower bound is applied: a negative period is stored as given, so limits are up to the
    // caller.
    long SetLoanPeriod(long n) { return std::exchange(m_nLoanPeriod, n); }
    long GetDayGracePeriod() const { return m_nDayGracePeriod; }
    // Kept apart from LoanPeriod: with a LoanPeriod of 14, SetDayGracePeriod(2) leaves the 14
    // alone and does not store a sum.
    long SetDayGracePeriod(long n) { return std::exchange(m_nDayGracePeriod, n); }
    double GetDailyFineRate() const { return m_dDailyFineRate; }
    // Holds the rate alone, with no total or maximum. Going from 0.10 to 0.25 returns 0.10.
    double SetDailyFineRate(double d) { return std::exchange(m_dDailyFineRate, d); }
    double GetLoanFee() const { return m_dLoanFee; }
    double SetLoanFee(double d) { return std::exchange(m_dLoanFee, d); }
    bool GetHoldRequestsOK() const { return m_bHoldRequestsOK; }
    // Setting this to false does not clear ReservationPeriod, which keeps its stored value.
    bool SetHoldRequestsOK(bool b) { return std::exchange(m_bHoldRequestsOK, b); }
    long GetNumberOfRenewalsAllowed() const { return m_nNumberOfRenewalsAllowed; }
    long SetNumberOfRenewalsAllowed(long n) { return std::exchange(m_nNumberOfRenewalsAllowed, n); }
    long GetReservationPeriod() const { return m_nReservationPeriod; }
    long SetReservationPeriod(long n) { return std::exchange(m_nReservationPeriod, n); }
    CText GetTerm() const { return m_strTerm; }
    CText SetTerm(const char* psz) { return std::exchange(m_strTerm, CText(psz)); }
    CText GetFiction() const { return m_strFiction; }
    // A text, not a flag like the bool fields, so it is not limited to two values.
    CText SetFiction(const char* psz) { return std::exchange(m_strFiction, CText(psz)); }
    bool GetAdvanceBookable() const { return m_bAdvanceBookable; }
    bool SetAdvanceBookable(bool b) { return std::exchange(m_bAdvanceBookable, b); }
    bool GetBookHireable() const { return m_bBookHireable; }
    // Independent of AdvanceBookable: all four combinations of the two flags can be stored.
    bool SetBookHireable(bool b) { return std::exchange(m_bBookHireable, b); }
    CText GetCFRC() const { return m_strCFRC; }
    CText SetCFRC(const char* psz) { return std::exchange(m_strCFRC, CText(psz)); }
    bool GetPrependCode() const { return m_bPrependCode; }
    // Only records the choice; ItemPolicyCode is not rewritten when it changes.
    bool SetPrependCode(bool b) { return std::exchange(m_bPrependCode, b); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    // The constructor returns on null before it assigns anything, so these initialisers are what
    // gives a new category defined numbers and flags.
    int m_nExists = 0;
    CText m_strItemPolicyCode;
    CText m_strItemDescription;
    double m_dDefaultAdvCost = 0.0;
    long m_nLoanPeriod = 0;
    long m_nDayGracePeriod = 0;
    double m_dDailyFineRate = 0.0;
    double m_dLoanFee = 0.0;
    bool m_bHoldRequestsOK = false;
    long m_nNumberOfRenewalsAllowed = 0;
    long m_nReservationPeriod = 0;
    CText m_strTerm;
    CText m_strFiction;
    bool m_bAdvanceBookable = false;
    bool m_bBookHireable = false;
    CText m_strCFRC;
    bool m_bPrependCode = false;
};
