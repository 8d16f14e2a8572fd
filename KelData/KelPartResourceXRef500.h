// CKelPartResourceXRef500: a part of a title: a full title record of its own
// (with its own lookups and lists) and a cross-reference to the title it is
// part of. IsPart is always set. Lists itself in its EntityList, after the
// copies of its own link objects.
#pragma once

#include "KelResource500.h"
#include "KelResourceXRef500.h"

#include <cstddef>

class CKelPartResourceXRef500 : public CKelResource500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelPartResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelPartResourceXRef500(const CKelPartResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
