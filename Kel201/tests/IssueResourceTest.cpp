// The issue's own catalogue record and its series: what a periodical whose
// issues are catalogued one by one makes for each received issue.
#include "IssueResourceView.h"
#include "IssueSeriesView.h"

#include "QORDB32/Date.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LNCACat.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Checks two steps of receiving an issue that is catalogued separately: copying the periodical's
// title record under a new BRLK, and finding or making the code of its series. The tests fill a
// CTestLibrary, call an opened view and then read the tables back. Links gathers the author,
// subject and NCA links of one BRLK into a single list, so that a whole set of links is compared
// at once. DuplicateIssueResource returns the new record's number and leaves its view standing on
// that record.
class CIssueResourceTest : public ::testing::Test
{
protected:
    // Every link of a title, "kind:code" in table order.
    static std::vector<std::string> Links(const char* pszBrlk)
    {
        std::vector<std::string> aLinks;
        CAutCatBRLK authors;
        EXPECT_TRUE(authors.Use(0, 1));
        for (const CText& str : CResBRLK::LinkedCodes(authors, 0, pszBrlk, "AUTCODE"))
            aLinks.push_back("A:" + str.AllTrim().str());
        CLSubCat subjects;
        EXPECT_TRUE(subjects.Use(0, 1));
        // This table is walked whole and filtered by BRLK. The comparisons are exact, so a change
        // in the walk's order fails them even when the right links are there.
        for (int bOn = subjects.GoTop(); bOn; bOn = subjects.Skip(1))
            if (subjects.GetString("BRLK") == pszBrlk)
                aLinks.push_back(subjects.GetString("SUBSER").str() + ":" + subjects.GetString("SUBCODE").str());
        CNCACatBRLK nca;
        EXPECT_TRUE(nca.Use(0, 1));
        for (const CText& str : CResBRLK::LinkedCodes(nca, 0, pszBrlk, "NCACODE"))
            aLinks.push_back("N:" + str.AllTrim().str());
        return aLinks;
    }
    // Taking an rvalue lets a caller pass a freshly made table, which lives just long enough to
    // add this one record.
    static void Link(CDBViewOuter&& table, const CFieldValues& aValues) { CTestLibrary::AddRecord(table, aValues, {}); }

    CTestLibrary m_library;
};

TEST_F(CIssueResourceTest, TitleWithoutLinksGetsOnlyTheSeriesLink)
{
    const long nSource = m_library.AddTitle("0000042", "Reading Monthly",
                                            {{"GMDCODE", "PE"}, {"PUBYEAR", "2024"}, {"HIREFAC", "1.50"},
                                             {"NOTE", "Kept a year"}, {"CLASSN", "050"}});
    CIssueResourceView view;
    ASSERT_TRUE(view.Use(1, 1));
    const long nNew = view.DuplicateIssueResource(nSource, " - June 2024", "REA001");
    ASSERT_GT(nNew, 0);
    ASSERT_NE(nNew, nSource);
    CResBRLK titles;
    ASSERT_TRUE(titles.Use(0, 1));
    // The copy is read through a second table object, so the check covers what was stored and not
    // just what the view holds.
    ASSERT_TRUE(titles.GoTo(nNew));
    const CText strBrlk = titles.GetString("BRLK");
    EXPECT_NE(strBrlk, CText("0000042"));
    EXPECT_EQ(titles.GetString("TITLE"), CText("Reading Monthly - June 2024"));
    // CLASSN is the exception among these fields: the source has 050 and the copy has nothing,
    // hence the closing bar with no value after it.
    EXPECT_EQ(titles.GetString("GMDCODE") + "|" + titles.GetString("PUBYEAR") + "|" + titles.GetString("HIREFAC") +
                  "|" + titles.GetString("NOTE") + "|" + titles.GetString("CLASSN"),
              CText("PE|2024|1.50|Kept a year|"));
    EXPECT_EQ(Links(strBrlk.c_str()), (std::vector<std::string>{"R:REA001"}));
    // The series link goes to the new title alone. The source started without links and must still
    // have none.
    EXPECT_TRUE(Links("0000042").empty());
}

TEST_F(CIssueResourceTest, EveryLinkOfTheSourceIsCopied)
{
    const long nSource = m_library.AddTitle("0000042", "Reading Monthly");
    Link(CLAutCat(), {{"BRLK", "0000042"}, {"AUTCODE", "AU1"}});
    Link(CLAutCat(), {{"BRLK", "0000042"}, {"AUTCODE", "AU2"}});
    Link(CLSubCat(), {{"BRLK", "0000042"}, {"SUBCODE", "SUB1"}, {"SUBSER", "S"}});
    Link(CLSubCat(), {{"BRLK", "0000042"}, {"SUBCODE", "OLDSER"}, {"SUBSER", "R"}});
    Link(CLSubCat(), {{"BRLK", "0000042"}, {"SUBCODE", "TOP1"}, {"SUBSER", "T"}});
    Link(CLNCACat(), {{"BRLK", "0000042"}, {"NCACODE", "NCA1"}});
    // A link of a different title, which must not turn up on the copy.
    Link(CLAutCat(), {{"BRLK", "0000099"}, {"AUTCODE", "OTHER"}});
    CIssueResourceView view;
    ASSERT_TRUE(view.Use(1, 1));
    const long nNew = view.DuplicateIssueResource(nSource, " - No. 7", "REA001");
    ASSERT_GT(nNew, 0);
    const CText strBrlk = view.GetString("BRLK");
    // The source's own series link stays with it: the issue is in the
    // periodical's series only.
    EXPECT_EQ(Links(strBrlk.c_str()),
              (std::vector<std::string>{"A:AU1", "A:AU2", "R:REA001", "S:SUB1", "T:TOP1", "N:NCA1"}));
}

TEST_F(CIssueResourceTest, SeriesCodeIsFoundOrMadeOnce)
{
    CIssueSeriesView series;
    ASSERT_TRUE(series.Use(1, 1));
    // A two-letter name gives two capitals and four digits, six characters in all.
    const CText strCode = series.GetSeriesCode("Ab");
    EXPECT_EQ(strCode, CText("AB0001"));
    // Asking again with the same name must return the stored code without using up a number; the
    // count of 2 at the end confirms it.
    EXPECT_EQ(series.GetSeriesCode("Ab"), strCode);
    // A second periodical of the same three letters gets the next number.
    EXPECT_EQ(series.GetSeriesCode("AB Weekly"), CText("AB0002"));
    CSeriesCode codes;
    ASSERT_TRUE(codes.Use(0, 1));
    ASSERT_TRUE(codes.Seek(codes.Key("AB0001")));
    // SUBNAME keeps the name as given, Ab, although the code made from it is in capitals.
    EXPECT_EQ(codes.GetString("SUBNAME") + "|" + codes.GetString("SUBTYPE") + "|" + codes.GetString("SOURCE"),
              CText("Ab|R|L"));
    int nSeries = 0;
    for (int bOn = codes.GoTop(); bOn; bOn = codes.Skip(1))
        ++nSeries;
    EXPECT_EQ(nSeries, 2);
}

} // namespace
