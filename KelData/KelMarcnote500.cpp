/*
 * Copies a note's key, tag and line from an optional source and pairs the class's own allocation
 * with its own release.
 */
#include "KelMarcnote500.h"

IMPLEMENT_DYNAMIC(CKelMarcnote500, CKelEntity)

CKelMarcnote500::CKelMarcnote500(const CKelMarcnote500* pSource)
    : CKelEntity(nullptr)
{
    // Null leaves all three texts default-constructed.
    if (!pSource)
        return;
    m_strBRLK = pSource->m_strBRLK;
    m_strTag = pSource->m_strTag;
    m_strLine = pSource->m_strLine;
}

CKelEntity* CKelMarcnote500::Copy() const
{
    return new CKelMarcnote500(this);
}

void* CKelMarcnote500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelMarcnote500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
