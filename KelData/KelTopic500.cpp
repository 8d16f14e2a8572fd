/*
 * Builds topic records, blank or from a source, and clones them through Copy. A null source
 * returns early and leaves the header's initialisers in force; otherwise all seven fields are
 * overwritten.
 */
#include "KelTopic500.h"

IMPLEMENT_DYNAMIC(CKelTopic500, CKelEntity)

CKelTopic500::CKelTopic500(const CKelTopic500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strName = pSource->m_strName;
    m_Source = pSource->m_Source;
    m_strNotes = pSource->m_strNotes;
    m_bUsed = pSource->m_bUsed;
    m_dateAdded = pSource->m_dateAdded;
    m_bGenerate = pSource->m_bGenerate;
}

CKelEntity* CKelTopic500::Copy() const
{
    return new CKelTopic500(this);
}

void* CKelTopic500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelTopic500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
