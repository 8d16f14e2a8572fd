/*
 * Copies the mixin by whole-object assignment, so a field added to the class is copied with no
 * change here.
 */
#include "KelResourceLookup500.h"

#include "KelEntity.h"

CKelResourceLookup500::CKelResourceLookup500(const CKelResourceLookup500* pSource)
{
    if (pSource)
        *this = *pSource;
}

void* CKelResourceLookup500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelResourceLookup500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
