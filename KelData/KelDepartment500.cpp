/*
 * Builds department entities, empty or with a source's code and description, on the library's
 * heap.
 */
#include "KelDepartment500.h"

IMPLEMENT_DYNAMIC(CKelDepartment500, CKelEntity)

CKelDepartment500::CKelDepartment500(const CKelDepartment500* pSource)
    : CKelEntity(nullptr)
{
    // Without a source both texts stay as their own default constructor left them.
    if (!pSource)
        return;
    m_strCode = pSource->m_strCode;
    m_strDescription = pSource->m_strDescription;
}

CKelEntity* CKelDepartment500::Copy() const
{
    return new CKelDepartment500(this);
}

void* CKelDepartment500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelDepartment500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
