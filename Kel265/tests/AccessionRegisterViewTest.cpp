// The accession register's copies with titles remembered for a run: each
// copy shows the title its link finds, whether the title was sought for it
// or remembered, or is not on file, and a new run reads them again.
#include "AccessionFixture.h"

#include "AccessionRegisterView.h"

#include "VUMAX32/LBibres.h"

#include <string>
#include <utility>

using namespace kel265test;

namespace
{

class CAccessionRegisterViewTest : public CAccessionFixture
{
protected:
    CAccessionRegisterViewTest() { EXPECT_TRUE(m_view.Use(0, 1)); }

    // Every copy's accession number and title field, in accession order.
    std::string Listing(const char* pszName, int nTrim)
    {
        std::string str;
        for (int bOn = m_view.GoTop(); bOn; bOn = m_view.Skip(1))
            str += m_view.GetString("REFNO").str() + "=" + m_view.GetString(pszName, nTrim).str() + "|";
        return str;
    }
    // The listing as the link answers it, then with the titles remembered.
    std::pair<std::string, std::string> BothWays(const char* pszName, int nTrim)
    {
        m_view.RememberTitles(false);
        std::string strLink = Listing(pszName, nTrim);
        m_view.RememberTitles(true);
        std::string strRemembered = Listing(pszName, nTrim);
        return {strLink, strRemembered};
    }
    static void Retitle(const char* pszBrlk, const char* pszTitle)
    {
        CResBRLK titles;
        ASSERT_TRUE(titles.Use(1, 1));
        ASSERT_TRUE(titles.Seek(titles.Key(pszBrlk)));
        titles.Replace("TITLE", pszTitle);
        titles.ReplaceRecord();
    }

    CAccessionRegisterView m_view;
};

} // namespace

// Copies of one title far apart in accession order, two copies whose title
// is not on file, and names the remembered titles leave to the link (another
// field of the copy, a link beyond the title, a different case).
TEST_F(CAccessionRegisterViewTest, RememberedTitlesAreTheLinksOwn)
{
    m_library.AddTitle("T2", "Birds of the coast");
    AddCopy("D1", "A0015", "", "ADL");
    m_library.AddCopy("D2", "T2", {{"REFNO", "A0025"}});
    m_library.AddCopy("D3", "NOSUCH", {{"REFNO", "A0035"}});
    m_library.AddCopy("D4", "T2", {{"REFNO", "B0005"}});
    m_library.AddCopy("D5", "NOSUCH", {{"REFNO", "A0045"}});
    const std::string strWant = "=Animals|A001=Animals|A0015=Animals|A002=Animals|A0025=Birds of the coast|A003=Animals|"
                                "A0035=|A004=Animals|A0045=|B0005=Birds of the coast|B001=Animals|";
    struct SCase
    {
        const char* pszName;
        int nTrim;
    };
    for (const SCase& c : {SCase{"ResBRLK->TITLE", 1}, SCase{"ResBRLK->TITLE", 0}, SCase{"resbrlk->title", 1},
                           SCase{"LOCATION", 1}, SCase{"ResBRLK->BRLK", 1}})
    {
        const auto [strLink, strRemembered] = BothWays(c.pszName, c.nTrim);
        EXPECT_EQ(strRemembered, strLink) << c.pszName << " trim " << c.nTrim;
        if (c.nTrim == 1 && CText(c.pszName).Upper() == "RESBRLK->TITLE")
            EXPECT_EQ(strRemembered, strWant) << c.pszName;
    }
}

// Several title fields asked in one run, each under both trims, copy by
// copy: each keeps its own answers.
TEST_F(CAccessionRegisterViewTest, TitleFieldsOfOneRunAreKeptApart)
{
    m_library.AddTitle("T2", "Birds of the coast");
    m_library.AddCopy("D2", "T2", {{"REFNO", "A0025"}});
    m_library.AddCopy("D4", "T2", {{"REFNO", "B0005"}});
    const std::pair<const char*, int> aFields[] = {
        {"ResBRLK->TITLE", 1}, {"ResBRLK->TITLE", 0}, {"ResBRLK->BRLK", 0}, {"resbrlk->title", 1}};
    auto listing = [&] {
        std::string str;
        for (int bOn = m_view.GoTop(); bOn; bOn = m_view.Skip(1))
            for (const auto& [pszName, nTrim] : aFields)
                str += m_view.GetString(pszName, nTrim).str() + "|";
        return str;
    };
    m_view.RememberTitles(false);
    const std::string strLink = listing();
    m_view.RememberTitles(true);
    EXPECT_EQ(listing(), strLink);
    EXPECT_NE(strLink.find("|Birds of the coast|Birds of the coast "), std::string::npos) << strLink;
}

// Titles are remembered for one run: the next run (or a view that no longer
// remembers) reads a title changed since.
TEST_F(CAccessionRegisterViewTest, ANewRunReadsATitleChangedSince)
{
    m_view.RememberTitles(true);
    ASSERT_TRUE(m_view.GoTop());
    EXPECT_EQ(m_view.GetString("ResBRLK->TITLE"), "Animals");
    Retitle("T1", "Animals of the plains");
    m_view.RememberTitles(true);
    ASSERT_TRUE(m_view.GoTop());
    EXPECT_EQ(m_view.GetString("ResBRLK->TITLE"), "Animals of the plains");
    Retitle("T1", "Animals at night");
    m_view.RememberTitles(false);
    ASSERT_TRUE(m_view.GoTop());
    EXPECT_EQ(m_view.GetString("ResBRLK->TITLE"), "Animals at night");
}
