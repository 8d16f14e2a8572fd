// CKelResourceXRef500: the part of a resource cross-reference that names
// the title it belongs to. A link class derives first from the record it
// links and second from this mixin.
#pragma once

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelResourceXRef500
{
public:
    CKelResourceXRef500(const CKelResourceXRef500& other) = default;
    CKelResourceXRef500& operator=(const CKelResourceXRef500& other) = default;
    virtual ~CKelResourceXRef500() = default;

    CText GetXRefBRLK() const { return m_strXRefBRLK; }
    CText SetXRefBRLK(const char* pszXRefBRLK) { return std::exchange(m_strXRefBRLK, CText(pszXRefBRLK)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

protected:
    // With a source, its fields; else the defaults.
    explicit CKelResourceXRef500(const CKelResourceXRef500* pSource = nullptr);

private:
    CText m_strXRefBRLK;  // the title key (BRLK) of the cross-reference
};
