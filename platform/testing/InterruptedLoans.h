// Loan tables for the tests of a count that must stop part way: the loan
// table interrupts the count at the first loan date it reads, by posting
// a Cancel click to the dialog or by throwing the engine's error, and both
// tables count the records read, so that a test sees the count stop early.
// A dialog under test is given them in place of its own views. Enough
// loans for a count to take a while are added in one go.
#pragma once

#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <functional>

class CWnd;

class CInterruptedLoans : public CLLoan
{
public:
    // bThrow: throw a CQorException in place of the Cancel click.
    CInterruptedLoans(CWnd* pDlg, long* pnRead, bool bThrow = false);
    CDate GetDate(const char* pszName) override;

private:
    CWnd* m_pDlg;
    long* m_pnRead;
    bool m_bThrow;
};

// The history table, counting the records read (by their return date).
class CCountedHistory : public CLLoanhis
{
public:
    explicit CCountedHistory(long* pnRead) : m_pnRead(pnRead) {}
    CDate GetDate(const char* pszName) override;

private:
    long* m_pnRead;
};

// Adds nLoans loans of copy pszCopy to borrower pszBorrower, lent on the
// days 1 to 28 of March 2024 in turn, in one transaction.
void AddMarchLoans(const char* pszCopy, const char* pszBorrower, long nLoans);

class CReportDlg;
class CScriptedUser;

// Runs a report's count twice through the message queue, its loan table
// first throwing the engine's error, then posting Cancel: each run stops at
// the first look at the queue, prints nothing, ends the wait cursor and
// leaves the dialog open and usable (the input nInputId and Print nPrintId
// enabled). fnOpen opens a new dialog with its layout chosen and returns
// it; fnClose destroys it. pszWhat names the count in a failure.
void ExpectInterruptedCountsStopCleanly(CScriptedUser& user, int nPrintId, int nInputId, const char* pszWhat,
                                        const std::function<CReportDlg*()>& fnOpen,
                                        const std::function<void()>& fnClose);
