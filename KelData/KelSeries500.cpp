/*
 * Builds series records, blank or from a source, and clones them through Copy. The entity base
 * always gets null, so a copy takes over the seven series fields but nothing of the source's
 * entity state.
 */
#include "KelSeries500.h"

IMPLEMENT_DYNAMIC(CKelSeries500, CKelEntity)

CKelSeries500::CKelSeries500(const CKelSeries500* pSource)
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

CKelEntity* CKelSeries500::Copy() const
{
    return new CKelSeries500(this);
}

void* CKelSeries500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelSeries500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
