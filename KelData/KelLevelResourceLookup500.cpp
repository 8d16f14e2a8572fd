/*
 * Builds the level link in steps, the record base first, then the link base, then IsLevelTo, and
 * lists the object last.
 */
#include "KelLevelResourceLookup500.h"

IMPLEMENT_DYNAMIC(CKelLevelResourceLookup500, CKelLevel500)

CKelLevelResourceLookup500::CKelLevelResourceLookup500(const CKelLevelResourceLookup500* pSource)
    : CKelLevel500(pSource), CKelResourceLookup500(pSource)
{
    // A null source has no field to read, so IsLevelTo keeps its default, false.
    if (pSource)
    {
        m_bIsLevelTo = pSource->m_bIsLevelTo;
    }
    GetEntityList().push_back(this);
}

CKelEntity* CKelLevelResourceLookup500::Copy() const
{
    return new CKelLevelResourceLookup500(this);
}

void* CKelLevelResourceLookup500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelLevelResourceLookup500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
