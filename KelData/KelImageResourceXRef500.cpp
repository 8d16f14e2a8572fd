/*
 * Builds an image together with its reference from a title and enters the object in its own
 * EntityList once both parts are ready.
 */
#include "KelImageResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelImageResourceXRef500, CKelImage500)

CKelImageResourceXRef500::CKelImageResourceXRef500(const CKelImageResourceXRef500* pSource)
    : CKelImage500(pSource), CKelResourceXRef500(pSource)
{
    GetEntityList().push_back(this);
}

CKelEntity* CKelImageResourceXRef500::Copy() const
{
    return new CKelImageResourceXRef500(this);
}

void* CKelImageResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelImageResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
