// The title view of the circulation reports over a few titles: which titles
// its GMD and year criteria let through, when its filter stays off, and the
// two computed names of titles it reads (PUBYEAR_NUM as text,
// IS_MULTI_CALLNO).
#include "ResBRLKActivity.h"

#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class CResBRLKActivityTest : public CLibraryTest
{
protected:
    CResBRLKActivityTest()
    {
        // Titles by letter: GMD and year of publication.
        Library().AddTitle("0000001", "a", {{"GMDCODE", "BK"}, {"PUBYEAR", "1999"}});
        Library().AddTitle("0000002", "b", {{"GMDCODE", "VD"}, {"PUBYEAR", "2005"}});
        Library().AddTitle("0000003", "c", {{"GMDCODE", "BK"}});
        Library().AddTitle("0000004", "d", {{"GMDCODE", "bk"}, {"PUBYEAR", "2500"}});
        Library().AddTitle("0000005", "e", {{"PUBYEAR", "850"}});
        EXPECT_TRUE(m_view.Use(0));
    }

    // The letters (titles) the view delivers, in key order.
    std::string Delivered()
    {
        std::string str;
        for (int bOn = m_view.GoTop(); bOn; bOn = m_view.Skip(1))
            str += m_view.GetString("TITLE").str();
        return str;
    }

    CResBRLKActivity m_view;
};

struct SCase
{
    const char* pszWhy;
    const char* pszGMD;
    const char* pszFrom;
    const char* pszTo;
    int nFilter;          // the switch as stored after SetFilter(1)
    const char* pszTitles;
};

const SCase s_aCases[] = {
    {"no criteria: the filter stays off", "", "", "", 0, "abcde"},
    {"the GMD compares exactly, case included", "BK", "", "", 1, "ac"},
    {"a year range includes both ends", "", "1999", "2005", 1, "ab"},
    {"years compare as texts: 2500 lies between 210 and 300", "", "210", "300", 1, "d"},
    {"a title without a year is 0 and stays out of a range", "", "0", "1", 1, "c"},
    {"both criteria", "BK", "1990", "2010", 1, "a"},
    {"only year From: the filter stays off", "", "1999", "", 0, "abcde"},
    {"only year To: the filter stays off", "", "", "2005", 0, "abcde"},
    {"a GMD with year To alone: the years do not restrict", "VD", "", "1900", 1, "b"},
};

} // namespace

TEST_F(CResBRLKActivityTest, TheCriteriaSelectTitles)
{
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        m_view.SetFilter(0);
        m_view.SetGMD(c.pszGMD);
        m_view.SetYearRange(c.pszFrom, c.pszTo);
        m_view.SetFilter(1);
        EXPECT_EQ(m_view.GetFilter(), c.nFilter);
        EXPECT_EQ(Delivered(), c.pszTitles);
    }
}

TEST_F(CResBRLKActivityTest, ASeekFindsOnlyAPassingTitleAndAnAbortRefusesEvery)
{
    m_view.SetGMD("VD");
    m_view.SetFilter(1);
    EXPECT_FALSE(m_view.Seek(m_view.Key("0000001")));
    EXPECT_TRUE(m_view.Seek(m_view.Key("0000002")));
    bool bAbort = true;
    m_view.SetAbortPtr(&bAbort);
    EXPECT_EQ(Delivered(), "");
    // Even with the filter off.
    m_view.SetFilter(0);
    EXPECT_EQ(Delivered(), "");
    bAbort = false;
    EXPECT_EQ(Delivered(), "abcde");
    // A new view has the table's settings and none of the criteria.
    m_view.SetFilter(1);
    std::unique_ptr<CDBViewOuter> pNew(m_view.NewView());
    auto* pActivity = dynamic_cast<CResBRLKActivity*>(pNew.get());
    ASSERT_NE(pActivity, nullptr);
    EXPECT_EQ(pActivity->GetFilter(), 0);
    ASSERT_TRUE(pNew->Use(0));
    int nTitles = 0;
    for (int bOn = pNew->GoTop(); bOn; bOn = pNew->Skip(1))
        ++nTitles;
    EXPECT_EQ(nTitles, 5);
}

TEST_F(CResBRLKActivityTest, TitlesAnswerTheYearAsTextAndWhetherTheyStandUnderSeveralCallNumbers)
{
    // a: two copies at one call number; b: two call numbers differing in
    // the suffix alone; c: one copy; d: none.
    Library().AddCopy("A1", "0000001", {{"LOCATION", "FIC"}, {"DEWCLASS", "ADA"}});
    Library().AddCopy("A2", "0000001", {{"LOCATION", "FIC"}, {"DEWCLASS", "ADA"}});
    Library().AddCopy("B1", "0000002", {{"LOCATION", "NF"}, {"DEWCLASS", "500"}, {"DEWSUFFIX", "A"}});
    Library().AddCopy("B2", "0000002", {{"LOCATION", "NF"}, {"DEWCLASS", "500"}, {"DEWSUFFIX", "B"}});
    Library().AddCopy("C1", "0000003", {{"LOCATION", "NF"}, {"DEWCLASS", "500"}});
    struct SRow
    {
        const char* pszBrlk;
        const char* pszYear;
        bool bMulti;
    };
    for (const SRow& r : {SRow{"0000001", "1999", false}, SRow{"0000002", "2005", true},
                          SRow{"0000003", "0", false}, SRow{"0000004", "2500", false}})
    {
        SCOPED_TRACE(r.pszBrlk);
        ASSERT_TRUE(m_view.Seek(m_view.Key(r.pszBrlk)));
        EXPECT_EQ(m_view.GetString("PUBYEAR_NUM", 1), CText(r.pszYear));
        EXPECT_EQ(m_view.GetBool("IS_MULTI_CALLNO"), r.bMulti);
        EXPECT_EQ(m_view.GetString("IS_MULTI_CALLNO", 1), CText(r.bMulti ? "T" : "F"));
    }
}
