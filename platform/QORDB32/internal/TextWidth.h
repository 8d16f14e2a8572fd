// Widths of text fields and keys are counted in bytes, and the text is
// UTF-8: a value longer than its width is cut at the last whole character
// that fits, never inside one, and the bytes left over are blank padding.
// A key made of fields joined therefore still lines up field by field, and
// nothing stored is invalid UTF-8. Private to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qordb {

// The length in bytes of the longest start of s, at most nBytes long, that
// ends between two characters. A byte that cannot begin a character is
// passed back over at most three times, so text that is not UTF-8 at all is
// still cut near nBytes.
inline size_t WholeCharacters(const std::string& s, size_t nBytes)
{
    if (s.size() <= nBytes)
        return s.size();
    size_t n = nBytes;
    for (int nBack = 0; n > 0 && nBack < 3 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80; ++nBack)
        --n;
    return (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80 ? nBytes : n;
}

// The length of the nBytes at p without the blanks that end them, looked
// at a word at a time: a wide field or key holding a short value is mostly
// blanks.
inline size_t WithoutTrailingBlanks(const char* p, size_t nBytes)
{
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    while (nBytes >= 8)
    {
        std::uint64_t nWord;
        std::memcpy(&nWord, p + nBytes - 8, 8);
        if (nWord != kBlanks)
            break;
        nBytes -= 8;
    }
    while (nBytes > 0 && p[nBytes - 1] == ' ')
        --nBytes;
    return nBytes;
}

// s cut to at most nBytes, at a character boundary.
inline void CutText(std::string& s, size_t nBytes) { s.resize(WholeCharacters(s, nBytes)); }

// s cut to at most nWidth bytes at a character boundary, then padded with
// blanks to exactly nWidth bytes, in place (its room kept).
inline void FitTextInPlace(std::string& s, size_t nWidth)
{
    CutText(s, nWidth);
    s.resize(nWidth, ' ');
}

inline std::string FitText(std::string s, size_t nWidth)
{
    FitTextInPlace(s, nWidth);
    return s;
}

}  // namespace qordb
