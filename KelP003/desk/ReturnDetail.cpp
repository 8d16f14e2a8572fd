// The return transaction detail; threads, locks and ownership in
// TransactionDetail.h and ReturnDetail.h.
#include "desk/ReturnDetail.h"

#include "desk/DetailView.h"
#include "rules/ReturnWorker.h"

#include "VUMAX32/LBaritem.h"

// The two panel requests are made once here and kept for the detail's whole life, so
// GetPanelRequest can read their pointers without the lock.
CReturnDetail::CReturnDetail(HWND hWnd, bool bSelfCirculation)
    : CTransactionDetail(hWnd, bSelfCirculation, nullptr), m_bNoWindow(hWnd == nullptr),
      m_dReturnDate(CDate::GetSysDate()),
      m_pClearRequest(std::make_unique<CCirculationWait>(CCirculationWait::KIND_CLEAR, this)),
      m_pShowRequest(std::make_unique<CCirculationWait>(CCirculationWait::KIND_SHOW, this))
{
    // Starts unsignalled and resets itself when a wait is satisfied, so one SetEvent wakes one
    // waiter.
    if (m_bNoWindow)
        m_pDone = std::make_shared<CEvent>(FALSE, FALSE);
}

void CReturnDetail::SetShown(const SReturnShown& shown)
{
    // Copy and flag change under one lock, so a reader that finds HasShown true never gets a
    // half-written snapshot.
    CSingleLock lock(&m_lock, TRUE);
    m_shown = shown;
    m_bShown = true;
}

CCirculationWait* CReturnDetail::GetPanelRequest(int nKind) const
{
    // Any kind other than KIND_CLEAR gets the show request.
    return nKind == CCirculationWait::KIND_CLEAR ? m_pClearRequest.get() : m_pShowRequest.get();
}

CReturnDetail::~CReturnDetail() = default;

int CReturnDetail::WorkerStarted()
{
    return Locked([&] { return ++m_nRunning; });
}

void CReturnDetail::WorkerEnded()
{
    WaitUnlocked();
    // This second reference keeps the event alive through SetEvent even if the woken starter has
    // already deleted the detail.
    std::shared_ptr<CEvent> pDone;
    {
        CSingleLock lock(&m_lock, TRUE);
        // With two workers running, the first to end takes the count from 2 to 1 and sets nothing;
        // the second takes it to 0 and sets the event.
        if (--m_nRunning <= 0)
            pDone = m_pDone;
    }
    // Set after the lock is released: the starter may delete this detail
    // as soon as the event wakes it.
    if (pDone)
        pDone->SetEvent();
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
        // A signal left from the previous return would let the next wait end at once.
        m_pDone->ResetEvent();
        m_sNoWindowMessage.Empty();
    }
    else
    {
        m_bNoWindow = false;
        m_pDone.reset();
    }
    ClearTransaction();
    m_nRunning = 0;
    m_sLoanBorrower.Empty();
    m_bTempItem = false;
    m_bOnFile = false;
    m_nItemsReturned = 0;
    m_dblFine = 0;
    m_dblCharge = 0;
    m_sReturningBox.Empty();
    m_nReturnCount = 0;
    m_sResourceBox.Empty();
    m_bBookHire = false;
    m_sIllCode.Empty();
    m_sNextBorrower.Empty();
    m_shown = SReturnShown();
    m_bShown = false;
}

bool CReturnDetail::OpenOwnerView()
{
    return Locked([&] { return detailview::Open(m_pOwner); });
}

CLBaritem* CReturnDetail::GetOwnerView()
{
    // The lock covers only fetching the pointer; what the caller then reads from the view is
    // outside it.
    return Locked([&] { return detailview::Get(m_pOwner); });
}

bool CReturnDetail::SetOwnerRecord(CDBView* pView)
{
    return Locked([&] { return detailview::MoveTo(m_pOwner, pView); });
}

CText CReturnDetail::AddMessage(const char* pszText, int nType)
{
    WaitUnlocked();
    {
        // The block ends the lock before the base's AddMessage is called.
        CSingleLock lock(&m_lock, TRUE);
        if (m_bNoWindow)
        {
            // Texts are joined without a separator, so one that needs a space or line break must
            // bring it along.
            m_sNoWindowMessage += pszText;
            return CText(pszText);
        }
    }
    return CTransactionDetail::AddMessage(pszText, nType);
}
