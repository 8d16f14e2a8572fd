// The decoding of layout files; see the header.
#include "KelRept/LayoutText.h"

namespace
{

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The length of the well-formed UTF-8 sequence at p (at most nLeft bytes),
// or 0 when none starts there.
std::size_t SequenceLength(const unsigned char* p, std::size_t nLeft)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    std::size_t nLength = 0;
    unsigned char nLow = 0x80, nHigh = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        nLength = 2;
    else if (c >= 0xE0 && c <= 0xEF)
    {
        nLength = 3;
        if (c == 0xE0)
            nLow = 0xA0;  // overlong below
        else if (c == 0xED)
            nHigh = 0x9F;  // surrogates above
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        nLength = 4;
        if (c == 0xF0)
            nLow = 0x90;  // overlong below
        else if (c == 0xF4)
            nHigh = 0x8F;  // past U+10FFFF above
    }
    else
        return 0;
    if (nLeft < nLength || p[1] < nLow || p[1] > nHigh)
        return 0;
    for (std::size_t i = 2; i < nLength; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return nLength;
}

} // namespace

CText LayoutText(const char* pBytes, std::size_t nLength)
{
    std::string strOut;
    if (!pBytes)
        return CText();
    strOut.reserve(nLength);
    const auto* p = reinterpret_cast<const unsigned char*>(pBytes);
    for (std::size_t i = 0; i < nLength;)
    {
        const std::size_t n = SequenceLength(p + i, nLength - i);
        if (n == 0)
        {
            strOut += kReplacement;
            ++i;
            continue;
        }
        strOut.append(pBytes + i, n);
        i += n;
    }
    return CText(std::move(strOut));
}
