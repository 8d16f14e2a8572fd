// CKelResourceLookup500: the part of a resource lookup (a looked-up code of
// a title) that names the title it belongs to. A lookup class derives first
// from the code record and second from this mixin.
#pragma once

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

class CKelResourceLookup500
{
public:
    CKelResourceLookup500(const CKelResourceLookup500& other) = default;
    CKelResourceLookup500& operator=(const CKelResourceLookup500& other) = default;
    virtual ~CKelResourceLookup500() = default;

    CText GetLookupBRLK() const { return m_strLookupBRLK; }
    CText SetLookupBRLK(const char* pszLookupBRLK) { return std::exchange(m_strLookupBRLK, CText(pszLookupBRLK)); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

protected:
    // With a source, its fields; else the defaults.
    explicit CKelResourceLookup500(const CKelResourceLookup500* pSource = nullptr);

private:
    CText m_strLookupBRLK;  // the title key (BRLK) of the lookup
};
