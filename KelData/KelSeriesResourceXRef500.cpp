/*
 * Joins a series record to its title link. Both bases get the same pSource, and a null one stays
 * null when converted to either base, so both then keep their defaults.
 */
#include "KelSeriesResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelSeriesResourceXRef500, CKelSeries500)

CKelSeriesResourceXRef500::CKelSeriesResourceXRef500(const CKelSeriesResourceXRef500* pSource)
    : CKelSeries500(pSource), CKelResourceXRef500(pSource)
{
    if (pSource)
    {
        m_strSeriesPart = pSource->m_strSeriesPart;
    }
    // Comes last, so a throw in an earlier step leaves no pointer to a half-built object in the
    // list.
    GetEntityList().push_back(this);
}

CKelEntity* CKelSeriesResourceXRef500::Copy() const
{
    return new CKelSeriesResourceXRef500(this);
}

void* CKelSeriesResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelSeriesResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
