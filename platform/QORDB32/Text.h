// CText: the system's string value. Holds UTF-8 and converts to const char*,
// so it passes wherever a C string is expected. Every width, position and
// length counts bytes: the texts the library stores (codes, barcodes, keys,
// field values of fixed byte width) are mostly ASCII, and the engine's field
// widths are byte widths. Letter case is folded for ASCII only; the only
// locale the process has is the C locale, so nothing here consults it.
// A value type with no shared state: any thread may use its own copies.
#pragma once

#include "QORDB32/StringTable.h"

#include <cstddef>
#include <string>
#include <type_traits>

// The calling module's string table. Each module target defines
// KEL_MODULE_STRINGS as the name of its table function; the default argument
// of CText's id constructor expands in the caller's translation unit, so the
// text comes from the table of the module whose code names the id.
#ifdef KEL_MODULE_STRINGS
const CStringTable& KEL_MODULE_STRINGS();
#define KEL_THIS_MODULE_STRINGS (&KEL_MODULE_STRINGS())
#else
#define KEL_THIS_MODULE_STRINGS nullptr
#endif

class CText
{
public:
    CText() = default;
    CText(const char* psz) : m_str(psz ? psz : "") {}
    CText(const std::string& str) : m_str(str) {}
    CText(std::string&& str) : m_str(std::move(str)) {}
    CText(const char* psz, int nLength);
    explicit CText(char c) : m_str(1, c) {}
    // nCount copies of c; a negative count gives an empty text.
    CText(int nCount, char c) : m_str(nCount > 0 ? static_cast<size_t>(nCount) : 0, c) {}

    // Text nID of a string table: by default the calling module's. The text
    // is empty when there is no table or the table has no such id, so a
    // missing text shows as a blank rather than as a stray number. Callers
    // write CText(id, true), CText(id, 1) or CText(id, true, false); the
    // flags carry no further meaning. A template so that an int flag does
    // not pick the (count, char) constructor; ids may be named by an enum.
    template <typename TId, typename TFlag,
              std::enable_if_t<(std::is_integral_v<TId> || std::is_enum_v<TId>) && (std::is_same_v<TFlag, bool> || std::is_same_v<TFlag, int>), int> = 0>
    CText(TId nID, TFlag bResource, bool b2 = false, const CStringTable* pTable = KEL_THIS_MODULE_STRINGS)
    {
        (void)bResource;
        (void)b2;
        LoadString(static_cast<unsigned>(nID), pTable);
    }

    // Replaces the text with text nID of pTable; false (text empty) when
    // pTable is null or has no such id.
    bool LoadString(unsigned nID, const CStringTable* pTable);

    // Access
    operator const char*() const { return m_str.c_str(); }
    const char* c_str() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    std::string& str() { return m_str; }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // The byte at nIndex, or '\0' outside the text.
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char c);
    // Byte position of the first occurrence at or after nStart, or -1.
    int Find(const char* pszSub, int nStart = 0) const;
    int Find(char c, int nStart = 0) const;
    int ReverseFind(char c) const;

    // Assignment and concatenation
    CText& operator=(const char* psz) { m_str = psz ? psz : ""; return *this; }
    CText& operator=(const std::string& str) { m_str = str; return *this; }
    CText& operator=(char c) { m_str.assign(1, c); return *this; }
    CText& operator+=(const CText& other) { m_str += other.m_str; return *this; }
    CText& operator+=(const char* psz) { if (psz) m_str += psz; return *this; }
    CText& operator+=(const std::string& str) { m_str += str; return *this; }
    CText& operator+=(char c) { m_str += c; return *this; }

    friend CText operator+(const CText& a, const CText& b) { return CText(a.m_str + b.m_str); }
    friend CText operator+(const CText& a, const char* b) { CText r(a); r += b; return r; }
    friend CText operator+(const char* a, const CText& b) { CText r(a); r += b; return r; }
    friend CText operator+(const CText& a, const std::string& b) { return CText(a.m_str + b); }
    friend CText operator+(const std::string& a, const CText& b) { return CText(a + b.m_str); }
    friend CText operator+(const CText& a, char b) { CText r(a); r += b; return r; }
    friend CText operator+(char a, const CText& b) { CText r(a); r += b; return r; }

    // Comparison: byte order (strcmp), case significant.
    [[nodiscard]] int Compare(const char* psz) const;
    [[nodiscard]] int CompareNoCase(const char* psz) const;
    // Looser equality for descriptions typed by people: blanks at either end
    // ignored, runs of blanks count as one, ASCII case ignored.
    [[nodiscard]] bool SoftEquals(const char* psz) const;

    friend bool operator==(const CText& a, const CText& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CText& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CText& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CText& a, const CText& b) { return !(a == b); }
    friend bool operator!=(const CText& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CText& b) { return !(b == a); }
    friend bool operator<(const CText& a, const CText& b) { return a.m_str < b.m_str; }
    friend bool operator<(const CText& a, const char* b) { return a.Compare(b) < 0; }
    friend bool operator<(const char* a, const CText& b) { return b.Compare(a) > 0; }
    friend bool operator<=(const CText& a, const CText& b) { return !(b < a); }
    friend bool operator<=(const CText& a, const char* b) { return a.Compare(b) <= 0; }
    friend bool operator<=(const char* a, const CText& b) { return b.Compare(a) >= 0; }
    friend bool operator>(const CText& a, const CText& b) { return b < a; }
    friend bool operator>(const CText& a, const char* b) { return a.Compare(b) > 0; }
    friend bool operator>(const char* a, const CText& b) { return b.Compare(a) < 0; }
    friend bool operator>=(const CText& a, const CText& b) { return !(a < b); }
    friend bool operator>=(const CText& a, const char* b) { return a.Compare(b) >= 0; }
    friend bool operator>=(const char* a, const CText& b) { return b.Compare(a) <= 0; }

    // Number reading. Leading blanks are skipped and reading stops at the
    // first character that does not belong to the number; a text that does
    // not start with a number reads as 0. Out-of-range values saturate.
    [[nodiscard]] int AsInt() const;
    [[nodiscard]] long AsLong() const;
    [[nodiscard]] double AsDouble() const;
    [[nodiscard]] double Val() const { return AsDouble(); }
    // True when the text, blanks at either end aside, is one number: an
    // optional sign, digits, and at most one decimal point with a digit
    // somewhere. Empty or blank text is not numeric.
    [[nodiscard]] bool IsNumeric() const;
    // True when the text is not empty and every byte is a digit 0-9.
    [[nodiscard]] bool IsDigit() const;
    // True when the text is not empty and every byte may appear in a
    // barcode: ASCII letters, digits, '-', '.' and '/'.
    [[nodiscard]] bool IsValidBarcodeString() const;

    // Number writing: the text becomes the number; nWidth 0 means as long
    // as needed, a larger width right-aligns with leading blanks. Decimal
    // point '.', no thousands separators (C locale). nDecimals -1 writes as
    // many decimals as the value needs (none for a whole number, at most 10).
    CText& FromInt(int nValue, int nWidth = 0);
    CText& FromLong(long nValue, int nWidth = 0);
    CText& FromDouble(double dValue, int nDecimals = -1, int nWidth = 0);

    // Trimming: "blanks" are spaces, tabs, CR and LF.
    [[nodiscard]] CText Trim() const;     // trailing blanks removed
    [[nodiscard]] CText AllTrim() const;  // leading and trailing blanks removed
    CText& MakeTrim();
    CText& MakeAllTrim();
    // The stored form of a field value: trailing blanks and NUL padding cut.
    CText& MakeDBTrim();

    // Substrings; positions and counts outside the text are clipped, never
    // an error.
    [[nodiscard]] CText Left(int nCount) const;
    [[nodiscard]] CText Mid(int nFirst) const;
    [[nodiscard]] CText Mid(int nFirst, int nCount) const;
    [[nodiscard]] CText Right(int nCount) const;

    // Padding to at least nLength bytes: Pad adds c at the end, LPad at the
    // start. A longer text is left as it is.
    [[nodiscard]] CText Pad(int nLength, char c = ' ') const;
    [[nodiscard]] CText LPad(int nLength, char c = ' ') const;
    CText& MakePad(int nLength, char c = ' ');
    CText& MakeLPad(int nLength, char c = ' ');

    // ASCII case mapping; other bytes unchanged.
    [[nodiscard]] CText Upper() const;
    [[nodiscard]] CText Lower() const;
    CText& MakeUpper();
    CText& MakeLower();

    // Takes the first line off this text and returns it: the text up to the
    // first CR LF, LF or lone CR, without the break. This text keeps what
    // follows the break; with no break it returns everything and becomes
    // empty. The arguments are accepted for callers that pass 0, 0, 0.
    CText BreakIt(int n1 = 0, int n2 = 0, int n3 = 0);

    // Replaces every occurrence of pszFrom by pszTo, left to right, never
    // rescanning replaced text. An empty pszFrom changes nothing.
    CText& MakeStrTran(const char* pszFrom, const char* pszTo);

    // Translates through the system's translation table: each byte that
    // appears in the table's "from" set becomes the byte at the same place
    // in its "to" set. With no table set, the text is unchanged.
    CText& MakeXLat(int nDirection = 0);
    // Sets the process-wide translation (both of equal byte length); empty
    // texts clear it. Thread-safe.
    static void SetXLatTable(const char* pszFrom, const char* pszTo);

    // Adds nStep to the number formed by the digits at the end of the text,
    // zero-filling it so the text is nLength bytes (0 = its own length):
    // "0099" -> "0100", "AB09" -> "AB10", "7" with length 3 -> "008". A text
    // with no trailing digits counts as 0 there ("AB" -> "AB1"). A sum with
    // more digits than there is room for makes the text longer ("99" ->
    // "100"); a sum below 0 stays 0.
    CText& Inc(int nLength, int nStep = 1);
    CText& Inc() { return Inc(0, 1); }

    // printf-style formatting into this text; returns *this.
    CText& Format(const char* pszFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

private:
    std::string m_str;
};
