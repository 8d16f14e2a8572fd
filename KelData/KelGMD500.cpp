/*
 * Copies the four texts of a material designation one by one, so a text added to the class must be
 * added here too to survive copying.
 */
#include "KelGMD500.h"

IMPLEMENT_DYNAMIC(CKelGMD500, CKelEntity)

CKelGMD500::CKelGMD500(const CKelGMD500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strDescription = pSource->m_strDescription;
    m_strBRType = pSource->m_strBRType;
    m_strBriefDescription = pSource->m_strBriefDescription;
}

void* CKelGMD500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelGMD500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
