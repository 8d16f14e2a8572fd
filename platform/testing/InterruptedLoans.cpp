/*
 * Stops a report's count part way and checks what is left of the dialog. The loan table acts on
 * its first LENT read, by an exception or a posted Cancel, and goes on counting reads through the
 * caller's pointer. The check runs the count once each way and takes a low number of reads as
 * proof that it stopped early.
 */
#include "testing/InterruptedLoans.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "outside/ReportPrinter.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>

CInterruptedLoans::CInterruptedLoans(CWnd* pDlg, long* pnRead, bool bThrow)
    : m_pDlg(pDlg), m_pnRead(pnRead), m_bThrow(bThrow)
{
}

CDate CInterruptedLoans::GetDate(const char* pszName)
{
    // The old value is compared, so only the read that finds 0 interrupts; it is already counted
    // when the exception leaves.
    if (CText(pszName) == "LENT" && (*m_pnRead)++ == 0)
    {
        if (m_bThrow)
            throw CQorException(0, "The loans table cannot be read.", "Loans");
        // Posted, not sent: the count reads on until it next takes messages from the queue.
        m_pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return CLLoan::GetDate(pszName);
}

CDate CCountedHistory::GetDate(const char* pszName)
{
    if (CText(pszName) == "ACTUAL")
        ++*m_pnRead;
    return CLLoanhis::GetDate(pszName);
}

void AddMarchLoans(const char* pszCopy, const char* pszBorrower, long nLoans)
{
    CLLoan loans;
    loans.MustUse(1, 1);
    CDBTransaction transaction("add the loans");
    for (long i = 0; i < nLoans; ++i)
    {
        // A failed assertion returns from this function, so Commit is not reached.
        ASSERT_TRUE(loans.AppendBlank());
        loans.Replace("BARCODE", pszCopy);
        loans.Replace("BORRCODE", pszBorrower);
        // Index 0 gives day 1, index 27 day 28, and index 28 day 1 again.
        loans.Replace("LENT", CDate(static_cast<int>(1 + i % 28), 3, 2024));
        loans.ReplaceRecord();
    }
    transaction.Commit();
}

void ExpectInterruptedCountsStopCleanly(CScriptedUser& user, int nPrintId, int nInputId, const char* pszWhat,
                                        const std::function<CReportDlg*()>& fnOpen,
                                        const std::function<void()>& fnClose)
{
    std::atomic<int> nPrinters{0};
    // Counts each printer made under this number, so that the zero expected at the end shows
    // neither run got as far as printing.
    CMenuComponents::RegisterFactory("401", [&] {
        ++nPrinters;
        return new CReportPrinter;
    });
    for (const bool bThrow : {true, false})
    {
        SCOPED_TRACE(bThrow ? "throws" : "cancelled");
        if (bThrow)
            user.ExpectMessageBox("The loans table cannot be read.", IDOK);
        // The table holds this variable's address, so fnClose has to come before the end of the
        // pass.
        long nRead = 0;
        CReportDlg* pDlg = fnOpen();
        ASSERT_NE(pDlg, nullptr);
        pDlg->AddView("LLOAN", new CInterruptedLoans(pDlg, &nRead, bThrow));
        // Through the message queue, as a click arrives.
        pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(nPrintId, BN_CLICKED), 0);
        PumpWaitingMessages();
        EXPECT_GE(nRead, 1);
        // Tells something only if the library holds more than 200 loans to count; with fewer, a
        // full run would pass as well.
        EXPECT_LE(nRead, 200) << "the " << pszWhat << " stops at the first look at the queue";
        EXPECT_FALSE(pDlg->IsWaitCursor());
        EXPECT_FALSE(pDlg->IsBusy());
        EXPECT_TRUE(pDlg->IsOpen()) << "the run stopped, not the dialog";
        // The dialog is usable: the inputs are back and Print answers.
        EXPECT_TRUE(pDlg->GetDlgItem(nInputId)->IsWindowEnabled());
        EXPECT_TRUE(pDlg->GetDlgItem(nPrintId)->IsWindowEnabled());
        fnClose();
    }
    EXPECT_EQ(nPrinters.load(), 0);
    // The one box is the error of the throwing run; the cancelled run shows none.
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    CReportPrinter::Register();
}
