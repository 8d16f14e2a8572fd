// CKelImageResourceXRef500: an image that a title refers to, with the title's
// key. Lists itself in its EntityList.
#pragma once

#include "KelImage500.h"
#include "KelResourceXRef500.h"

#include <cstddef>

class CKelImageResourceXRef500 : public CKelImage500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelImageResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelImageResourceXRef500(const CKelImageResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
