/*
 * Judges a byte sample's encoding in one pass without keeping state: UTF-16 by its mark or its
 * zero high bytes, UTF-8 by checking each sequence strictly.
 */
#include "win/TextUnicode.h"

bool IsTextUnicode(const void* pBytes, std::size_t nCount)
{
    const auto* p = static_cast<const unsigned char*>(pBytes);
    if (!p || nCount < 2)
        return false;
    // Tested before the parity check, so a marked sample cut to an odd length still passes.
    if (p[0] == 0xFF && p[1] == 0xFE)
        return true;
    if (nCount % 2 != 0)
        return false;
    std::size_t nZero = 0;
    for (std::size_t i = 1; i < nCount; i += 2)
        if (p[i] == 0)
            ++nZero;
    // nCount / 2 is the number of odd bytes: of 10 bytes, 3 zeros pass (6 > 5) and 2 do not (4 <
    // 5).
    return nZero * 2 > nCount / 2;
}

bool IsTextUtf8(const void* pBytes, std::size_t nCount, bool bCut)
{
    const auto* p = static_cast<const unsigned char*>(pBytes);
    if (!p)
        return false;
    bool bHigh = false;
    for (std::size_t i = 0; i < nCount;)
    {
        const unsigned char b = p[i];
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t nLength = 0;
        unsigned char nLow = 0x80, nHigh = 0xBF;  // the second byte's range
        // C0 and C1 could only begin overlong forms, so they fail below with stray continuation
        // bytes and F5 to FF.
        if (b >= 0xC2 && b <= 0xDF)
            nLength = 2;
        else if (b >= 0xE0 && b <= 0xEF)
        {
            nLength = 3;
            if (b == 0xE0)
                nLow = 0xA0;  // no overlong form
            else if (b == 0xED)
                nHigh = 0x9F;  // no surrogate
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            nLength = 4;
            if (b == 0xF0)
                nLow = 0x90;
            else if (b == 0xF4)
                nHigh = 0x8F;  // nothing past U+10FFFF
        }
        else
            return false;
        for (std::size_t k = 1; k < nLength; ++k)
        {
            if (i + k >= nCount)
                return bCut && bHigh;  // the sample ends inside the character
            const unsigned char c = p[i + k];
            // Only the second byte has a narrowed range: ED A0 80 fails at A0, above 9F.
            if (k == 1 ? (c < nLow || c > nHigh) : (c < 0x80 || c > 0xBF))
                return false;
        }
        bHigh = true;
        i += nLength;
    }
    return bHigh;
}

std::uint32_t GetThreadLocale()
{
    return 0x0409;
}
