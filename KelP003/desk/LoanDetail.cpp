// The loan transaction detail; threads, locks and ownership in LoanDetail.h.
#include "desk/LoanDetail.h"

#include "desk/DetailView.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LTmploan.h"
#include "win/User.h"

CLoanDetail::CLoanDetail(HWND hWnd, bool bSelfCirculation, void* pContext)
    : m_bSelfCirculation(bSelfCirculation), m_hWnd(hWnd), m_pContext(pContext),
      m_dLoanDate(CDate::GetSysDate())
{
}

CLoanDetail::~CLoanDetail() = default;

void CLoanDetail::WaitUnlocked()
{
    CSingleLock lock(&m_lock, TRUE);
}

void* CLoanDetail::GetContext()
{
    WaitUnlocked();
    return Read(m_pContext);
}

void* CLoanDetail::SetContext(void* pContext)
{
    WaitUnlocked();
    return Exchange(m_pContext, pContext);
}

void CLoanDetail::SetCategoryArrays(double* pAmounts, int* pCounts)
{
    CSingleLock lock(&m_lock, TRUE);
    m_pAmounts = pAmounts;
    m_pCounts = pCounts;
}

double CLoanDetail::GetCategoryAmount(int nIndex)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return (m_pAmounts && nIndex >= 0 && nIndex < kCategories) ? m_pAmounts[nIndex] : 0.0;
}

void CLoanDetail::SetCategoryAmount(int nIndex, double dAmount)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    if (m_pAmounts && nIndex >= 0 && nIndex < kCategories)
        m_pAmounts[nIndex] = dAmount;
}

int CLoanDetail::GetCategoryCount(int nIndex)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return (m_pCounts && nIndex >= 0 && nIndex < kCategories) ? m_pCounts[nIndex] : 0;
}

void CLoanDetail::SetCategoryCount(int nIndex, int nCount)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    if (m_pCounts && nIndex >= 0 && nIndex < kCategories)
        m_pCounts[nIndex] = nCount;
}

// Keeps the window, the context, the creator's pointers, m_bImport,
// m_bSelfCirculation, m_bOverResv, m_bDeskRenewal, the master barcode, the
// loan borrower and the open views.
void CLoanDetail::Reset()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    m_bFailed = false;
    m_sBorrower.Empty();
    m_sBarcode.Empty();
    m_sBorrCat.Empty();
    m_sLoanType.Empty();
    m_sLimitCat.Empty();
    m_dLoanDate = CDate::GetSysDate();
    m_dDueDate.Clear();
    m_dUnauthDueDate.Clear();
    m_dblCost = 0;
    m_dblRenewalFine = 0;
    m_sStatus.Empty();
    m_sStatusDesc.Empty();
    m_dStatusDate.Clear();
    m_nOnLoan = 0;
    m_bOnFile = 0;
    m_bTempItem = 0;
    m_bContainer = false;
    m_nItemCount = 0;
    m_sTempTitle.Empty();
    m_sTempLoanType.Empty();
    m_bPartDay = false;
    m_bFillsReservation = false;
    m_bRenewal = false;
    m_bBookHireMember = false;
    m_bPrintLoans = false;
    m_bMakeBooking = false;
    m_bExtendBooking = false;
    m_bFillsBooking = false;
    m_bGivenDueDate = false;
    m_nReservationRec = -1;
    m_nBookingRec = -1;
    m_nExtendDays = 0;
    m_sContainerBarcode.Empty();
    m_sLoanLine.Empty();
    m_sInfoMessage.Empty();
    m_sQuestionMessage.Empty();
    m_sWarningMessage.Empty();
    m_sErrorMessage.Empty();
    m_bMessageSounded = false;
}

bool CLoanDetail::OpenBorrowView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBorrow);
}

bool CLoanDetail::OpenCopyView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBaritem);
}

bool CLoanDetail::OpenTitleView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBibres);
}

bool CLoanDetail::OpenTempLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pTmploan);
}

bool CLoanDetail::OpenLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pLoan);
}

CLBorrow* CLoanDetail::GetBorrowView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBorrow) ? m_pBorrow.get() : nullptr;
}

CLBaritem* CLoanDetail::GetCopyView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBaritem) ? m_pBaritem.get() : nullptr;
}

CLBibres* CLoanDetail::GetTitleView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBibres) ? m_pBibres.get() : nullptr;
}

CLTmploan* CLoanDetail::GetTempLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pTmploan) ? m_pTmploan.get() : nullptr;
}

CLLoan* CLoanDetail::GetLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pLoan) ? m_pLoan.get() : nullptr;
}

bool CLoanDetail::SetBorrowerRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    if (!detailview::MoveTo(m_pBorrow, pView))
        return false;
    m_sBorrCat = m_pBorrow->GetString("BORRCAT");
    return true;
}

bool CLoanDetail::SetCopyRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pBaritem, pView);
}

bool CLoanDetail::SetTitleRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pBibres, pView);
}

bool CLoanDetail::SetTempLoanRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pTmploan, pView);
}

bool CLoanDetail::SetLoanRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pLoan, pView);
}

CText CLoanDetail::AddMessage(const char* pszText, int nType)
{
    WaitUnlocked();
    CText strText(pszText);
    bool bBeep = false;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (!strText.IsEmpty() && !m_bMessageSounded)
            bBeep = m_bMessageSounded = true;
        switch (nType)
        {
        case MSG_INFO: m_sInfoMessage += strText; break;
        case MSG_QUESTION: m_sQuestionMessage += strText; break;
        case MSG_WARNING: m_sWarningMessage += strText; break;
        case MSG_ERROR: m_sErrorMessage += strText; break;
        default: break;
        }
    }
    // Never call the user service with the lock held: it may wait for the UI.
    if (bBeep)
        ::MessageBeep(MB_ICONEXCLAMATION);
    return strText;
}
