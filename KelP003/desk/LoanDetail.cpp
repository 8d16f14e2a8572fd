// The loan transaction detail; threads, locks and ownership in
// TransactionDetail.h.
#include "desk/LoanDetail.h"

CLoanDetail::CLoanDetail(HWND hWnd, bool bSelfCirculation, void* pContext)
    : CTransactionDetail(hWnd, bSelfCirculation, pContext), m_dLoanDate(CDate::GetSysDate())
{
}

CLoanDetail::~CLoanDetail() = default;

void CLoanDetail::SetCategoryArrays(double* pAmounts, int* pCounts)
{
    CSingleLock lock(&m_lock, TRUE);
    m_pAmounts = pAmounts;
    m_pCounts = pCounts;
}

int CLoanDetail::GetCategoryCount(int nIndex)
{
    return Locked([&] { return (m_pCounts && nIndex >= 0 && nIndex < kCategories) ? m_pCounts[nIndex] : 0; });
}

void CLoanDetail::SetCategoryCount(int nIndex, int nCount)
{
    Locked([&] {
        if (m_pCounts && nIndex >= 0 && nIndex < kCategories)
            m_pCounts[nIndex] = nCount;
    });
}

// Keeps the window, the context, the creator's pointers, m_bImport,
// m_bSelfCirculation, m_bOverResv, m_bDeskRenewal, the master barcode, the
// loan borrower and the open views.
void CLoanDetail::Reset()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    ClearTransaction();
    m_bFailed = false;
    m_dLoanDate = CDate::GetSysDate();
    m_dDueDate.Clear();
    m_dUnauthDueDate.Clear();
    m_dblCost = 0;
    m_dblRenewalFine = 0;
    m_bOnFile = 0;
    m_bTempItem = 0;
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
}
