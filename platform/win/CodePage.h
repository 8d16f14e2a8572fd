// The library's ANSI code page (Windows-1252): single-byte text as it is
// stored in files and tables, turned into the UTF-8 that controls show and
// back. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves
// undefined, stand for the control characters of the same number, as the
// system's own conversion has them. Any thread.
#pragma once

#include <string>

namespace codepage
{

// True for the five bytes the code page leaves undefined.
bool IsUndefined(unsigned char c);
// The character of one byte.
std::string AnsiToUtf8(unsigned char c);
// A single-byte text; a zero byte ends it.
std::string AnsiToUtf8(const std::string& strAnsi);
// The single-byte form of a text; a character the code page lacks becomes '?'.
std::string Utf8ToAnsi(const std::string& strUtf8);
// The byte of the first character of strUtf8; -1 when the text is empty or
// its first character has no byte in the code page.
int FirstCharToAnsi(const std::string& strUtf8);
// The first character of strUtf8 (its UTF-8 bytes); empty when empty.
std::string FirstChar(const std::string& strUtf8);

} // namespace codepage

// Code pages: the conversions between the program's text (UTF-8, what CText
// holds) and the text of files and peers in a Windows ANSI code page or in
// UTF-16, in place of the system's MultiByteToWideChar, WideCharToMultiByte,
// IsDBCSLeadByteEx and GetLocaleInfo (LOCALE_IDEFAULTANSICODEPAGE).
//
// Code pages are Windows numbers (936 Simplified Chinese, 1252 Western ...);
// 65001 is UTF-8 itself. Conversions go through the C library's iconv, which
// knows every code page a locale here names. A character that has no form
// in the target code page becomes "?" and is counted, as the system's
// default character does; bytes that are not text in the source code page
// make the conversion fail rather than guess. Any thread may call.

#include <cstdint>
#include <string>

class CCodePage
{
public:
    static constexpr unsigned CP_UTF8 = 65001;
    // Locale identifiers the loaders write into their headers.
    static constexpr std::uint32_t LOCALE_UTF16 = 0xFFFFFFFF;
    static constexpr std::uint32_t LOCALE_ZH_CN = 0x0804;  // Chinese (PRC): code page 936

    // The ANSI code page of a locale identifier (its primary language and
    // region); 0 for a locale this program does not know. Locale 0 stands
    // for the process's own text and answers UTF-8.
    [[nodiscard]] static unsigned GetLocaleAnsiCodePage(std::uint32_t nLocale);

    // UTF-8 text as bytes of nCodePage. Characters with no form there
    // become "?"; pnUnmapped (when given) receives how many. A byte of
    // pszText that is not UTF-8 counts as one unmapped character.
    [[nodiscard]] static std::string FromUtf8(unsigned nCodePage, const std::string& strText, int* pnUnmapped = nullptr);
    // Bytes of nCodePage as UTF-8. False (strOut undefined) when the bytes
    // are not text in that code page or the code page is unknown.
    [[nodiscard]] static bool ToUtf8(unsigned nCodePage, const std::string& strBytes, std::string& strOut);

    // UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
    [[nodiscard]] static std::string Utf16ToUtf8(const char16_t* pText, size_t nUnits);
    // UTF-8 as UTF-16; a byte that starts no valid sequence is taken as the
    // Latin-1 character of the same value.
    [[nodiscard]] static std::u16string Utf8ToUtf16(const std::string& strText);

    // True when byte c starts a two-byte character in nCodePage (932, 936,
    // 949, 950); false for every byte of a single-byte code page and UTF-8.
    [[nodiscard]] static bool IsDBCSLeadByteEx(unsigned nCodePage, unsigned char c);
};
