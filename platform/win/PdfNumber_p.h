// Numbers as a PDF writes them: decimals without exponent, trailing zeros
// left out; a position to the ten thousandth (of a device pixel on a page:
// far below what a reader or a printer tells apart).
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kelwin
{
// The whole number nearest f, halves away from zero (std::llround), for
// |f| below 2^63: a page writes thousands of numbers, and the library call
// costs more than the number. The truncation and the rest left by it are
// exact in that range.
inline int64_t RoundedHalfAway(double f)
{
    const int64_t n = static_cast<int64_t>(f);
    const double fRest = f - static_cast<double>(n);
    // Without a branch on the rest: a page's numbers round up about as
    // often as down, and a branch would guess wrong half the time.
    return n + static_cast<int64_t>(fRest >= 0.5) - static_cast<int64_t>(fRest <= -0.5);
}

// Writes the number at p (room for kMaxPdfNumber characters); returns
// its end.
constexpr size_t kMaxPdfNumber = 32;
inline char* PdfNumberChars(char* p, double f)
{
    constexpr double kLimit = 9e14;
    if (!std::isfinite(f) || std::fabs(f) > kLimit)
        f = 0;
    int64_t n = RoundedHalfAway(f * 10000.0);
    char* const pStart = p;
    if (n < 0)
    {
        *p++ = '-';
        n = -n;
    }
    p = std::to_chars(p, pStart + kMaxPdfNumber, n / 10000).ptr;
    if (const int nFraction = static_cast<int>(n % 10000))
    {
        // Its four digits at once (each by a constant divisor), the
        // zeros after its last other digit left out.
        const char achDigits[4] = {static_cast<char>('0' + nFraction / 1000),
                                   static_cast<char>('0' + nFraction / 100 % 10),
                                   static_cast<char>('0' + nFraction / 10 % 10),
                                   static_cast<char>('0' + nFraction % 10)};
        *p++ = '.';
        std::memcpy(p, achDigits, sizeof(achDigits));
        const int nZeros = nFraction % 1000 == 0 ? 3 : nFraction % 100 == 0 ? 2 : nFraction % 10 == 0 ? 1 : 0;
        p += 4 - nZeros;
    }
    if (p == pStart + 1 && pStart[0] == '-')
        p = pStart;
    if (p == pStart)
        *p++ = '0';
    return p;
}

// Writes nTenths tenths at p as PdfNumberChars writes nTenths / 10.0
// (below kMaxPdfTenths: the tenth is exact there, the rounding of the
// quotient never reaches half a ten-thousandth); returns its end. A glyph
// run's adjustments are whole tenths, one a glyph: written from the whole
// number, with no division of a fraction digit by digit. (Inlined where
// it is called, as a glyph run writes two lines at once, its calls too
// many for the compiler to inline on its own.)
constexpr int64_t kMaxPdfTenths = 1000000000000;  // 1e12
[[gnu::always_inline]] inline char* PdfTenthsChars(char* p, int64_t nTenths)
{
    if (nTenths < 0)
    {
        *p++ = '-';
        nTenths = -nTenths;
    }
    if (nTenths < 1000)
    {
        // Nearly every glyph's: below a hundred, digit by digit.
        const int n = static_cast<int>(nTenths), nWhole = n / 10, nDigit = n % 10;
        if (nWhole >= 10)
            *p++ = static_cast<char>('0' + nWhole / 10);
        *p++ = static_cast<char>('0' + nWhole % 10);
        if (nDigit)
        {
            *p++ = '.';
            *p++ = static_cast<char>('0' + nDigit);
        }
        return p;
    }
    p = std::to_chars(p, p + kMaxPdfNumber - 3, nTenths / 10).ptr;
    if (const int nDigit = static_cast<int>(nTenths % 10))
    {
        *p++ = '.';
        *p++ = static_cast<char>('0' + nDigit);
    }
    return p;
}

// A glyph's adjustment in a run as it stands between two glyphs' strings,
// ">-12.3<" for nTenths tenths (as PdfTenthsChars writes them) between
// hexadecimal strings, ")-12.3(" with kEnd and kStart for literal ones
// (and with kBare a fraction below one without its 0, ")-.1(", the
// commonest adjustment where the widths are the advances), nothing for
// none; returns its end. Below kPdfAdjustments tenths either
// way (nearly every glyph's) it comes whole from a table, eight bytes
// written at once (room for eight at p): the digits, their sign and their
// length all vary from glyph to glyph, and a branch on them would guess
// wrong half the time.
constexpr int64_t kPdfAdjustments = 1000;
template <char kEnd = '>', char kStart = '<', bool kBare = false>
[[gnu::always_inline]] inline char* PdfAdjustmentChars(char* p, int64_t nTenths)
{
    // Each entry: the characters, its last byte their count.
    struct CEntry
    {
        char ach[8];
    };
    static constexpr std::array<CEntry, 2 * kPdfAdjustments - 1> s_aEntries = [] {
        std::array<CEntry, 2 * kPdfAdjustments - 1> a{};
        for (int64_t n = 1 - kPdfAdjustments; n < kPdfAdjustments; ++n)
        {
            CEntry& entry = a[static_cast<size_t>(n + kPdfAdjustments - 1)];
            if (n == 0)
                continue;
            const int64_t nAbs = n < 0 ? -n : n;
            int nLength = 0;
            entry.ach[nLength++] = kEnd;
            if (n < 0)
                entry.ach[nLength++] = '-';
            if (nAbs >= 100)
                entry.ach[nLength++] = static_cast<char>('0' + nAbs / 100);
            if (nAbs >= 10 || !kBare)
                entry.ach[nLength++] = static_cast<char>('0' + nAbs / 10 % 10);
            if (nAbs % 10)
            {
                entry.ach[nLength++] = '.';
                entry.ach[nLength++] = static_cast<char>('0' + nAbs % 10);
            }
            entry.ach[nLength++] = kStart;
            entry.ach[7] = static_cast<char>(nLength);
        }
        return a;
    }();
    if (nTenths > -kPdfAdjustments && nTenths < kPdfAdjustments) [[likely]]
    {
        const CEntry& entry = s_aEntries[static_cast<size_t>(nTenths + kPdfAdjustments - 1)];
        std::memcpy(p, entry.ach, sizeof(entry.ach));
        return p + entry.ach[7];
    }
    *p++ = kEnd;
    p = PdfTenthsChars(p, nTenths);
    *p++ = kStart;
    return p;
}

inline void PutPdfNumber(std::string& str, double f)
{
    char sz[kMaxPdfNumber];
    str.append(sz, static_cast<size_t>(PdfNumberChars(sz, f) - sz));
}

// A factor of a matrix (a stretch, a turn's sine), which multiplies every
// position after it: to ten decimals.
inline void PutPdfFactor(std::string& str, double f)
{
    if (!std::isfinite(f) || std::fabs(f) > 1e9)
        f = 0;
    char sz[48];
    auto r = std::to_chars(sz, sz + sizeof(sz), f, std::chars_format::fixed, 10);
    char* p = r.ptr;
    while (p > sz && p[-1] == '0')
        --p;
    if (p > sz && p[-1] == '.')
        --p;
    if (p == sz + 2 && sz[0] == '-' && sz[1] == '0')
        p = sz + 1, sz[0] = '0';
    str.append(sz, static_cast<size_t>(p - sz));
}
} // namespace kelwin
