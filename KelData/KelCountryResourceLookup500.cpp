/*
 * Joins a country record to a resource link and enters each new object, copied or not, in its own
 * EntityList.
 */
#include "KelCountryResourceLookup500.h"

IMPLEMENT_DYNAMIC(CKelCountryResourceLookup500, CKelCountry500)

CKelCountryResourceLookup500::CKelCountryResourceLookup500(const CKelCountryResourceLookup500* pSource)
    : CKelCountry500(pSource), CKelResourceLookup500(pSource)
{
    // The list is still empty here, even for a copy, so the object appears in it once.
    GetEntityList().push_back(this);
}

CKelEntity* CKelCountryResourceLookup500::Copy() const
{
    return new CKelCountryResourceLookup500(this);
}

void* CKelCountryResourceLookup500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelCountryResourceLookup500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
