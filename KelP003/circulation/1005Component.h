// C1005Component: the membership renewal calculation. From a membership
// type it works out the start and expiry of a new or renewed membership
// period, and whether that period lies outside today. No menu entry: the
// desk's membership renewal and borrower maintenance get it by number, set
// its inputs through IRenewalCalculation, run it with Do(true) on their own
// thread and read the dates back. Reads LMemtype; writes nothing, shows
// nothing. Owned and deleted by whoever created it.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

class CDBViewOuter;
class IProgress;

class IRenewalCalculation : public virtual IInterface
{
public:
    // The caller's open membership-type view (not owned); null: Run opens
    // its own for the run.
    virtual void SetLMemtype(CDBViewOuter* pView) = 0;
    virtual void SetMemtype(const char* pszMemtype) = 0;
    virtual void SetStart(const CDate& date) = 0;
    virtual void SetExpiry(const CDate& date) = 0;
    virtual CDate GetStart() const = 0;
    virtual CDate GetExpiry() const = 0;
    // True: the new period follows the current one (starts at its expiry).
    virtual void SetRollToNext(bool bRoll) = 0;
    // WARNING_FUTURE, WARNING_PAST, or 0 for none.
    virtual int GetWarning() const = 0;

    static constexpr int WARNING_FUTURE = 1; // the period starts after today
    static constexpr int WARNING_PAST = 2;   // the period ended before today

protected:
    ~IRenewalCalculation() = default;
};

class C1005Component : public CQorComponent, public IRenewalCalculation, public IProgressSupport
{
public:
    C1005Component();
    ~C1005Component() override;

    // "IRenewalCalculation", "IProgressSupport", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    // The calculation. A class-library failure (a type not on file included)
    // leaves m_bSucceeded 0 with the failure as the reason; the dates are
    // then as they were given.
    void Run() override;

    // IRenewalCalculation
    void SetLMemtype(CDBViewOuter* pView) override { m_pLMemtype = pView; }
    void SetMemtype(const char* pszMemtype) override { m_sMemtype = pszMemtype; }
    void SetStart(const CDate& date) override { m_dStart = date; }
    void SetExpiry(const CDate& date) override { m_dExpiry = date; }
    CDate GetStart() const override { return m_dStart; }
    CDate GetExpiry() const override { return m_dExpiry; }
    void SetRollToNext(bool bRoll) override { m_bRollToNext = bRoll; }
    int GetWarning() const override { return m_nWarning; }

    // IProgressSupport: kept for the caller; the calculation reports nothing.
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

    CDBViewOuter* GetLMemtype() const { return m_pLMemtype; }
    CText GetMemtype() const { return m_sMemtype; }
    bool GetRollToNext() const { return m_bRollToNext; }
    IProgress* GetProgress() const { return m_pProgress; }

private:
    void Calculate(CDBViewOuter& memtypes);

    CDBViewOuter* m_pLMemtype = nullptr; // the caller's, or Run's own while it runs
    CText m_sMemtype;                    // membership type code
    CDate m_dStart;                      // start of the period
    CDate m_dExpiry;                     // expiry of the period
    bool m_bRollToNext = false;
    int m_nWarning = 0;                  // kept from run to run; see GetWarning
    IProgress* m_pProgress = nullptr;    // not owned
};
