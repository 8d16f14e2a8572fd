// Stand-in of the outside statistics generator, component "363": for each
// day of a period that the library calendar holds it counts the loans lent
// and the renewals made that day and writes them into the day's LOANS and
// RENEWALS (replacing what the desk added day by day), under the calendar's
// change log. A loan lent on a day is a current loan whose LENT is that day
// or a returned one in the loan history whose SENT is; a renewal is a
// history record whose RENEWDATE is that day (a renewal record carries
// RENEWDATE and no ACTUAL; a return record the reverse).
//
// Run by Invoke(HWND) on a framework thread, with the caller's progress
// object (one step a day) and abort flag (read between days). Outcome:
// 1 done; 2 done, but days of the period missing from the calendar (the
// reason names them); 0 failed with the reason: no period or one that ends
// before it starts, a table or the change log that cannot be opened
// (nothing is written), or an abort ("Statistics update aborted at user
// request"; the days written so far stay).
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"

class IProgress;

// Operations in slot order; callers reach them through the slot they name,
// so the order is part of the interface.
class ILoanStatUpdate
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;   // 0: may be null
    virtual void SetStartDate(CDate date) = 0;            // 1: first day of the period
    virtual void SetOptions(int nOptions) = 0;            // 2: kept only
    virtual void SetStopDate(CDate date) = 0;             // 3: last day of the period

protected:
    ~ILoanStatUpdate() = default;
};

class CLoanStatUpdate : public CQorComponent, public ILoanStatUpdate
{
public:
    CLoanStatUpdate();
    ~CLoanStatUpdate() override;

    // Makes "363" this stand-in (done when the platform loads).
    static void Register();

    // "ILoanStatUpdate", then the base's.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    void SetStartDate(CDate date) override { m_dStart = date; }
    void SetOptions(int nOptions) override { m_nOptions = nOptions; }
    void SetStopDate(CDate date) override { m_dStop = date; }

private:
    void Update();

    IProgress* m_pProgress = nullptr;
    CDate m_dStart;
    CDate m_dStop;
    int m_nOptions = 0;
};
