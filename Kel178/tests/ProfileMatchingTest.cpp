// Interest profile matching: what each kind of profile entry finds among
// the titles, periodicals and articles catalogued in the range, the ends of
// the range, and the reading levels of an entry against a title's.
#include "SDINoticeFixture.h"

#include "VUMAX32/LBaritem.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBibres.h"

using namespace kel178test;

namespace
{

// Every test starts from the catalogue built in the constructor, adds its own borrowers and
// profile entries, runs Match and reads the rows back through Matches. The codes are chosen so
// that an entry leads to known titles, so a record added here can change the rows several tests
// expect.
class CProfileMatchingTest : public CSDINoticeTest
{
protected:
    CProfileMatchingTest()
    {
        AddTitle("0000001", "Volcanoes", "20260310");
        AddAuthorLink("0000001", "000001");
        AddAuthorLink("0000001", "000003");
        // One title carries three link kinds under three different codes, so an S, R or T entry
        // can find it only through the link of its own kind.
        AddSubjectLink("0000001", "S", "000020");
        AddSubjectLink("0000001", "R", "000030");
        AddSubjectLink("0000001", "T", "000040");
        // Catalogued before From, on From, on To and after To.
        for (auto [pszBrlk, pszAdded] : {std::pair{"0000002", "20260228"}, {"0000003", "20260301"},
                                         {"0000004", "20260331"}, {"0000005", "20260401"}})
        {
            // Author 000002 is on all four titles, so the date alone decides. For 01/03 to 31/03
            // the rows wanted are 0000003 and 0000004, which makes both ends of the range
            // inclusive.
            AddTitle(pszBrlk, "Dated", pszAdded);
            AddAuthorLink(pszBrlk, "000002");
        }
        // A department reaching one title through two of its subjects.
        AddTitle("0000006", "Earth science", "20260305");
        AddSubjectLink("0000006", "S", "000010");
        AddSubjectLink("0000006", "S", "000011");
        // The entry meant to reach these links carries the code DEP001, so matching has to find
        // the department from a code that merely starts with DEP.
        AddDepartmentSubject("DEP", "000010");
        AddDepartmentSubject("DEP", "000011");
        // Periodicals: two copies received in the range, and none.
        AddPeriodical("PER1", "0000007");
        AddPeriodical("PER2", "0000008");
        // Two copies in the range must still give a single row for 0000007. The one copy of
        // 0000008 came on 1 February, so PER2 finds nothing.
        m_library.AddCopy("C71", "0000007", {{"RECEIVED", "20260305"}});
        m_library.AddCopy("C72", "0000007", {{"RECEIVED", "20260320"}});
        m_library.AddCopy("C81", "0000008", {{"RECEIVED", "20260201"}});
        // An article by author 000003 in an issue of title 0000009 held in the range.
        m_library.AddCopy("C91", "0000009", {{"FULLPDATE", "20260310"}});
        // The article's issue date equals the FULLPDATE of copy C91. The row it yields starts with
        // the holding title 0000009 and names the article by source L and key 0000001.
        AddArticle("0000001", "Lava flows", "0000009", "20260310");
        AddArticleLink<CLAutart>("0000001", "AUTCODE", "000003");
    }
};

TEST_F(CProfileMatchingTest, EachKindOfEntryFindsWhatEnteredTheCatalogueInTheRange)
{
    struct SCase
    {
        const char* pszBorrower;
        std::vector<std::pair<const char*, const char*>> aEntries; // FILE, CODE
        std::vector<std::string> aMatches;
    };
    // A row has eight parts, so "0000009|A|000003||L|0000001||" has no SUBCODE and no levels. B07
    // uses a code that is a real author link on 0000001, so it stays empty only because X is no
    // known kind.
    const SCase aCases[] = {
        {"B01", {{"A", "000003"}}, {"0000001|A|000003|||||", "0000009|A|000003||L|0000001||"}},
        {"B02", {{"S", "000020"}}, {"0000001|S|000020|||||"}},
        {"B03", {{"R", "000030"}}, {"0000001|R|000030|||||"}},
        {"B04", {{"T", "000040"}}, {"0000001|T|000040|||||"}},
        {"B05", {{"D", "DEP001"}}, {"0000006|D|DEP001|000010||||", "0000006|D|DEP001|000011||||"}},
        {"B06", {{"P", "PER1"}, {"P", "PER2"}}, {"0000007|P|PER1|||||"}},
        {"B07", {{"X", "000001"}}, {}},
        {"B08", {{"A", "000002"}}, {"0000003|A|000002|||||", "0000004|A|000002|||||"}},
    };
    for (const SCase& c : aCases)
    {
        // All entries are on file before the single Match below, so one run has to keep eight
        // borrowers' rows apart.
        AddBorrower(c.pszBorrower);
        for (const auto& [pszFile, pszCode] : c.aEntries)
            AddEntry(c.pszBorrower, pszFile, pszCode);
    }
    Match("01/03/2026", "31/03/2026");
    auto mapMatches = Matches();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszBorrower);
        EXPECT_EQ(mapMatches[c.pszBorrower], c.aMatches);
    }

    // An open upper end takes the title after To; a From after the To nothing.
    Match("01/03/2026", "");
    // Rows of the previous run must be gone: were they kept, 0000003 and 0000004 would show twice
    // here.
    EXPECT_EQ(Matches()["B08"], (std::vector<std::string>{"0000003|A|000002|||||", "0000004|A|000002|||||",
                                                          "0000005|A|000002|||||"}));
    Match("01/04/2026", "31/03/2026");
    EXPECT_TRUE(Matches().empty());
}

TEST_F(CProfileMatchingTest, ReadingLevelsOfTheEntryMustMeetTheTitles)
{
    // Each code equals its order number, so the levels in the cases below can be read directly as
    // orders.
    for (auto [pszCode, nOrder] : {std::pair{"01", 1}, {"02", 2}, {"03", 3}, {"04", 4}, {"05", 5}})
        AddLevel(pszCode, pszCode, nOrder);
    struct SCase
    {
        const char* pszWhy;
        const char* pszEntryFrom;
        const char* pszEntryTo;
        const char* pszTitleLevel;
        const char* pszTitleLevelTo;
        bool bMatch;
    };
    // Two ranges meet when each one starts no later than the other ends. Entry 02 to ZZ is 2 to 0:
    // against 1 to 3 it fails because 1 is above 0, while against XX to 02, which is 0 to 2, both
    // comparisons hold as equal.
    const SCase aCases[] = {
        {"a blank LEVELFROM takes a title without levels", "", "", "", "", true},
        {"a blank LEVELFROM takes any title", "", "", "05", "05", true},
        {"a title with both levels blank is refused", "02", "04", "", "", false},
        {"a title with one level takes the other", "02", "04", "", "03", true},
        {"ranges touching at one order", "02", "04", "04", "05", true},
        {"ranges apart", "02", "04", "05", "05", false},
        {"an entry's LEVELTO not on file counts as order 0", "02", "ZZ", "01", "03", false},
        {"... and meets a title whose lower level is not on file", "02", "ZZ", "XX", "02", true},
    };
    int n = 0;
    for (const SCase& c : aCases)
    {
        // Counting from 10 keeps the keys at a fixed width: the first case gets title 0000110,
        // borrower L10 and author 000110. With its own author, each case can reach just its own
        // title.
        const std::string strKey = "00001" + std::to_string(10 + n);
        const std::string strBorrower = "L" + std::to_string(10 + n);
        const std::string strAuthor = "0001" + std::to_string(10 + n);
        AddTitle(strKey.c_str(), c.pszWhy, "20260310", {{"LEVEL", c.pszTitleLevel}, {"LEVELTO", c.pszTitleLevelTo}});
        AddAuthorLink(strKey.c_str(), strAuthor.c_str());
        AddBorrower(strBorrower.c_str());
        AddEntry(strBorrower.c_str(), "A", strAuthor.c_str(), c.pszEntryFrom, c.pszEntryTo);
        ++n;
    }
    Match("01/03/2026", "31/03/2026");
    auto mapMatches = Matches();
    n = 0;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(mapMatches["L" + std::to_string(10 + n)].size(), c.bMatch ? 1u : 0u);
        ++n;
    }
}

// Entries of several borrowers reach one title: each is matched against
// the title as it stands, and the next matching reads it again.
TEST_F(CProfileMatchingTest, ATitleReachedByManyEntriesIsMatchedForEachAsTheCatalogueHasItNow)
{
    for (auto [pszCode, nOrder] : {std::pair{"02", 2}, {"03", 3}, {"04", 4}})
        AddLevel(pszCode, pszCode, nOrder);
    AddBorrower("M1");
    AddEntry("M1", "A", "000001");
    AddBorrower("M2");
    AddEntry("M2", "S", "000020");
    AddBorrower("M3");
    AddEntry("M3", "A", "000001", "02", "04");
    // The edit goes through a table object of its own, not the dialog's. The dialog stays open
    // across all three runs, because Match opens one only when there is none, so anything it
    // remembered about the title would show up in the rows.
    const auto change = [](const char* pszField, const char* pszValue) {
        CResBRLK titles;
        ASSERT_TRUE(titles.Use(1, 1));
        ASSERT_TRUE(titles.Seek(titles.Key("0000001")));
        CLogFileScope log(titles, "0000001");
        titles.Replace(pszField, pszValue);
        titles.ReplaceRecord();
    };
    using Rows = std::vector<std::string>;
    Match("01/03/2026", "31/03/2026");
    auto mapMatches = Matches();
    EXPECT_EQ(mapMatches["M1"], Rows{"0000001|A|000001|||||"});
    EXPECT_EQ(mapMatches["M2"], Rows{"0000001|S|000020|||||"});
    EXPECT_EQ(mapMatches["M3"], Rows{}) << "a title without levels is refused by an entry with levels";

    // With LEVELTO still blank the title counts as 3 to 3, which lies inside M3's 2 to 4. The row
    // then ends in the entry's levels, 02 and 04, not the title's.
    change("LEVEL", "03");
    Match("01/03/2026", "31/03/2026");
    mapMatches = Matches();
    EXPECT_EQ(mapMatches["M1"], Rows{"0000001|A|000001|||||"});
    EXPECT_EQ(mapMatches["M3"], Rows{"0000001|A|000001||||02|04"});

    // One day past To, so the title must drop out for all three borrowers, however they reached
    // it.
    change("DATEADDED", "20260401");
    Match("01/03/2026", "31/03/2026");
    mapMatches = Matches();
    for (const char* pszBorrower : {"M1", "M2", "M3"})
        EXPECT_EQ(mapMatches[pszBorrower], Rows{}) << pszBorrower;
}

} // namespace
