/*
 * Copies a publisher's code, name, place and date from an optional source and holds the class's
 * allocation pair.
 */
#include "KelPublisher500.h"

IMPLEMENT_DYNAMIC(CKelPublisher500, CKelEntity)

CKelPublisher500::CKelPublisher500(const CKelPublisher500* pSource)
    : CKelEntity(nullptr)
{
    // Null leaves the fields at their defaults.
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strName = pSource->m_strName;
    m_strPlace = pSource->m_strPlace;
    m_dateDate = pSource->m_dateDate;
}

void* CKelPublisher500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelPublisher500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
