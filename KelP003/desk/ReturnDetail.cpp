// The return transaction detail; threads, locks and ownership in ReturnDetail.h.
#include "desk/ReturnDetail.h"

#include "desk/DetailView.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LTmploan.h"
#include "win/User.h"

CReturnDetail::CReturnDetail(HWND hWnd, bool bSelfCirculation)
    : m_hWnd(hWnd), m_bSelfCirculation(bSelfCirculation), m_bNoWindow(hWnd == nullptr),
      m_dReturnDate(CDate::GetSysDate())
{
    if (m_bNoWindow)
        m_pDone = std::make_shared<CEvent>(FALSE, FALSE);
}

CReturnDetail::~CReturnDetail() = default;

void CReturnDetail::WaitUnlocked()
{
    CSingleLock lock(&m_lock, TRUE);
}

void* CReturnDetail::GetContext()
{
    WaitUnlocked();
    return Read(m_pContext);
}

void* CReturnDetail::SetContext(void* pContext)
{
    WaitUnlocked();
    return Exchange(m_pContext, pContext);
}

int CReturnDetail::WorkerStarted()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return ++m_nRunning;
}

void CReturnDetail::WorkerEnded()
{
    WaitUnlocked();
    std::shared_ptr<CEvent> pDone;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (--m_nRunning <= 0)
            pDone = m_pDone;
    }
    // Set after the lock is released: the starter may delete this detail
    // as soon as the event wakes it.
    if (pDone)
        pDone->SetEvent();
}

double CReturnDetail::GetCategoryAmount(int nIndex)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return (m_pAmounts && nIndex >= 0 && nIndex < kCategories) ? m_pAmounts[nIndex] : 0.0;
}

void CReturnDetail::SetCategoryAmount(int nIndex, double dAmount)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    if (m_pAmounts && nIndex >= 0 && nIndex < kCategories)
        m_pAmounts[nIndex] = dAmount;
}

// Keeps the return date, the context, the helper, the amounts, m_bFailed,
// m_bImport, the panel and the views.
void CReturnDetail::Reset()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    if (!m_hWnd)
    {
        m_bNoWindow = true;
        if (!m_pDone)
            m_pDone = std::make_shared<CEvent>(FALSE, FALSE);
        m_pDone->ResetEvent();
        m_sNoWindowMessage.Empty();
    }
    else
    {
        m_bNoWindow = false;
        m_pDone.reset();
    }
    m_nRunning = 0;
    m_sBarcode.Empty();
    m_sBorrower.Empty();
    m_sLoanType.Empty();
    m_sLimitCat.Empty();
    m_nOnLoan = 0;
    m_sLoanBorrower.Empty();
    m_bTempItem = false;
    m_bOnFile = false;
    m_bContainer = false;
    m_nItemsReturned = 0;
    m_dblFine = 0;
    m_dblCharge = 0;
    m_sStatus.Empty();
    m_sStatusDesc.Empty();
    m_dStatusDate.Clear();
    m_sReturningBox.Empty();
    m_nReturnCount = 0;
    m_sResourceBox.Empty();
    m_bBookHire = false;
    m_sIllCode.Empty();
    m_sNextBorrower.Empty();
    m_sBorrCat.Empty();
    m_sInfoMessage.Empty();
    m_sQuestionMessage.Empty();
    m_sWarningMessage.Empty();
    m_sErrorMessage.Empty();
    m_bMessageSounded = false;
}

bool CReturnDetail::OpenBorrowView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBorrow);
}

CLBorrow* CReturnDetail::GetBorrowView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBorrow) ? m_pBorrow.get() : nullptr;
}

bool CReturnDetail::SetBorrowerRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    if (!detailview::MoveTo(m_pBorrow, pView))
        return false;
    m_sBorrCat = m_pBorrow->GetString("BORRCAT");
    return true;
}

bool CReturnDetail::OpenCopyView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBaritem);
}

CLBaritem* CReturnDetail::GetCopyView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBaritem) ? m_pBaritem.get() : nullptr;
}

bool CReturnDetail::SetCopyRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pBaritem, pView);
}

bool CReturnDetail::OpenOwnerView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pOwner);
}

CLBaritem* CReturnDetail::GetOwnerView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pOwner) ? m_pOwner.get() : nullptr;
}

bool CReturnDetail::SetOwnerRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pOwner, pView);
}

bool CReturnDetail::OpenTitleView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBibres);
}

CLBibres* CReturnDetail::GetTitleView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pBibres) ? m_pBibres.get() : nullptr;
}

bool CReturnDetail::SetTitleRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pBibres, pView);
}

bool CReturnDetail::OpenTempLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pTmploan);
}

CLTmploan* CReturnDetail::GetTempLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pTmploan) ? m_pTmploan.get() : nullptr;
}

bool CReturnDetail::SetTempLoanRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pTmploan, pView);
}

bool CReturnDetail::OpenLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pLoan);
}

CLLoan* CReturnDetail::GetLoanView()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::Open(m_pLoan) ? m_pLoan.get() : nullptr;
}

bool CReturnDetail::SetLoanRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return detailview::MoveTo(m_pLoan, pView);
}

CText CReturnDetail::AddMessage(const char* pszText, int nType)
{
    WaitUnlocked();
    CText strText(pszText);
    bool bBeep = false;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_bNoWindow)
        {
            m_sNoWindowMessage += strText;
            return strText;
        }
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
