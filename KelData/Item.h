// CItem: a typed key (a subject, keyword, title, ISBN, barcode or other key)
// with a compact text form, so that several keys can be packed into one
// string and read back from it.
//
// Text form of one item:
//
// | part     | what                                                   |
// |----------|--------------------------------------------------------|
// | count    | decimal digits: the key's length plus one (n)          |
// | type     | one character, the type code                           |
// | key      | the n - 1 characters of the key                        |
//
// "4Sabc" is the subject key abc; items are packed by concatenating their
// text forms ("4Sabc5Kdefg").
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"

#include <cstddef>
#include <utility>

class CItem : public CObject
{
    DECLARE_DYNAMIC(CItem)
public:
    CItem() = default;
    // Takes Type, Key, Text and Operation.
    CItem(const CItem& other) = default;
    // Takes Type and Key only; Text and Operation keep their values.
    CItem& operator=(const CItem& other);
    ~CItem() override = default;

    char GetType() const { return m_cType; }
    char SetType(char c) { return std::exchange(m_cType, c); }
    CText GetKey() const { return m_strKey; }
    CText SetKey(const char* psz) { return std::exchange(m_strKey, CText(psz)); }
    CText GetText() const { return m_strText; }
    CText SetText(const char* psz) { return std::exchange(m_strText, CText(psz)); }
    int GetOperation() const { return m_nOperation; }
    int SetOperation(int n) { return std::exchange(m_nOperation, n); }

    // The item's text form.
    [[nodiscard]] CText AsString() const;
    // Reads one item from the front of strText into this item and takes it
    // off the text: 1 on success. 0 when the text does not start with an
    // item of a known type, and then neither the item nor the text changes.
    // The subject type S is read only when nFlag is 0, G only when it is not.
    int FromString(CText& strText, int nFlag);
    // The name of the type; throws CQorException (code 4) for a type that
    // has no name.
    [[nodiscard]] CText GetTypeAsString() const;
    // Items have no order of their own: always 0.
    [[nodiscard]] int Compare(const CItem& other) const;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    char m_cType = ' ';  // set by the creator; a blank names no type
    CText m_strKey;
    CText m_strText;
    int m_nOperation = 0;
};
