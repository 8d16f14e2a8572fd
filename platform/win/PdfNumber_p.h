// Numbers as a PDF writes them: decimals without exponent, trailing zeros
// left out; a position to the ten thousandth (of a device pixel on a page:
// far below what a reader or a printer tells apart).
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelwin
{
// The whole number nearest f, halves away from zero (std::llround), for
// |f| below 2^63: a page writes thousands of numbers, and the library call
// costs more than the number. The truncation and the rest left by it are
// exact in that range.
inline int64_t RoundedHalfAway(double f)
{
    int64_t n = static_cast<int64_t>(f);
    const double fRest = f - static_cast<double>(n);
    if (fRest >= 0.5)
        ++n;
    else if (fRest <= -0.5)
        --n;
    return n;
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
    int nFraction = static_cast<int>(n % 10000);
    if (nFraction)
    {
        *p++ = '.';
        for (int nDigit = 1000; nFraction; nDigit /= 10)
        {
            *p++ = static_cast<char>('0' + nFraction / nDigit);
            nFraction %= nDigit;
        }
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
// number, with no division of a fraction digit by digit.
constexpr int64_t kMaxPdfTenths = 1000000000000;  // 1e12
inline char* PdfTenthsChars(char* p, int64_t nTenths)
{
    if (nTenths < 0)
    {
        *p++ = '-';
        nTenths = -nTenths;
    }
    p = std::to_chars(p, p + kMaxPdfNumber - 3, nTenths / 10).ptr;
    if (const int nDigit = static_cast<int>(nTenths % 10))
    {
        *p++ = '.';
        *p++ = static_cast<char>('0' + nDigit);
    }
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
