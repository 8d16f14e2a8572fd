/*
 * Builds an author's link to a title from its two base parts.
 */
#include "KelAuthorResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelAuthorResourceXRef500, CKelAuthor500)

CKelAuthorResourceXRef500::CKelAuthorResourceXRef500(const CKelAuthorResourceXRef500* pSource)
    : CKelAuthor500(pSource), CKelResourceXRef500(pSource)
{
    // The entity part starts afresh even in a copy, so the copy lists itself here and not its
    // source.
    GetEntityList().push_back(this);
}

CKelEntity* CKelAuthorResourceXRef500::Copy() const
{
    return new CKelAuthorResourceXRef500(this);
}

void* CKelAuthorResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelAuthorResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
