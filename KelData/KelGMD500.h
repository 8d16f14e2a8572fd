// CKelGMD500: one general material designation (GMD) of the catalogue.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// Copy() is inherited from CKelEntity and drops the four texts; to keep them, construct with a
// source or use a derived class that overrides Copy().
class CKelGMD500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelGMD500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelGMD500(const CKelGMD500* pSource = nullptr);

    CText GetCode() const { return m_strCode; }
    // The new text is built before the exchange, so if building it throws, the field keeps its old
    // value. With A stored, setting B returns A.
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetDescription() const { return m_strDescription; }
    CText SetDescription(const char* psz) { return std::exchange(m_strDescription, CText(psz)); }
    CText GetBRType() const { return m_strBRType; }
    CText SetBRType(const char* psz) { return std::exchange(m_strBRType, CText(psz)); }
    CText GetBriefDescription() const { return m_strBriefDescription; }
    CText SetBriefDescription(const char* psz) { return std::exchange(m_strBriefDescription, CText(psz)); }

    static void* operator new(std::size_t nSize);
    // Must stay paired with operator new above: memory from malloc has to go back through free.
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    CText m_strDescription;
    CText m_strBRType;
    CText m_strBriefDescription;
};
