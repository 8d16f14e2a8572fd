// The shared part of the transaction details; threads, locks and ownership
// in TransactionDetail.h.
#include "desk/TransactionDetail.h"

#include "desk/DetailView.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LTmploan.h"
#include "win/User.h"

CTransactionDetail::CTransactionDetail(HWND hWnd, bool bSelfCirculation, void* pContext)
    : m_hWnd(hWnd), m_pContext(pContext), m_bSelfCirculation(bSelfCirculation)
{
}

// Defined here, where the view headers are included: unique_ptr needs the complete type to delete
// a view, and the header just declares the classes.
CTransactionDetail::~CTransactionDetail() = default;

// Out of line for the same reason. The moves must be listed because the declared destructor keeps
// them from being generated, and without them SViews could not be returned or handed on.
CTransactionDetail::SViews::SViews() = default;
CTransactionDetail::SViews::~SViews() = default;
CTransactionDetail::SViews::SViews(SViews&&) noexcept = default;
CTransactionDetail::SViews& CTransactionDetail::SViews::operator=(SViews&&) noexcept = default;

namespace {

// Moves a view handed on off its record, so that the next detail finds it
// standing nowhere, as a view it opened itself; one that fails to move
// is closed instead.
template <typename TView>
std::unique_ptr<TView> Parked(std::unique_ptr<TView>& pView)
{
    // The member is null from here on, whatever happens below, so the detail's next Get or Open
    // starts without a view.
    std::unique_ptr<TView> pParked = std::move(pView);
    if (!pParked)
        return pParked;
    try
    {
        (void)pParked->GoTo(-1);
    }
    catch (CException* pEx)
    {
        // An exception thrown as a pointer has to be released with Delete; one thrown as an object
        // is caught below and needs no release.
        pEx->Delete();
        pParked.reset();
    }
    catch (const CException&)
    {
        pParked.reset();
    }
    return pParked;
}

// Keeps a view the detail already has, because callers may still hold the raw pointer a Get
// function returned. A refused view stays in pGiven and closes when GiveViews drops its parameter.
template <typename TView>
void Adopt(std::unique_ptr<TView>& pOwn, std::unique_ptr<TView>& pGiven)
{
    if (!pOwn)
        pOwn = std::move(pGiven);
}

} // namespace

CTransactionDetail::SViews CTransactionDetail::TakeViews()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    SViews views;
    views.pBorrow = Parked(m_pBorrow);
    views.pBaritem = Parked(m_pBaritem);
    views.pBibres = Parked(m_pBibres);
    views.pTmploan = Parked(m_pTmploan);
    views.pLoan = Parked(m_pLoan);
    return views;
}

void CTransactionDetail::GiveViews(SViews views)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    Adopt(m_pBorrow, views.pBorrow);
    Adopt(m_pBaritem, views.pBaritem);
    Adopt(m_pBibres, views.pBibres);
    Adopt(m_pTmploan, views.pTmploan);
    Adopt(m_pLoan, views.pLoan);
}

// The lock is let go at the closing brace, so nothing is held on return; code that touches fields
// must lock again, as Locked does.
void CTransactionDetail::WaitUnlocked()
{
    CSingleLock lock(&m_lock, TRUE);
}

void* CTransactionDetail::GetContext()
{
    WaitUnlocked();
    return Read(m_pContext);
}

void* CTransactionDetail::SetContext(void* pContext)
{
    WaitUnlocked();
    return Exchange(m_pContext, pContext);
}

double CTransactionDetail::GetCategoryAmount(int nIndex)
{
    return Locked([&] { return (m_pAmounts && nIndex >= 0 && nIndex < kCategories) ? m_pAmounts[nIndex] : 0.0; });
}

// Writes straight into the creator's array, so the creator sees the new allowance. Index 0 to 4 is
// accepted; with 5, -1 or no array the amount is dropped silently.
void CTransactionDetail::SetCategoryAmount(int nIndex, double dAmount)
{
    Locked([&] {
        if (m_pAmounts && nIndex >= 0 && nIndex < kCategories)
            m_pAmounts[nIndex] = dAmount;
    });
}

// Assigns the fields directly, since the caller's lock has to cover the whole reset. The views,
// helper, context, failure mark and m_sLoanBorrower keep their values.
void CTransactionDetail::ClearTransaction()
{
    m_sBorrower.Empty();
    m_sBarcode.Empty();
    m_sBorrCat.Empty();
    m_sLoanType.Empty();
    m_sLimitCat.Empty();
    m_sStatus.Empty();
    m_sStatusDesc.Empty();
    m_dStatusDate.Clear();
    m_nOnLoan = 0;
    m_bContainer = false;
    m_sInfoMessage.Empty();
    m_sQuestionMessage.Empty();
    m_sWarningMessage.Empty();
    m_sErrorMessage.Empty();
    m_bMessageSounded = false;
}

bool CTransactionDetail::OpenBorrowView()
{
    return Locked([&] { return detailview::Open(m_pBorrow); });
}

bool CTransactionDetail::OpenCopyView()
{
    return Locked([&] { return detailview::Open(m_pBaritem); });
}

bool CTransactionDetail::OpenTitleView()
{
    return Locked([&] { return detailview::Open(m_pBibres); });
}

bool CTransactionDetail::OpenTempLoanView()
{
    return Locked([&] { return detailview::Open(m_pTmploan); });
}

bool CTransactionDetail::OpenLoanView()
{
    return Locked([&] { return detailview::Open(m_pLoan); });
}

// The caller uses the pointer after the lock is gone, but the detail still owns the view: do not
// keep it past TakeViews or the detail's end.
CLBorrow* CTransactionDetail::GetBorrowView()
{
    return Locked([&] { return detailview::Get(m_pBorrow); });
}

CLBaritem* CTransactionDetail::GetCopyView()
{
    return Locked([&] { return detailview::Get(m_pBaritem); });
}

CLBibres* CTransactionDetail::GetTitleView()
{
    return Locked([&] { return detailview::Get(m_pBibres); });
}

CLTmploan* CTransactionDetail::GetTempLoanView()
{
    return Locked([&] { return detailview::Get(m_pTmploan); });
}

CLLoan* CTransactionDetail::GetLoanView()
{
    return Locked([&] { return detailview::Get(m_pLoan); });
}

// The view and m_sBorrCat change under one lock, so no accessor sees the new borrower with the old
// category. When the move fails, the old category stays.
bool CTransactionDetail::SetBorrowerRecord(CDBView* pView)
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    if (!detailview::MoveTo(m_pBorrow, pView))
        return false;
    m_sBorrCat = m_pBorrow->GetString("BORRCAT");
    return true;
}

bool CTransactionDetail::SetCopyRecord(CDBView* pView)
{
    return Locked([&] { return detailview::MoveTo(m_pBaritem, pView); });
}

bool CTransactionDetail::SetTitleRecord(CDBView* pView)
{
    return Locked([&] { return detailview::MoveTo(m_pBibres, pView); });
}

bool CTransactionDetail::SetTempLoanRecord(CDBView* pView)
{
    return Locked([&] { return detailview::MoveTo(m_pTmploan, pView); });
}

bool CTransactionDetail::SetLoanRecord(CDBView* pView)
{
    return Locked([&] { return detailview::MoveTo(m_pLoan, pView); });
}

CText CTransactionDetail::AddMessage(const char* pszText, int nType)
{
    WaitUnlocked();
    CText strText(pszText);
    bool bBeep = false;
    {
        CSingleLock lock(&m_lock, TRUE);
        // Tested and set under the lock, so two threads cannot both beep. An empty text leaves the
        // beep to the next message.
        if (!strText.IsEmpty() && !m_bMessageSounded)
            bBeep = m_bMessageSounded = true;
        // Texts are joined with nothing between them: "A" then "B" gives "AB", so callers bring
        // their own line breaks.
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
