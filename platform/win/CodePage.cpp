// The ANSI code page; see CodePage.h.
#include "win/CodePage.h"

namespace codepage
{
namespace
{

// Code points of the bytes 0x80 to 0x9F.
constexpr char32_t s_aHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePoint(unsigned char c)
{
    return c >= 0x80 && c <= 0x9F ? s_aHigh[c - 0x80] : static_cast<char32_t>(c);
}

void AppendUtf8(std::string& str, char32_t u)
{
    if (u < 0x80)
        str += static_cast<char>(u);
    else if (u < 0x800)
    {
        str += static_cast<char>(0xC0 | (u >> 6));
        str += static_cast<char>(0x80 | (u & 0x3F));
    }
    else
    {
        str += static_cast<char>(0xE0 | (u >> 12));
        str += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The length of the UTF-8 sequence that starts with lead; 1 for a stray byte.
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

bool IsUndefined(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

std::string AnsiToUtf8(unsigned char c)
{
    std::string str;
    AppendUtf8(str, CodePoint(c));
    return str;
}

std::string AnsiToUtf8(const std::string& strAnsi)
{
    std::string str;
    for (char c : strAnsi)
    {
        if (c == '\0')
            break;
        AppendUtf8(str, CodePoint(static_cast<unsigned char>(c)));
    }
    return str;
}

std::string FirstChar(const std::string& strUtf8)
{
    if (strUtf8.empty())
        return std::string();
    return strUtf8.substr(0, SequenceLength(static_cast<unsigned char>(strUtf8[0])));
}

std::string Utf8ToAnsi(const std::string& strUtf8)
{
    std::string str;
    size_t nPos = 0;
    while (nPos < strUtf8.size())
    {
        const std::string strChar = FirstChar(strUtf8.substr(nPos, 4));
        const int c = FirstCharToAnsi(strChar);
        str += c < 0 ? '?' : static_cast<char>(c);
        nPos += strChar.size();
    }
    return str;
}

int FirstCharToAnsi(const std::string& strUtf8)
{
    const std::string strFirst = FirstChar(strUtf8);
    if (strFirst.empty())
        return -1;
    for (int c = 0; c < 256; ++c)
        if (AnsiToUtf8(static_cast<unsigned char>(c)) == strFirst)
            return c;
    return -1;
}

} // namespace codepage
