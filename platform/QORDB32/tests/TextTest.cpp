/*
 * Checks CText by building small texts, calling one operation and comparing the result with a
 * literal. Conversions, padding, trimming and replacing run as rows of one table through a single
 * loop. Number reading, line breaking, comparison, concatenation, translation and string tables
 * have tests of their own, because they check something other than one resulting text. Each test
 * makes its own objects; the one state that outlives them is the translation table, which is set
 * on the class.
 */
#include "QORDB32/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table: the lambda runs inside the checking loop and returns its text by value, so
// no row sees what another has done.
struct TextCase
{
    // Printed only when the row fails, to tell which row of the shared loop it was.
    const char* pszName;
    std::function<CText()> fnMake;
    const char* pszExpected;
};

} // namespace

TEST(CTextTest, ConversionsPaddingAndTrimming)
{
    // Operations that change the text in place, such as Inc and the Make calls, need a named
    // variable that the lambda then returns. The 1e-9 added to 1.005 matters: the nearest double
    // lies just under 1.005 and would round to 1.00. The text with NUL padding is given its
    // length, 5, since a plain literal would end at the first NUL. Mid(-2, 4) covers positions -2
    // to 1, of which only 0 and 1 exist, hence "ab".
    const TextCase aCases[] = {
        // number writing
        {"FromInt negative", [] { return CText().FromInt(-42, 0); }, "-42"},
        {"FromInt width right-aligns", [] { return CText().FromInt(7, 3); }, "  7"},
        {"FromLong", [] { return CText().FromLong(1234567890L, 0); }, "1234567890"},
        {"FromDouble as needed, whole", [] { return CText().FromDouble(3.0, -1, 0); }, "3"},
        {"FromDouble as needed, fraction", [] { return CText().FromDouble(2.5, -1, 0); }, "2.5"},
        {"FromDouble two decimals rounds", [] { return CText().FromDouble(1.005 + 1e-9, 2, 0); }, "1.01"},
        {"FromDouble two decimals pads", [] { return CText().FromDouble(12, 2, 0); }, "12.00"},
        {"FromDouble no negative zero", [] { return CText().FromDouble(-0.001, 2, 0); }, "0.00"},
        // padding: at least a length, never cut
        {"Pad", [] { return CText("ab").Pad(5, ' '); }, "ab   "},
        {"LPad zeros", [] { return CText("7").LPad(3, '0'); }, "007"},
        {"Pad shorter length keeps text", [] { return CText("abcdef").Pad(3, ' '); }, "abcdef"},
        {"MakeLPad", [] { CText s("12"); s.MakeLPad(3, '0'); return s; }, "012"},
        // trimming
        {"Trim trailing only", [] { return CText("  ab  ").Trim(); }, "  ab"},
        {"AllTrim both ends", [] { return CText(" \tab c \r\n").AllTrim(); }, "ab c"},
        {"AllTrim all blank", [] { return CText("   ").AllTrim(); }, ""},
        {"MakeDBTrim cuts NUL padding", [] { CText s(std::string("ab \0\0", 5)); s.MakeDBTrim(); return s; }, "ab"},
        // substrings out of range are clipped
        {"Left beyond end", [] { return CText("abc").Left(10); }, "abc"},
        {"Left negative", [] { return CText("abc").Left(-1); }, ""},
        {"Mid past end", [] { return CText("abc").Mid(5, 2); }, ""},
        {"Mid clipped count", [] { return CText("abcdef").Mid(4, 10); }, "ef"},
        {"Mid negative start", [] { return CText("abcdef").Mid(-2, 4); }, "ab"},
        {"Right beyond length", [] { return CText("abc").Right(5); }, "abc"},
        {"Right", [] { return CText("abcdef").Right(2); }, "ef"},
        // replacing
        {"StrTran every occurrence", [] { CText s("a-b-c"); s.MakeStrTran("-", "--"); return s; }, "a--b--c"},
        {"StrTran to empty", [] { CText s("x, y, z"); s.MakeStrTran(", ", ""); return s; }, "xyz"},
        {"StrTran empty from", [] { CText s("abc"); s.MakeStrTran("", "x"); return s; }, "abc"},
        // numeric increment keeps the length
        {"Inc carries", [] { CText s("0099"); s.Inc(); return s; }, "0100"},
        {"Inc with prefix", [] { CText s("AB09"); s.Inc(4, 1); return s; }, "AB10"},
        {"Inc zero-fills to length", [] { CText s("7"); s.Inc(3, 1); return s; }, "008"},
        {"Inc step", [] { CText s("0010"); s.Inc(4, 5); return s; }, "0015"},
        {"Inc overflow grows", [] { CText s("99"); s.Inc(); return s; }, "100"},
        {"Inc no digits", [] { CText s("AB"); s.Inc(); return s; }, "AB1"},
        // case
        {"Upper leaves UTF-8 alone", [] { return CText("abc\xc3\xa9").Upper(); }, "ABC\xc3\xa9"},
        {"Format", [] { return CText().Format("%s-%03d", "R", 7); }, "R-007"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure. The returned text is
    // a temporary, but it lives until the comparison is done, so its c_str() stays valid.
    for (const TextCase& tc : aCases)
        EXPECT_STREQ(tc.fnMake().c_str(), tc.pszExpected) << tc.pszName;
}

TEST(CTextTest, NumberReading)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit, so
    // the letters after 42 do no harm.
    EXPECT_EQ(CText("  42abc").AsInt(), 42);
    EXPECT_EQ(CText("-17").AsLong(), -17);
    EXPECT_EQ(CText("abc").AsInt(), 0);
    // A value too large for an int is held at the largest one, 2^31 - 1, instead of wrapping
    // round.
    EXPECT_EQ(CText("99999999999").AsInt(), 2147483647);
    EXPECT_DOUBLE_EQ(CText(" 12.50 ").AsDouble(), 12.5);
    EXPECT_DOUBLE_EQ(CText("-.5x").Val(), -0.5);
    // Only plain decimal notation counts: reading stops at the x and leaves 0. The C library's
    // strtod would give 26 here, and infinity for the next line.
    EXPECT_DOUBLE_EQ(CText("0x1A").AsDouble(), 0.0);
    EXPECT_DOUBLE_EQ(CText("inf").AsDouble(), 0.0);

    // IsNumeric judges the whole text, unlike the reading calls: blanks around the number are
    // allowed, but a second point, a trailing letter or a text without a digit is refused.
    EXPECT_TRUE(CText(" 12.5 ").IsNumeric());
    EXPECT_TRUE(CText("-3").IsNumeric());
    EXPECT_FALSE(CText("1.2.3").IsNumeric());
    EXPECT_FALSE(CText("12a").IsNumeric());
    EXPECT_FALSE(CText(" ").IsNumeric());
    EXPECT_FALSE(CText(".").IsNumeric());

    // IsDigit is stricter than IsNumeric: even a trailing blank fails, and so does an empty text.
    EXPECT_TRUE(CText("0123").IsDigit());
    EXPECT_FALSE(CText("12 ").IsDigit());
    EXPECT_FALSE(CText("").IsDigit());

    EXPECT_TRUE(CText("AB-12/3.4").IsValidBarcodeString());
    EXPECT_FALSE(CText("AB 12").IsValidBarcodeString());
    EXPECT_FALSE(CText("").IsValidBarcodeString());
}

TEST(CTextTest, BreakItTakesOneLineAtATime)
{
    // The text mixes all three line ends. BreakIt returns the first line and removes it from s
    // together with its break, and "\r\n" counts as one break, not two.
    CText s("first\r\nsecond\nthird\rfourth");
    EXPECT_STREQ(s.BreakIt(0, 0, 0), "first");
    EXPECT_STREQ(s, "second\nthird\rfourth");
    EXPECT_STREQ(s.BreakIt(0, 0, 0), "second");
    EXPECT_STREQ(s.BreakIt(0, 0, 0), "third");
    EXPECT_STREQ(s.BreakIt(0, 0, 0), "fourth");
    // The last line has no break after it; taking it leaves s empty, which is how a reading loop
    // can tell the end.
    EXPECT_TRUE(s.IsEmpty());

    // An empty line is still a line: two calls each return an empty text and use up one "\r\n",
    // leaving "x".
    CText strEmptyLines("\r\n\r\nx");
    EXPECT_STREQ(strEmptyLines.BreakIt(), "");
    EXPECT_STREQ(strEmptyLines.BreakIt(), "");
    EXPECT_STREQ(strEmptyLines, "x");
}

TEST(CTextTest, ComparisonsAndSoftEquals)
{
    CText a("ABC");
    EXPECT_TRUE(a == "ABC");
    EXPECT_TRUE("ABC" == a);
    EXPECT_TRUE(a != CText("abc"));
    EXPECT_TRUE(a < "ABD");
    EXPECT_TRUE(a <= "ABC");
    EXPECT_TRUE(a >= "AB");
    EXPECT_TRUE(a > CText("AB"));
    // The exact values -1 and 1 are checked, not just the sign; a null pointer sorts before any
    // text here.
    EXPECT_EQ(a.Compare("ABD"), -1);
    EXPECT_EQ(a.Compare(nullptr), 1);

    // Case, outer blanks and the length of an inner run of blanks are ignored, but a blank against
    // none still differs, as "Vol3" shows below.
    EXPECT_TRUE(CText("  Vol 3  no. 2 ").SoftEquals("vol 3 NO. 2"));
    EXPECT_FALSE(CText("Vol 3").SoftEquals("Vol 32"));
    EXPECT_FALSE(CText("Vol3").SoftEquals("Vol 3"));
}

TEST(CTextTest, ConcatenationAndAccess)
{
    // The chain has to start with a CText: "a" + 'b' on its own would be pointer arithmetic.
    CText s = CText("a") + 'b' + "c" + CText("d");
    s += 'e';
    s += std::string("f");
    EXPECT_STREQ(s, "abcdef");
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.GetAt(1), 'b');
    // Position 6 is one past the last character and reads as NUL.
    EXPECT_EQ(s.GetAt(6), '\0');
    EXPECT_EQ(s.Find("cd"), 2);
    EXPECT_EQ(s.Find('z'), -1);
    // A count and a character make a repeated text; a negative count gives an empty one.
    EXPECT_EQ(CText(3, '*'), "***");
    EXPECT_EQ(CText(-1, '*'), "");
    EXPECT_EQ(s.str(), "abcdef");
}

TEST(CTextTest, XLatIsIdentityUntilATableIsSet)
{
    CText s("abc");
    s.MakeXLat(0);
    EXPECT_STREQ(s, "abc");
    CText::SetXLatTable("ab", "xy");
    s.MakeXLat(0);
    // The table belongs to the class, not to s, so one left set here would carry over into later
    // tests of the same process.
    CText::SetXLatTable("", "");
    EXPECT_STREQ(s, "xyc");
}

TEST(CTextTest, StringIdReadsTheGivenTable)
{
    // Both tables use id 300 with different texts, so a lookup in the wrong table would show. The
    // line end after each entry is not part of its text.
    CStringTable tableA("A", "300 Item not on file.\n");
    CStringTable tableB("B", "300 Borrower not found.\n");
    EXPECT_STREQ(CText(300, true, false, &tableA), "Item not on file.");
    EXPECT_STREQ(CText(300U, 1, false, &tableB), "Borrower not found.");
    // An unknown id and a missing table both give an empty text.
    EXPECT_STREQ(CText(301, true, false, &tableA), "");
    EXPECT_STREQ(CText(300, true, false, nullptr), "");

    // An id named by an enum must still read the table, not make 300 copies
    // of a character.
    enum { IDS_ITEM_NOT_ON_FILE = 300 };
    EXPECT_STREQ(CText(IDS_ITEM_NOT_ON_FILE, true, false, &tableA), "Item not on file.");
    EXPECT_STREQ(CText(IDS_ITEM_NOT_ON_FILE, 1, false, &tableA), "Item not on file.");
}
