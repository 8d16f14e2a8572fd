// CKelBLC500: one borrower loan category: the policy that limits a
// borrower's loans, holds and fines. A copy takes Exists from its source.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// A plain record: its methods store and return values but compare no limit with a count, so any
// enforcing is up to the code that reads the policy. It declares no Copy of its own; duplicate it
// through the constructor.
class CKelBLC500 : public CKelEntity
{
    // Needs the matching IMPLEMENT_DYNAMIC in the source file. It supports run-time type tests
    // such as IsKindOf, but not creation by class name.
    DECLARE_DYNAMIC(CKelBLC500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelBLC500(const CKelBLC500* pSource = nullptr);

    int GetExists() const { return m_nExists; }
    // Setters return the value they replace: on a new record SetExists(1) stores 1 and returns 0,
    // which the caller can hand back later to undo the change.
    int SetExists(int n) { return std::exchange(m_nExists, n); }
    CText GetPolicyCode() const { return m_strPolicyCode; }
    // The CText is built before the exchange starts, so if building it throws, the old code stays
    // in place.
    CText SetPolicyCode(const char* psz) { return std::exchange(m_strPolicyCode, CText(psz)); }
    CText GetDescription() const { return m_strDescription; }
    CText SetDescription(const char* psz) { return std::exchange(m_strDescription, CText(psz)); }
    long GetMaxNumberOfItemsCheckedOut() const { return m_nMaxNumberOfItemsCheckedOut; }
    long SetMaxNumberOfItemsCheckedOut(long n) { return std::exchange(m_nMaxNumberOfItemsCheckedOut, n); }
    long GetMaxOverdue() const { return m_nMaxOverdue; }
    long SetMaxOverdue(long n) { return std::exchange(m_nMaxOverdue, n); }
    long GetMaxNumberOfDaysAHoldRequestIsHeldOpen() const { return m_nMaxNumberOfDaysAHoldRequestIsHeldOpen; }
    long SetMaxNumberOfDaysAHoldRequestIsHeldOpen(long n) { return std::exchange(m_nMaxNumberOfDaysAHoldRequestIsHeldOpen, n); }
    long GetMaxNumberOfDaysForInStockHolds() const { return m_nMaxNumberOfDaysForInStockHolds; }
    long SetMaxNumberOfDaysForInStockHolds(long n) { return std::exchange(m_nMaxNumberOfDaysForInStockHolds, n); }
    long GetNumberOfDaysPatronCardIsActive() const { return m_nNumberOfDaysPatronCardIsActive; }
    long SetNumberOfDaysPatronCardIsActive(long n) { return std::exchange(m_nNumberOfDaysPatronCardIsActive, n); }
    long GetMaxNumberOfHoldsAllowed() const { return m_nMaxNumberOfHoldsAllowed; }
    long SetMaxNumberOfHoldsAllowed(long n) { return std::exchange(m_nMaxNumberOfHoldsAllowed, n); }
    // A double holds an amount such as 0.10 only approximately, so an exact == test on a computed
    // limit can fail.
    double GetFineLimit() const { return m_dFineLimit; }
    double SetFineLimit(double d) { return std::exchange(m_dFineLimit, d); }
    bool GetSubjectToPeriodDays() const { return m_bSubjectToPeriodDays; }
    bool SetSubjectToPeriodDays(bool b) { return std::exchange(m_bSubjectToPeriodDays, b); }
    CDate GetMasterDueDate() const { return m_dateMasterDueDate; }
    CDate SetMasterDueDate(const CDate& date) { return std::exchange(m_dateMasterDueDate, date); }
    bool GetPrependCode() const { return m_bPrependCode; }
    bool SetPrependCode(bool b) { return std::exchange(m_bPrependCode, b); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    // An int and not a bool, so values other than 0 and 1 survive storing and copying.
    int m_nExists = 0;
    CText m_strPolicyCode;
    CText m_strDescription;
    long m_nMaxNumberOfItemsCheckedOut = 0;
    long m_nMaxOverdue = 0;
    long m_nMaxNumberOfDaysAHoldRequestIsHeldOpen = 0;
    long m_nMaxNumberOfDaysForInStockHolds = 0;
    long m_nNumberOfDaysPatronCardIsActive = 0;
    long m_nMaxNumberOfHoldsAllowed = 0;
    double m_dFineLimit = 0.0;
    bool m_bSubjectToPeriodDays = false;
    // Starts as CDate's default constructor leaves it; CKelAuthor500, by contrast, asks for the
    // system date.
    CDate m_dateMasterDueDate;
    bool m_bPrependCode = false;
};
