/*
 * Builds supplier records, blank or field by field from a source, and routes their heap storage
 * through KelDataAlloc and KelDataFree. The entity base gets null even when copying, so its state
 * starts afresh.
 */
#include "KelSupplier500.h"

IMPLEMENT_DYNAMIC(CKelSupplier500, CKelEntity)

CKelSupplier500::CKelSupplier500(const CKelSupplier500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    // Each field is assigned by hand, so a field added to the class needs a line here or copies
    // keep its default.
    m_nExists = pSource->m_nExists;
    m_strSupCode = pSource->m_strSupCode;
    m_strOldCode = pSource->m_strOldCode;
    m_strSupName = pSource->m_strSupName;
    m_strAddr1 = pSource->m_strAddr1;
    m_strAddr2 = pSource->m_strAddr2;
    m_strAddr3 = pSource->m_strAddr3;
    m_strAddr4 = pSource->m_strAddr4;
    m_strPostCode = pSource->m_strPostCode;
    m_strPhone = pSource->m_strPhone;
    m_strContact = pSource->m_strContact;
    m_nLead = pSource->m_nLead;
    m_strFax = pSource->m_strFax;
    m_strCompanyNum = pSource->m_strCompanyNum;
    m_strAccount = pSource->m_strAccount;
    m_strPhone2 = pSource->m_strPhone2;
    m_strEmail = pSource->m_strEmail;
}

void* CKelSupplier500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelSupplier500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
