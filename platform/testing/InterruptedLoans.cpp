#include "testing/InterruptedLoans.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "win/Wnd.h"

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
