// The decoding of layout bytes: UTF-8 passes as it stands, and every byte
// outside a well-formed sequence becomes one U+FFFD.
#include "KelRept/LayoutText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string R = "\xEF\xBF\xBD";  // U+FFFD
}

TEST(LayoutTextTest, Utf8PassesAndAnythingElseBecomesTheReplacementCharacter)
{
    // The expected texts pin one R for each rejected byte, not one for each broken sequence: E2 82
    // at the end gives two, and F4 90 80 80 gives four.
    const struct
    {
        const char* pszWhat;
        // Held as a std::string so that the NUL row can give its length of 3; built from the bare
        // literal it would end after "a".
        std::string strBytes;
        std::string strText;
    } aCases[] = {
        {"ASCII", "FIELD \"Loans\"", "FIELD \"Loans\""},
        {"two, three and four bytes", "Pr\xC3\xAAts \xE2\x82\xAC \xF0\x9F\x93\x9A",
         "Pr\xC3\xAAts \xE2\x82\xAC \xF0\x9F\x93\x9A"},
        {"a Latin-1 byte", "Pr\xEAts", "Pr" + R + "ts"},
        {"a stray continuation byte", "a\x80z", "a" + R + "z"},
        {"a sequence cut off by the end", "ab\xE2\x82", "ab" + R + R},
        {"a sequence cut off by ASCII", "\xE2\x82z", R + R + "z"},
        {"an overlong slash", "\xC0\xAF", R + R},
        {"an overlong three-byte form", "\xE0\x80\xAF", R + R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"a byte no sequence starts with", "\xFF", R},
        {"a NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"nothing", "", ""},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(LayoutText(c.strBytes).str(), c.strText) << c.pszWhat;
    // The length of 4 is not zero, so it is the null pointer that has to give the empty text.
    EXPECT_EQ(LayoutText(nullptr, 4).str(), "");
}
