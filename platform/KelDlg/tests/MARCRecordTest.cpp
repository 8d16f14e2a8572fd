// The MARC record of a title: the fields each format carries, lengths that
// count UTF-8 bytes, blanks removed, and nothing for a title not on file.
// (Records a MARC reader parses: the desk's disk export tests.)
#include "KelDlg/MARCRecord.h"

#include "VUMAX32/LBaritem.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class CMARCRecordTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().AddTitle("T1", "Étude", {{"ISBN", "0123456789"}, {"NOTE", "   "}});
        Library().AddCopy("C1", "T1", {{"CALLNO", "780 ETU"}});
    }

    static std::string Record(int nFormat, bool bWithCopy = true)
    {
        CMARCRecord record("T1", nFormat);
        EXPECT_TRUE(record.FromResource(bWithCopy, bWithCopy ? "C1" : nullptr));
        record.RetrieveTamselData();
        record.RemoveBlanks();
        return record.GetDisplay().str();
    }

    static bool HasTag(const std::string& strRecord, const char* pszTag)
    {
        // The directory: 12 bytes an entry after the leader, up to its end.
        const std::size_t nEnd = strRecord.find('\x1E');
        for (std::size_t i = 24; i + 12 <= nEnd; i += 12)
            if (strRecord.compare(i, 3, pszTag) == 0)
                return true;
        return false;
    }
};

TEST_F(CMARCRecordTest, FormatsCarryTheirOwnFields)
{
    const struct
    {
        int nFormat;
        const char* pszIsbnTag;
        bool bCopy;
        char cPosition9;
    } aCases[] = {
        {CMARCRecord::FORMAT_OWN, "020", true, 'a'},
        {CMARCRecord::FORMAT_UKMARC, "021", false, ' '},
        {CMARCRecord::FORMAT_USMARC, "020", false, 'a'},
        {CMARCRecord::FORMAT_USMARC_001, "020", false, 'a'},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.nFormat);
        const std::string strRecord = Record(c.nFormat);
        EXPECT_TRUE(HasTag(strRecord, c.pszIsbnTag));
        EXPECT_EQ(HasTag(strRecord, "949"), c.bCopy);
        EXPECT_EQ(strRecord[9], c.cPosition9);
        EXPECT_TRUE(HasTag(strRecord, "245"));
        EXPECT_FALSE(HasTag(strRecord, "500")); // a note of blanks is no field
        EXPECT_FALSE(HasTag(strRecord, "100")); // nor an author the title lacks
    }
}

TEST_F(CMARCRecordTest, LengthsCountTheBytesOfTheText)
{
    const std::string strRecord = Record(CMARCRecord::FORMAT_USMARC);
    EXPECT_EQ(std::stoul(strRecord.substr(0, 5)), strRecord.size());
    const std::size_t nBase = std::stoul(strRecord.substr(12, 5));
    EXPECT_EQ(strRecord[nBase - 1], '\x1E');
    // The title field: its directory entry's length and start find it whole.
    const std::size_t nEnd = strRecord.find('\x1E');
    for (std::size_t i = 24; i + 12 <= nEnd; i += 12)
    {
        if (strRecord.compare(i, 3, "245") != 0)
            continue;
        const std::size_t nLength = std::stoul(strRecord.substr(i + 3, 4));
        const std::size_t nStart = std::stoul(strRecord.substr(i + 7, 5));
        EXPECT_EQ(strRecord.substr(nBase + nStart, nLength), "00\x1F" "a\xC3\x89tude\x1E");
    }
    EXPECT_EQ(strRecord.back(), '\x1D');
}

TEST_F(CMARCRecordTest, TitleOrCopyNotOnFileGivesNoRecord)
{
    const struct
    {
        const char* pszBrlk;
        bool bWithCopy;
        const char* pszBarcode;
    } aCases[] = {{"T9", false, nullptr}, {nullptr, false, nullptr}, {"T1", true, "C9"}};
    for (const auto& c : aCases)
    {
        CMARCRecord record(c.pszBrlk, CMARCRecord::FORMAT_USMARC);
        EXPECT_FALSE(record.FromResource(c.bWithCopy, c.pszBarcode));
        record.RetrieveTamselData();
        record.RemoveBlanks();
        EXPECT_TRUE(record.GetDisplay().IsEmpty());
    }
}

} // namespace
