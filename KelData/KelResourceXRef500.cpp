/*
 * Whole-object assignment copies the link part, so a new field needs no line here; null keeps the
 * defaults.
 */
#include "KelResourceXRef500.h"

#include "KelEntity.h"

CKelResourceXRef500::CKelResourceXRef500(const CKelResourceXRef500* pSource)
{
    if (pSource)
        *this = *pSource;
}

void* CKelResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
