// CKelKeyword500: one keyword of the catalogue.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// Base of the keyword links to articles and titles, which override Copy(); on a plain keyword the
// inherited Copy() drops all three texts.
class CKelKeyword500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelKeyword500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelKeyword500(const CKelKeyword500* pSource = nullptr);

    CText GetCode() const { return m_strCode; }
    CText SetCode(const char* psz) { return std::exchange(m_strCode, CText(psz)); }
    CText GetKeyword() const { return m_strKeyword; }
    CText SetKeyword(const char* psz) { return std::exchange(m_strKeyword, CText(psz)); }
    CText GetType() const { return m_strType; }
    // Any string is taken as a type. A throw while the new text is built leaves the old one
    // stored.
    CText SetType(const char* psz) { return std::exchange(m_strType, CText(psz)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    CText m_strCode;
    CText m_strKeyword;
    CText m_strType;
};
