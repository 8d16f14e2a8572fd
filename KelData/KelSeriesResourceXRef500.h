// CKelSeriesResourceXRef500: a series that a title refers to, with the title's
// key. Lists itself in its EntityList.
#pragma once

#include "KelResourceXRef500.h"
#include "KelSeries500.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelSeriesResourceXRef500 : public CKelSeries500, public CKelResourceXRef500
{
    DECLARE_DYNAMIC(CKelSeriesResourceXRef500)
public:
    // Null default-constructs; a source is copied: the record, then the
    // link, then the link's own fields.
    explicit CKelSeriesResourceXRef500(const CKelSeriesResourceXRef500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetSeriesPart() const { return m_strSeriesPart; }
    CText SetSeriesPart(const char* psz) { return std::exchange(m_strSeriesPart, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strSeriesPart;
};
