// CKelAuthoritySource500: the source of an authority record, a one-letter
// code: A cataloguing, G bibliographic, L the library's own (local). Not an
// entity, and it carries no run-time class of its own.
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"

#include <cstddef>
#include <utility>

class CKelAuthoritySource500 : public CObject
{
public:
    // The values are the codes themselves; any other code passes through.
    enum type : char
    {
        Cataloguing = 'A',
        Bibliographic = 'G',
        Local = 'L',
    };

    explicit CKelAuthoritySource500(char cCode = '?') : m_cCode(cCode) {}

    char GetCode() const { return m_cCode; }
    char SetCode(char c) { return std::exchange(m_cCode, c); }
    CText GetName() const { return GetName(m_cCode); }
    type GetType() const { return GetType(m_cCode); }

    // The name of a source code; empty for a code that names no source.
    static CText GetName(char cCode);
    // The code as the enumeration, unchanged.
    static type GetType(char cCode) { return static_cast<type>(cCode); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    char m_cCode;
};
