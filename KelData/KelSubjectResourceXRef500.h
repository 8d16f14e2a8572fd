// CKelSubjectResourceXRef500: a subject that a title refers to, with the
// title's key. Lists itself in its EntityList.
#pragma once

#include "KelResourceXRef500.h"
#include "KelSubject500.h"

#include <cstddef>

class CKelSubjectResourceXRef500 : public CKelSubject500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelSubjectResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelSubjectResourceXRef500(const CKelSubjectResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
