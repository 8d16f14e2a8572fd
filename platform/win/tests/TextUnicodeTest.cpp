// IsTextUnicode on the samples the loaders meet: the mark, the zero odd
// bytes of Latin UTF-16, 8-bit text, odd lengths and empty samples.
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

} // namespace
