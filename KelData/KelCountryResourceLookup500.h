// CKelCountryResourceLookup500: the country that a title looks up, with the
// title's key. Lists itself in its EntityList.
#pragma once

#include "KelCountry500.h"
#include "KelResourceLookup500.h"

#include <cstddef>

class CKelCountryResourceLookup500 : public CKelCountry500, public CKelResourceLookup500
{
    DECLARE_DYNAMIC(CKelCountryResourceLookup500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelCountryResourceLookup500(const CKelCountryResourceLookup500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
