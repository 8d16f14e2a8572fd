// CKelMarcnoteResourceXRef500: a MARC note that a title refers to, with the
// title's key. Lists itself in its EntityList.
#pragma once

#include "KelMarcnote500.h"
#include "KelResourceXRef500.h"

#include <cstddef>

class CKelMarcnoteResourceXRef500 : public CKelMarcnote500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelMarcnoteResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelMarcnoteResourceXRef500(const CKelMarcnoteResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
