/*
 * Combines a department with its link to a title; copying hands the same source to both base
 * constructors, then the object lists itself.
 */
#include "KelDepartmentResourceLookup500.h"

IMPLEMENT_DYNAMIC(CKelDepartmentResourceLookup500, CKelDepartment500)

CKelDepartmentResourceLookup500::CKelDepartmentResourceLookup500(const CKelDepartmentResourceLookup500* pSource)
    : CKelDepartment500(pSource), CKelResourceLookup500(pSource)
{
    // A copy lists itself, not its source: the source's list is not read.
    GetEntityList().push_back(this);
}

CKelEntity* CKelDepartmentResourceLookup500::Copy() const
{
    return new CKelDepartmentResourceLookup500(this);
}

void* CKelDepartmentResourceLookup500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelDepartmentResourceLookup500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
