/*
 * Copies a title's area reference through both base constructors, then its own area part, and adds
 * each object built here, copies included, to its entity list.
 */
#include "KelAreaResourceXRef500.h"

IMPLEMENT_DYNAMIC(CKelAreaResourceXRef500, CKelArea500)

CKelAreaResourceXRef500::CKelAreaResourceXRef500(const CKelAreaResourceXRef500* pSource)
    : CKelArea500(pSource), CKelResourceXRef500(pSource)
{
    if (pSource)
    {
        m_strAreaPart = pSource->m_strAreaPart;
    }
    GetEntityList().push_back(this);
}

CKelEntity* CKelAreaResourceXRef500::Copy() const
{
    return new CKelAreaResourceXRef500(this);
}

void* CKelAreaResourceXRef500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelAreaResourceXRef500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
