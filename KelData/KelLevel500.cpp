/*
 * Builds reading levels, empty or copied; Order is taken over unchanged, so the copy of a level
 * with Order 3 also has 3 and ties with its source.
 */
#include "KelLevel500.h"

IMPLEMENT_DYNAMIC(CKelLevel500, CKelEntity)

CKelLevel500::CKelLevel500(const CKelLevel500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_nOrder = pSource->m_nOrder;
    m_strDescription = pSource->m_strDescription;
}

void* CKelLevel500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelLevel500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
