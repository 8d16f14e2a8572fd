/*
 * Routes entity allocation through malloc and free and implements the root's copying, where only
 * Version and Exists pass to the new object.
 */
#include "KelEntity.h"

#include <cstdlib>
#include <new>

void* KelDataAlloc(std::size_t nSize)
{
    // malloc(0) may return null, which would be taken for a full heap, so a size of 0 asks for 1
    // byte.
    void* p = std::malloc(nSize ? nSize : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void KelDataFree(void* p) noexcept
{
    std::free(p);
}

IMPLEMENT_DYNAMIC(CKelEntity, CObject)

CKelEntity::CKelEntity(const CKelEntity* pSource)
{
    if (pSource)
    {
        m_nVersion = pSource->m_nVersion;
        m_bExists = pSource->m_bExists;
    }
}

CKelEntity::~CKelEntity()
{
    // Deleting the members here would delete an entity that lists itself a second time.
    m_EntityList.clear();
}

CKelEntity* CKelEntity::Copy() const
{
    return new CKelEntity(this);
}

void* CKelEntity::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelEntity::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
