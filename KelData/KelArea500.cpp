/*
 * Copies an area's code and description; the base is built from null, so it takes nothing from the
 * source. Copy uses the same constructor.
 */
#include "KelArea500.h"

IMPLEMENT_DYNAMIC(CKelArea500, CKelEntity)

CKelArea500::CKelArea500(const CKelArea500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strDescription = pSource->m_strDescription;
}

CKelEntity* CKelArea500::Copy() const
{
    return new CKelArea500(this);
}

void* CKelArea500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelArea500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
