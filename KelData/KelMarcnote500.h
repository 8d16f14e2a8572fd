// CKelMarcnote500: one MARC note of a title; BRLK is the key of the title.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelMarcnote500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelMarcnote500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelMarcnote500(const CKelMarcnote500* pSource = nullptr);
    [[nodiscard]] CKelEntity* Copy() const override;

    CText GetBRLK() const { return m_strBRLK; }
    CText SetBRLK(const char* psz) { return std::exchange(m_strBRLK, CText(psz)); }
    CText GetTag() const { return m_strTag; }
    CText SetTag(const char* psz) { return std::exchange(m_strTag, CText(psz)); }
    CText GetLine() const { return m_strLine; }
    CText SetLine(const char* psz) { return std::exchange(m_strLine, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strBRLK;
    CText m_strTag;
    CText m_strLine;
};
