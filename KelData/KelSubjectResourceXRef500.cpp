/*
 * Joins a subject record to its title link; the two base constructors do all the copying, as the
 * class has no fields of its own.
 */
#include "KelSubjectResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelSubjectResourceXRef500, CKelSubject500)

CKelSubjectResourceXRef500::CKelSubjectResourceXRef500(const CKelSubjectResourceXRef500* pSource)
    : CKelSubject500(pSource), CKelResourceXRef500(pSource)
{
    // Runs for blank and copied objects alike, after any reference copies.
    GetEntityList().push_back(this);
}

CKelEntity* CKelSubjectResourceXRef500::Copy() const
{
    return new CKelSubjectResourceXRef500(this);
}

void* CKelSubjectResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelSubjectResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
