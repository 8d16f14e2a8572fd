/*
 * Builds a title's designation from the record and link parts, then lists the finished object in
 * its own EntityList.
 */
#include "KelGMDResourceLookup500.h"

IMPLEMENT_DYNAMIC(CKelGMDResourceLookup500, CKelGMD500)

CKelGMDResourceLookup500::CKelGMDResourceLookup500(const CKelGMDResourceLookup500* pSource)
    : CKelGMD500(pSource), CKelResourceLookup500(pSource)
{
    GetEntityList().push_back(this);
}

CKelEntity* CKelGMDResourceLookup500::Copy() const
{
    // The result has this full class, unlike that of the Copy() which CKelGMD500 inherits.
    return new CKelGMDResourceLookup500(this);
}

void* CKelGMDResourceLookup500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelGMDResourceLookup500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
