// CKelGMDResourceLookup500: the general material designation that a title
// looks up, with the title's key. Lists itself in its EntityList.
#pragma once

#include "KelGMD500.h"
#include "KelResourceLookup500.h"

#include <cstddef>

class CKelGMDResourceLookup500 : public CKelGMD500, public CKelResourceLookup500
{
    DECLARE_DYNAMIC(CKelGMDResourceLookup500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelGMDResourceLookup500(const CKelGMDResourceLookup500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
