// CKelPublisherResourceLookup500: the publisher that a title looks up, with
// the title's key. Lists itself in its EntityList.
#pragma once

#include "KelPublisher500.h"
#include "KelResourceLookup500.h"

#include <cstddef>

class CKelPublisherResourceLookup500 : public CKelPublisher500, public CKelResourceLookup500
{
    DECLARE_DYNAMIC(CKelPublisherResourceLookup500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelPublisherResourceLookup500(const CKelPublisherResourceLookup500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;
};
