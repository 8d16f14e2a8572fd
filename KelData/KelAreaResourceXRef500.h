// CKelAreaResourceXRef500: an area that a title refers to, with the title's
// key. Lists itself in its EntityList.
#pragma once

#include "KelArea500.h"
#include "KelResourceXRef500.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelAreaResourceXRef500 : public CKelArea500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelAreaResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelAreaResourceXRef500(const CKelAreaResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetAreaPart() const { return m_strAreaPart; }
    CText SetAreaPart(const char* psz) { return std::exchange(m_strAreaPart, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strAreaPart;
};
