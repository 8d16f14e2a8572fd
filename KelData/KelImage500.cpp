/*
 * Builds image entities and copies their six texts and nothing more, so File is duplicated as text
 * and no file is opened.
 */
#include "KelImage500.h"

IMPLEMENT_DYNAMIC(CKelImage500, CKelEntity)

CKelImage500::CKelImage500(const CKelImage500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strType = pSource->m_strType;
    m_strBRLK = pSource->m_strBRLK;
    m_strDesc = pSource->m_strDesc;
    m_strFormat = pSource->m_strFormat;
    m_strImagedisp = pSource->m_strImagedisp;
    m_strFile = pSource->m_strFile;
}

CKelEntity* CKelImage500::Copy() const
{
    return new CKelImage500(this);
}

void* CKelImage500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelImage500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
