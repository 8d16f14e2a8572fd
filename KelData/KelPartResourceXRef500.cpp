/*
 * Builds a part as a whole title record, nested links included, and then as a link to another
 * title.
 */
#include "KelPartResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelPartResourceXRef500, CKelResource500)

CKelPartResourceXRef500::CKelPartResourceXRef500(const CKelPartResourceXRef500* pSource)
    : CKelResource500(pSource), CKelResourceXRef500(pSource)
{
    // Must follow the record base, which leaves IsPart at the source's value, or at false for
    // null.
    SetIsPart(true);
    GetEntityList().push_back(this);
}

CKelEntity* CKelPartResourceXRef500::Copy() const
{
    return new CKelPartResourceXRef500(this);
}

void* CKelPartResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelPartResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
