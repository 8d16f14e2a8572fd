// The report dialogs' lookup combos over fixture tables: what each lists
// and in which order, and the code, description and fields of a choice.
#include "KelDlg/ReportCombos.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <tuple>

#include <string>
#include <vector>

namespace
{

// Reads the entries by index, so the result shows the order of the list as well as its contents.
std::vector<std::string> Codes(const CLookUpCombo& combo)
{
    std::vector<std::string> vec;
    for (int i = 0; i < combo.GetEntryCount(); ++i)
        vec.push_back(combo.GetEntryCode(i).str());
    return vec;
}

class CReportCombosTest : public ::testing::Test
{
protected:
    // A fresh library for each test, so the records of one test do not show up in the lists of
    // another.
    CTestLibrary m_library;
};

} // namespace

TEST_F(CReportCombosTest, TheGMDComboListsTheDesignationsByCode)
{
    CLGMD gmd;
    ASSERT_TRUE(gmd.Use(1, 1));
    // Naming std::tuple in the first entry fixes the element type as three const char pointers,
    // and the plain braces after it convert to that. The codes go in as VR, BK, AU, so an order by
    // code cannot come from the order of entry.
    for (auto [pszCode, pszDesc, pszBrief] : {std::tuple{"VR", "Video recording", "Video"}, {"BK", "Book", "Book"},
                                              {"AU", "Audio recording", "Audio"}})
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", pszCode}, {"DESC", pszDesc}, {"BRIEFDESC", pszBrief}}, {});
    // The view that wrote the records is closed before the combo fills itself from the table.
    gmd.Close();

    CGMDCombo combo;
    // Asking before Fill is allowed and answers an empty code.
    EXPECT_EQ(combo.GetCode(), "");
    EXPECT_EQ(combo.Fill(), 3);
    EXPECT_EQ(Codes(combo), (std::vector<std::string>{"AU", "BK", "VR"}));
    // Nothing chosen: every answer is empty.
    EXPECT_EQ(combo.GetCode(), "");
    EXPECT_EQ(combo.GetDesc(), "");
    EXPECT_EQ(combo.GetField("BRIEFDESC"), "");

    ASSERT_TRUE(combo.SelectCode("VR"));
    EXPECT_EQ(combo.GetCode(), "VR");
    EXPECT_EQ(combo.GetDesc(), "Video recording");
    EXPECT_EQ(combo.GetField("BRIEFDESC"), "Video");
    // A code that is not listed clears the choice made before, so "VR" is no longer answered.
    EXPECT_FALSE(combo.SelectCode("ZZ"));
    EXPECT_EQ(combo.GetCode(), "");
}

TEST_F(CReportCombosTest, TheTopicComboListsTopicsOnlyByNameAndAnswersTheCodeTrimmedOrAtFullWidth)
{
    CLSubhead headings;
    ASSERT_TRUE(headings.Use(1, 1));
    // The subject heading "ANI" and the series "ART" are there to be left out; of the five records
    // three have SUBTYPE "T".
    for (auto [pszType, pszCode, pszName] :
         {std::tuple{"T", "ZOO", "Zoology"}, {"S", "ANI", "Animals"}, {"T", "BOT123", "Botany"},
          {"R", "ART", "Art series"}, {"T", "A1", "Art"}})
        CTestLibrary::AddRecord(headings, {{"SUBTYPE", pszType}, {"SUBCODE", pszCode}, {"SUBNAME", pszName}}, {});
    headings.Close();

    CTopicCombo combo;
    EXPECT_EQ(combo.Fill(), 3);
    EXPECT_EQ(Codes(combo), (std::vector<std::string>{"A1", "BOT123", "ZOO"})) << "topics only, by name";
    EXPECT_EQ(combo.GetCode(), "");
    EXPECT_EQ(combo.GetCode(0), "") << "no choice: empty at any width";

    // Codes shorter than six characters show the difference between the two forms: "A1" is
    // answered trimmed as "A1", or with four blanks after it at full width. "BOT123" fills the
    // width, so both forms are the same.
    const struct
    {
        const char* pszCode;
        const char* pszTrimmed;
        const char* pszFull;
        const char* pszName;
    } aCases[] = {
        {"ZOO", "ZOO", "ZOO   ", "Zoology"},
        {"BOT123", "BOT123", "BOT123", "Botany"},
        {"A1", "A1", "A1    ", "Art"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCode);
        ASSERT_TRUE(combo.SelectCode(c.pszCode));
        EXPECT_EQ(combo.GetCode(), c.pszTrimmed);
        // An argument of 1 gives the same as none, the trimmed code, and 0 gives the full width.
        EXPECT_EQ(combo.GetCode(1), c.pszTrimmed);
        EXPECT_EQ(combo.GetCode(0), c.pszFull);
        EXPECT_EQ(combo.GetDesc(), c.pszName);
        EXPECT_EQ(combo.GetField("SUBTYPE"), "T");
    }
    // "ANI" is in the table but not in the list, so selecting looks among the entries and not
    // among the records.
    EXPECT_FALSE(combo.SelectCode("ANI")) << "a subject heading is not a topic";
}
