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
    // Outside 0x80 to 0x9F a byte is its own code point: 0xE9 stays U+00E9, while 0x80 becomes
    // U+20AC through the table.
    return c >= 0x80 && c <= 0x9F ? s_aHigh[c - 0x80] : static_cast<char32_t>(c);
}

// Writes at most three bytes, enough for the table's values, which all lie below U+10000. U+20AC
// becomes E2 82 AC.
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
    // Tested from the highest lead down, so each range needs only its lower bound; continuation
    // bytes (0x80 to 0xBF) fall through to 1.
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
    // The bytes that s_aHigh maps to the control code of the same number.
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
        // Text ends at the first NUL, as a C string does, even when the std::string goes on.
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
    // substr stops at the end of the text, so a sequence cut short comes back as the bytes that
    // are left.
    return strUtf8.substr(0, SequenceLength(static_cast<unsigned char>(strUtf8[0])));
}

std::string Utf8ToAnsi(const std::string& strUtf8)
{
    std::string str;
    size_t nPos = 0;
    while (nPos < strUtf8.size())
    {
        // Four bytes hold the longest sequence. The piece is never empty here, so nPos moves on in
        // every pass.
        const std::string strChar = FirstChar(strUtf8.substr(nPos, 4));
        const int c = FirstCharToAnsi(strChar);
        // A character without an ANSI byte becomes one '?', however many bytes it had.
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
    // Searching with the forward conversion keeps both directions in agreement without a second
    // table: E2 82 AC is found at 128 (0x80). The single-byte overload also converts 0, so a NUL
    // character finds itself.
    for (int c = 0; c < 256; ++c)
        if (AnsiToUtf8(static_cast<unsigned char>(c)) == strFirst)
            return c;
    return -1;
}

} // namespace codepage

// Code page conversions on iconv; see CodePage.h. Each thread keeps one
// converter per direction and code page (iconv_open is far dearer than a
// conversion, and a load file converts line by line).

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

namespace {

// The iconv name of a Windows code page; empty when there is none.
std::string IconvName(unsigned nCodePage)
{
    if (nCodePage == CCodePage::CP_UTF8)
        return "UTF-8";
    // An empty name makes Converter give null without asking iconv.
    if (nCodePage == 0)
        return std::string();
    return "CP" + std::to_string(nCodePage);
}

// Owns one iconv descriptor. The value -1 is what iconv_open returns on failure, so it also stands
// for "none" and is not closed.
struct SConverter
{
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    ~SConverter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

// This thread's converter from one code page to another; null when iconv
// does not know them.
iconv_t Converter(unsigned nFrom, unsigned nTo)
{
    // Per thread, because a descriptor carries conversion state and two threads must not use it at
    // once. The map owns the descriptors and closes them when the thread ends, so callers must not
    // close or pass them on.
    thread_local std::map<std::pair<unsigned, unsigned>, std::unique_ptr<SConverter>> s_map;
    auto& p = s_map[{nFrom, nTo}];
    if (!p)
    {
        // The entry stays even when iconv_open fails, so an unknown pair is tried once per thread
        // and then answered with null.
        p = std::make_unique<SConverter>();
        const std::string strFrom = IconvName(nFrom), strTo = IconvName(nTo);
        if (!strFrom.empty() && !strTo.empty())
            p->cd = iconv_open(strTo.c_str(), strFrom.c_str());
    }
    if (p->cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    iconv(p->cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return p->cd;
}

bool IsAscii(const std::string& str)
{
    for (unsigned char c : str)
        if (c >= 0x80)
            return false;
    return true;
}

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
size_t Utf8Length(unsigned char b)
{
    // Stricter than SequenceLength above: C0, C1 and F5 upwards never start valid UTF-8 and count
    // as stray bytes.
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 1;
}

}  // namespace

unsigned CCodePage::GetLocaleAnsiCodePage(std::uint32_t nLocale)
{
    if (nLocale == 0)
        return CP_UTF8;
    // The low ten bits of a locale are the language, the bits above them the region: 0x0407 gives
    // 0x07, hence 1252.
    switch (nLocale & 0x3FF)  // the primary language
    {
    case 0x04:  // Chinese: Taiwan, Hong Kong and Macao write Traditional
        // Here the region decides, so the whole locale is compared: 0x0404 gives 950, 0x0804 gives
        // 936.
        return (nLocale == 0x0404 || nLocale == 0x0C04 || nLocale == 0x1404) ? 950 : 936;
    case 0x11:
        return 932;  // Japanese
    case 0x12:
        return 949;  // Korean
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1A: case 0x1B: case 0x1C: case 0x24:
        return 1250;  // Central European
    case 0x19: case 0x22: case 0x23: case 0x02: case 0x2F:
        return 1251;  // Cyrillic
    case 0x08:
        return 1253;  // Greek
    case 0x1F:
        return 1254;  // Turkish
    case 0x0D:
        return 1255;  // Hebrew
    case 0x01: case 0x20: case 0x29:
        return 1256;  // Arabic script
    case 0x25: case 0x26: case 0x27:
        return 1257;  // Baltic
    case 0x2A:
        return 1258;  // Vietnamese
    case 0x1E:
        return 874;   // Thai
    case 0x09: case 0x07: case 0x0C: case 0x10: case 0x0A: case 0x13: case 0x16: case 0x1D:
    case 0x14: case 0x06: case 0x0B: case 0x0F: case 0x03: case 0x2D: case 0x36: case 0x21:
        return 1252;  // Western
    default:
        // No code page known; Converter answers null for 0.
        return 0;
    }
}

std::string CCodePage::FromUtf8(unsigned nCodePage, const std::string& strText, int* pnUnmapped)
{
    if (pnUnmapped)
        *pnUnmapped = 0;
    // ASCII text needs no converter, so it passes even for an unknown code page. For UTF-8 the
    // text is returned as it stands, without a check that it is valid.
    if (nCodePage == CP_UTF8 || IsAscii(strText))
        return strText;
    std::string strOut;
    int nUnmapped = 0;
    iconv_t cd = Converter(CP_UTF8, nCodePage);
    if (!cd)
    {
        // An unknown code page keeps ASCII and marks everything else.
        for (size_t i = 0; i < strText.size();)
        {
            const auto b = static_cast<unsigned char>(strText[i]);
            if (b < 0x80)
                strOut += strText[i++];
            else
                strOut += '?', ++nUnmapped, i += Utf8Length(b);
        }
    }
    else
    {
        strOut.reserve(strText.size());
        char* pIn = const_cast<char*>(strText.data());
        size_t nIn = strText.size();
        char buffer[512];
        while (nIn > 0)
        {
            char* pOut = buffer;
            size_t nOut = sizeof buffer;
            // iconv moves pIn and lowers nIn by what it has read, so the next pass resumes there.
            const size_t n = iconv(cd, &pIn, &nIn, &pOut, &nOut);
            strOut.append(buffer, static_cast<size_t>(pOut - buffer));
            // E2BIG only says that the buffer is full; its content has just been appended, so the
            // loop goes on with the rest.
            if (n != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            // A character with no form here, or a byte that is not UTF-8.
            strOut += '?';
            ++nUnmapped;
            // The limit keeps a sequence cut off at the end of the text from carrying pIn past it.
            const size_t nSkip = std::min(nIn, Utf8Length(static_cast<unsigned char>(*pIn)));
            pIn += nSkip;
            nIn -= nSkip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    if (pnUnmapped)
        *pnUnmapped = nUnmapped;
    return strOut;
}

bool CCodePage::ToUtf8(unsigned nCodePage, const std::string& strBytes, std::string& strOut)
{
    // Code page 0 is refused even for ASCII: it goes on to Converter, gets null and returns false
    // with strOut untouched.
    if (IsAscii(strBytes) && nCodePage != 0)
    {
        strOut = strBytes;
        return true;
    }
    iconv_t cd = Converter(nCodePage, CP_UTF8);
    if (!cd)
        return false;
    strOut.clear();
    // Only a starting size: a double-byte character often grows from two bytes to three. The
    // string still grows as needed.
    strOut.reserve(strBytes.size() * 3 / 2);
    char* pIn = const_cast<char*>(strBytes.data());
    size_t nIn = strBytes.size();
    char buffer[512];
    while (nIn > 0)
    {
        char* pOut = buffer;
        size_t nOut = sizeof buffer;
        const size_t n = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        strOut.append(buffer, static_cast<size_t>(pOut - buffer));
        // strOut then holds the part converted before the bad byte, so callers must look at the
        // result before using it.
        if (n == static_cast<size_t>(-1) && errno != E2BIG)
            return false;  // EILSEQ or a character cut at the end (EINVAL)
    }
    return true;
}

std::string CCodePage::Utf16ToUtf8(const char16_t* p, size_t n)
{
    std::string str;
    str.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        char32_t c = p[i];
        // A high surrogate counts as half of a pair only when a low one follows within n.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF)
        {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            // A lone surrogate has no valid UTF-8 form, so the replacement character stands in for
            // it.
            c = 0xFFFD;
        }
        if (c < 0x80)
        {
            str += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            str += static_cast<char>(0xC0 | (c >> 6));
            str += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            str += static_cast<char>(0xE0 | (c >> 12));
            str += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            str += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            str += static_cast<char>(0xF0 | (c >> 18));
            str += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            str += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            str += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return str;
}

std::u16string CCodePage::Utf8ToUtf16(const std::string& strText)
{
    std::u16string out;
    out.reserve(strText.size());
    const auto* p = reinterpret_cast<const unsigned char*>(strText.data());
    const size_t n = strText.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char b = p[i];
        size_t nLen = Utf8Length(b);
        // The mask strips the length bits from the lead byte, leaving the top bits of the code
        // point.
        char32_t c = nLen == 2 ? (b & 0x1F) : nLen == 3 ? (b & 0x0F) : nLen == 4 ? (b & 0x07) : b;
        // Checked first, so that the loop below never reads past the end on a sequence cut short.
        bool bValid = i + nLen <= n;
        for (size_t k = 1; bValid && k < nLen; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                bValid = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (!bValid)
        {
            // A broken sequence gives up only its first byte, taken as the code point of the same
            // number (a stray E9 becomes U+00E9); the bytes after it are then examined afresh.
            c = b;
            nLen = 1;
        }
        if (c >= 0x10000)
        {
            // The reverse of the pairing in Utf16ToUtf8: U+1F600 leaves 0xF600, whose upper ten
            // bits 0x3D give D83D and lower ten 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(c);
        }
        i += nLen;
    }
    return out;
}

bool CCodePage::IsDBCSLeadByteEx(unsigned nCodePage, unsigned char c)
{
    switch (nCodePage)
    {
    case 932:
        // The gap from 0xA0 to 0xDF is left out because code page 932 uses it for single-byte
        // characters, the half-width katakana among them.
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950:
        return c >= 0x81 && c <= 0xFE;
    default:
        return false;
    }
}
