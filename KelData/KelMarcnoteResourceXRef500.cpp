/*
 * Builds the note record, then its link to a title, and lists the object once both bases exist.
 */
#include "KelMarcnoteResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelMarcnoteResourceXRef500, CKelMarcnote500)

CKelMarcnoteResourceXRef500::CKelMarcnoteResourceXRef500(const CKelMarcnoteResourceXRef500* pSource)
    : CKelMarcnote500(pSource), CKelResourceXRef500(pSource)
{
    GetEntityList().push_back(this);
}

CKelEntity* CKelMarcnoteResourceXRef500::Copy() const
{
    // The new object has the full link type, not just the note part.
    return new CKelMarcnoteResourceXRef500(this);
}

void* CKelMarcnoteResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelMarcnoteResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
