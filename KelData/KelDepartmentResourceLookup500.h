// CKelDepartmentResourceLookup500: the department that a title looks up, with
// the title's key. Lists itself in its EntityList.
#pragma once

#include "KelDepartment500.h"
#include "KelResourceLookup500.h"

#include <cstddef>

class CKelDepartmentResourceLookup500 : public CKelDepartment500, public CKelResourceLookup500
{
    DECLARE_DYNAMIC(CKelDepartmentResourceLookup500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelDepartmentResourceLookup500(const CKelDepartmentResourceLookup500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
