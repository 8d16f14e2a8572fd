/*
 * Builds the publisher record, then its link to a title, and lists the object once both bases
 * exist.
 */
#include "KelPublisherResourceLookup500.h"

IMPLEMENT_DYNAMIC(CKelPublisherResourceLookup500, CKelPublisher500)

CKelPublisherResourceLookup500::CKelPublisherResourceLookup500(const CKelPublisherResourceLookup500* pSource)
    : CKelPublisher500(pSource), CKelResourceLookup500(pSource)
{
    GetEntityList().push_back(this);
}

CKelEntity* CKelPublisherResourceLookup500::Copy() const
{
    // The new object has the full lookup type, not just the publisher part.
    return new CKelPublisherResourceLookup500(this);
}

void* CKelPublisherResourceLookup500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelPublisherResourceLookup500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
