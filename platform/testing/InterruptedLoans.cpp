#include "testing/InterruptedLoans.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

CInterruptedLoans::CInterruptedLoans(CWnd* pDlg, long* pnRead, bool bThrow)
    : m_pDlg(pDlg), m_pnRead(pnRead), m_bThrow(bThrow)
{
}

CDate CInterruptedLoans::GetDate(const char* pszName)
{
    if (CText(pszName) == "LENT" && (*m_pnRead)++ == 0)
    {
        if (m_bThrow)
            throw CQorException(0, "The loans table cannot be read.", "Loans");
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
        ASSERT_TRUE(loans.AppendBlank());
        loans.Replace("BARCODE", pszCopy);
        loans.Replace("BORRCODE", pszBorrower);
        loans.Replace("LENT", CDate(static_cast<int>(1 + i % 28), 3, 2024));
        loans.ReplaceRecord();
    }
    transaction.Commit();
}
