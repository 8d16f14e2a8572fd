/*
 * Builds a country entity, empty or from another's code and description; a copy of one with Exists
 * true still starts with Exists false.
 */
#include "KelCountry500.h"

IMPLEMENT_DYNAMIC(CKelCountry500, CKelEntity)

CKelCountry500::CKelCountry500(const CKelCountry500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strDescription = pSource->m_strDescription;
}

CKelEntity* CKelCountry500::Copy() const
{
    return new CKelCountry500(this);
}

void* CKelCountry500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelCountry500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
