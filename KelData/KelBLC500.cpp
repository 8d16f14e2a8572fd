/*
 * Builds a borrower loan category with its zero and blank defaults or as a copy of another, on
 * memory from KelDataAlloc.
 */
#include "KelBLC500.h"

IMPLEMENT_DYNAMIC(CKelBLC500, CKelEntity)

CKelBLC500::CKelBLC500(const CKelBLC500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    // The fields are copied one by one, so a member added to the class has to be added here too,
    // or a copy would keep that member's default in place of the source's value.
    m_nExists = pSource->m_nExists;
    m_strPolicyCode = pSource->m_strPolicyCode;
    m_strDescription = pSource->m_strDescription;
    m_nMaxNumberOfItemsCheckedOut = pSource->m_nMaxNumberOfItemsCheckedOut;
    m_nMaxOverdue = pSource->m_nMaxOverdue;
    m_nMaxNumberOfDaysAHoldRequestIsHeldOpen = pSource->m_nMaxNumberOfDaysAHoldRequestIsHeldOpen;
    m_nMaxNumberOfDaysForInStockHolds = pSource->m_nMaxNumberOfDaysForInStockHolds;
    m_nNumberOfDaysPatronCardIsActive = pSource->m_nNumberOfDaysPatronCardIsActive;
    m_nMaxNumberOfHoldsAllowed = pSource->m_nMaxNumberOfHoldsAllowed;
    m_dFineLimit = pSource->m_dFineLimit;
    m_bSubjectToPeriodDays = pSource->m_bSubjectToPeriodDays;
    m_dateMasterDueDate = pSource->m_dateMasterDueDate;
    m_bPrependCode = pSource->m_bPrependCode;
}

void* CKelBLC500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelBLC500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
