/*
 * Copies the policy fields of a loan category from an optional source and routes its memory
 * through KelDataAlloc and KelDataFree. The entity base is built from null, so only the fields
 * declared in this class come from the source.
 */
#include "KelRLC500.h"

IMPLEMENT_DYNAMIC(CKelRLC500, CKelEntity)

CKelRLC500::CKelRLC500(const CKelRLC500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    // The assignments follow the declaration order; a new field needs its line here, or copies
    // lose its value.
    m_nExists = pSource->m_nExists;
    m_strItemPolicyCode = pSource->m_strItemPolicyCode;
    m_strItemDescription = pSource->m_strItemDescription;
    m_dDefaultAdvCost = pSource->m_dDefaultAdvCost;
    m_nLoanPeriod = pSource->m_nLoanPeriod;
    m_nDayGracePeriod = pSource->m_nDayGracePeriod;
    m_dDailyFineRate = pSource->m_dDailyFineRate;
    m_dLoanFee = pSource->m_dLoanFee;
    m_bHoldRequestsOK = pSource->m_bHoldRequestsOK;
    m_nNumberOfRenewalsAllowed = pSource->m_nNumberOfRenewalsAllowed;
    m_nReservationPeriod = pSource->m_nReservationPeriod;
    m_strTerm = pSource->m_strTerm;
    m_strFiction = pSource->m_strFiction;
    m_bAdvanceBookable = pSource->m_bAdvanceBookable;
    m_bBookHireable = pSource->m_bBookHireable;
    m_strCFRC = pSource->m_strCFRC;
    m_bPrependCode = pSource->m_bPrependCode;
}

void* CKelRLC500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelRLC500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
