// IsTextUnicode on the samples the loaders meet: the mark, the zero odd
// bytes of Latin UTF-16, 8-bit text, odd lengths and empty samples; and
// IsTextUtf8 on UTF-8, code-page text and samples cut inside a character.
#include "win/TextUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Utf16(const std::string& strAscii)
{
    std::string str;
    for (char c : strAscii)
        str += std::string{c, '\0'};
    return str;
}

TEST(TextUnicodeTest, LooksAtTheMarkAndTheOddBytes)
{
    const struct
    {
        std::string strBytes;
        bool bUnicode;
    } aCases[] = {
        {std::string("\xFF\xFE", 2), true},
        {std::string("\xFF\xFE" "A", 3), true},  // the mark decides, whatever the length
        {Utf16("LOAN\r\nB1"), true},
        {Utf16("LOAN\r\nB1") + "x", false},      // odd length without the mark
        {"LOAN\r\nB1\r\n", false},
        {std::string("A\0B\0CD", 6), true},       // two of three odd bytes are zero
        {std::string("A\0BCDE", 6), false},       // one of three
        {"A", false},
        {"", false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(IsTextUnicode(c.strBytes.data(), c.strBytes.size()), c.bUnicode)
            << "bytes of length " << c.strBytes.size();
    EXPECT_FALSE(IsTextUnicode(nullptr, 4));
}

TEST(TextUnicodeTest, Utf8IsWellFormedTextWithABytePast127)
{
    const struct
    {
        std::string strBytes;
        bool bUtf8;
        bool bUtf8Cut;  // as the start of a longer file
    } aCases[] = {
        {"J\xC3\xB6rg M\xC3\xBCller\r\n", true, true},
        {"\xEF\xBB\xBFZo\xC3\xAB", true, true},              // with the mark
        {"\xE5\xBC\xA0\xE4\xBC\x9F \xF0\x9F\x93\x9A", true, true}, // Chinese and a sign past U+FFFF
        {"Smith\tAnn\r\n", false, false},                     // ASCII reads alike everywhere
        {"J\xF6rg M\xFCller", false, false},                    // Windows-1252
        {"N\xFA\xF1\x65z", false, false},
        {"\xC0\xAF", false, false},                             // overlong
        {"\xE0\x80\xAF", false, false},
        {"\xED\xA0\x80", false, false},                        // a surrogate
        {"\xF4\x90\x80\x80", false, false},                   // past U+10FFFF
        {"\xC3\xB6\xC3", false, true},                         // ends inside a character
        {"abc\xE5\xBC", false, false},                          // nothing whole before the cut
        {"", false, false},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.strBytes);
        EXPECT_EQ(IsTextUtf8(c.strBytes.data(), c.strBytes.size()), c.bUtf8);
        EXPECT_EQ(IsTextUtf8(c.strBytes.data(), c.strBytes.size(), true), c.bUtf8Cut);
    }
    EXPECT_FALSE(IsTextUtf8(nullptr, 4));
}

} // namespace
