// CFirstRecords: the first record of a barcode is written, a repeated one
// dropped without a word, one with other data set aside and named; the
// completion shows ten lines and says how many more kel.log holds.
#include "FirstRecords.h"
#include "Kel228Ids.h"

#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CFirstRecordsTest : public CLibraryTest
{
};

TEST_F(CFirstRecordsTest, TheFirstOfABarcodeIsWrittenARepeatIsDroppedAndOtherDataIsNamed)
{
    CFirstRecords first(IDS_1231_SET_ASIDE);
    const struct
    {
        const char* pszBarcode;
        const char* pszRecord;
        const char* pszName;
        CFirstRecords::EVerdict verdict;
    } aCases[] = {
        {"700002", "line A", "Müller", CFirstRecords::FIRST},
        {"700003", "line A", "Wu", CFirstRecords::FIRST},  // the same text, another barcode
        {"700002", "line A", "Müller", CFirstRecords::SAME},
        {"700002", "line B", "Dupe", CFirstRecords::SET_ASIDE},
        {"700002", "line C", "Third", CFirstRecords::SET_ASIDE},  // named against the first, not the second
        {"", "line D", "No barcode", CFirstRecords::FIRST},
        {"", "line E", "No barcode either", CFirstRecords::FIRST},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszBarcode) + " " + c.pszRecord);
        EXPECT_EQ(c.verdict, first.Check(c.pszBarcode, c.pszRecord, c.pszName));
    }
    EXPECT_EQ("Records whose barcode came again with other data were set aside; the first of each was kept:\n"
              "Borrower 700002: kept \"Müller\", set aside \"Dupe\"\n"
              "Borrower 700002: kept \"Müller\", set aside \"Third\"",
              first.GetSetAside());
    CText strKept;
    EXPECT_TRUE(first.GetKept("700002", strKept));
    EXPECT_EQ("Müller", strKept);
    EXPECT_FALSE(first.GetKept("700009", strKept));
}

TEST_F(CFirstRecordsTest, TheCompletionShowsTenLinesAndHowManyMoreTheLogHolds)
{
    CFirstRecords first(IDS_1228_SET_ASIDE);
    EXPECT_EQ("", first.GetSetAside());
    for (int n = 0; n < 13; ++n)
    {
        const std::string strBarcode = "C" + std::to_string(n);
        ASSERT_EQ(CFirstRecords::FIRST, first.Check(strBarcode, "first", "Kept"));
        ASSERT_EQ(CFirstRecords::SET_ASIDE, first.Check(strBarcode, "second", "Later"));
    }
    const std::string strText = first.GetSetAside().str();
    EXPECT_EQ(std::string::npos, strText.find("Copy C10:")) << strText;
    EXPECT_NE(std::string::npos, strText.find("\nCopy C9: kept \"Kept\", set aside \"Later\"\nand 3 more, listed in kel.log"))
        << strText;
}

} // namespace
