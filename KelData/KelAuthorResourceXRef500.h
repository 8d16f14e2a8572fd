// CKelAuthorResourceXRef500: an author that a title refers to, with the
// title's key. Lists itself in its EntityList.
#pragma once

#include "KelAuthor500.h"
#include "KelResourceXRef500.h"

#include <cstddef>

class CKelAuthorResourceXRef500 : public CKelAuthor500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelAuthorResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelAuthorResourceXRef500(const CKelAuthorResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
