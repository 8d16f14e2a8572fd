/*
 * Builds keyword entities, empty or with a source's code, keyword and type; the texts are taken as
 * they stand, without a check for duplicates.
 */
#include "KelKeyword500.h"

IMPLEMENT_DYNAMIC(CKelKeyword500, CKelEntity)

CKelKeyword500::CKelKeyword500(const CKelKeyword500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strKeyword = pSource->m_strKeyword;
    m_strType = pSource->m_strType;
}

void* CKelKeyword500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelKeyword500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
