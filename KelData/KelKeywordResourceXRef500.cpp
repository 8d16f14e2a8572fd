/*
 * Builds a keyword with its title link and four flags, then lists the object in its own
 * EntityList.
 */
#include "KelKeywordResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelKeywordResourceXRef500, CKelKeyword500)

CKelKeywordResourceXRef500::CKelKeywordResourceXRef500(const CKelKeywordResourceXRef500* pSource)
    : CKelKeyword500(pSource), CKelResourceXRef500(pSource)
{
    // Without a source the initial values stand: Manual true; Title, Edition and Notes false. A
    // source with Manual false and Title true gives a copy with those same two values.
    if (pSource)
    {
        m_bManual = pSource->m_bManual;
        m_bTitle = pSource->m_bTitle;
        m_bEdition = pSource->m_bEdition;
        m_bNotes = pSource->m_bNotes;
    }
    GetEntityList().push_back(this);
}

CKelEntity* CKelKeywordResourceXRef500::Copy() const
{
    return new CKelKeywordResourceXRef500(this);
}

void* CKelKeywordResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelKeywordResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
