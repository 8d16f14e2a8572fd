/*
 * Builds transaction records, blank or field by field from a source, with the entity part always
 * fresh. Memory comes from KelDataAlloc and goes back through KelDataFree.
 */
#include "KelTransaction500.h"

IMPLEMENT_DYNAMIC(CKelTransaction500, CKelEntity)

CKelTransaction500::CKelTransaction500(const CKelTransaction500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    // Exists is copied like the rest, so a copy of a record with Exists 1 also reads 1. A new
    // field needs its own line in this list.
    m_nExists = pSource->m_nExists;
    m_PatronBarcode = pSource->m_PatronBarcode;
    m_ItemBarcode = pSource->m_ItemBarcode;
    m_strFineTypeCode = pSource->m_strFineTypeCode;
    m_strComments = pSource->m_strComments;
    m_dateDueDate = pSource->m_dateDueDate;
    m_dateReturnDate = pSource->m_dateReturnDate;
    m_dateTransactionDate = pSource->m_dateTransactionDate;
    m_dFineAmount = pSource->m_dFineAmount;
    m_dAmountPaid = pSource->m_dAmountPaid;
    m_dNumber2 = pSource->m_dNumber2;
    m_nRenewCount = pSource->m_nRenewCount;
    m_nNumber1 = pSource->m_nNumber1;
    m_bRecallFlag = pSource->m_bRecallFlag;
    m_TransactionType = pSource->m_TransactionType;
}

void* CKelTransaction500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelTransaction500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
