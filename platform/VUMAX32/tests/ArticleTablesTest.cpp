// The article index's tables: adding articles, authors and subjects with
// their next codes, the computed names the article pages read, the article's
// own delete with its links, images and notes, the image table's article
// images and file location, and the held-issue key built from an issue
// code or a date.
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBNotes.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LImage.h"
#include "VUMAX32/LKeyart.h"
#include "VUMAX32/LKeymast.h"
#include "VUMAX32/LSubart.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class CArticleTablesTest : public CLibraryTest
{
protected:
    static long AddArticle(const char* pszSource, const char* pszKey, const char* pszTitle, const CFieldValues& aMore = {})
    {
        CLArticle table;
        return CTestLibrary::AddRecord(table, {{"SOURCE", pszSource}, {"ARTKEY", pszKey}, {"ARTNAME", pszTitle}}, aMore);
    }
    // Every record of a table that is not deleted, "FIELD1|FIELD2...".
    template <class TView>
    static std::vector<std::string> Records(std::initializer_list<const char*> aFields)
    {
        TView view;
        EXPECT_TRUE(view.Use(0, 1));
        view.SetOrderTo(0);
        view.ClearKeyPrefixes();
        std::vector<std::string> aRows;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        {
            std::string strRow;
            for (const char* pszField : aFields)
                strRow += (strRow.empty() ? "" : "|") + view.GetString(pszField).str();
            aRows.push_back(strRow);
        }
        return aRows;
    }
};

TEST_F(CArticleTablesTest, AddItemNumbersArticlesOfTheLibrarysOwnIndex)
{
    // Another source's numbers are its own.
    AddArticle("X", "0000090", "Elsewhere");
    CArticleKey articles;
    ASSERT_TRUE(articles.Use(1, 1));
    EXPECT_EQ(articles.AddItem("First"), "0000001");
    EXPECT_EQ(articles.GetString("SOURCE"), "L");
    EXPECT_EQ(articles.GetString("ARTNAME"), "First");
    EXPECT_EQ(articles.AddItem("Second"), "0000002");
    EXPECT_TRUE(articles.AddItem("   ").IsEmpty()) << "a blank title adds nothing";
    EXPECT_EQ(Records<CLArticle>({"SOURCE", "ARTKEY"}),
              (std::vector<std::string>{"X|0000090", "L|0000001", "L|0000002"}));
}

TEST_F(CArticleTablesTest, DisplayLinesShowTheIssueNumberTitleAndStatement)
{
    AddArticle("L", "0000007", "Tides", {{"AUTHOR", "by A. Sea"}, {"FULLPDATE", "20260315"}});
    AddArticle("L", "0000008", "Untitled issue");
    CArticleKey articles;
    ASSERT_TRUE(articles.Use(0, 1));
    ASSERT_TRUE(articles.GoTop());
    EXPECT_EQ(articles.GetString("ISSUE_ARTNAME_DISPLAY"), "15/03/2026\tTides / by A. Sea");
    EXPECT_EQ(articles.GetString("ARTKEY_ARTNAME_DISPLAY"), "0000007\tTides / by A. Sea");
    ASSERT_TRUE(articles.Skip(1));
    EXPECT_EQ(articles.GetString("ISSUE_ARTNAME_DISPLAY"), "\tUntitled issue") << "an unheld article has no date";
}

TEST_F(CArticleTablesTest, ArticleDeleteTakesItsLinksImagesAndNotesButNotTheKeywordMaster)
{
    AddArticle("L", "0000001", "Gone");
    AddArticle("L", "0000002", "Stays");
    for (const char* pszKey : {"0000001", "0000002"})
    {
        CLAutart authors;
        CTestLibrary::AddRecord(authors, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {"AUTCODE", "000001"}}, {});
        CLSubart subjects;
        CTestLibrary::AddRecord(subjects, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {"SUBCODE", "000001"}}, {});
        CLKeyart keywords;
        CTestLibrary::AddRecord(keywords, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {"KEYWORD", "CATS"}}, {});
        CLBNotes notes;
        CTestLibrary::AddRecord(notes, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {"NOTES", "Long notes"}}, {});
        CLImage images;
        CTestLibrary::AddRecord(images, {{"TYPE", "I"}, {"BRLK", CLArticle::ImageKey("L", pszKey)}, {"DESC", pszKey}}, {});
    }
    CLImage titleImage;
    CTestLibrary::AddRecord(titleImage, {{"TYPE", "T"}, {"BRLK", "0000001L"}, {"DESC", "A title's"}}, {});
    CLKeymast master;
    CTestLibrary::AddRecord(master, {{"KEYWORD", "CATS"}, {"TYPE", "T"}}, {});

    // A refused log of one related table deletes nothing at all.
    CArticleKey articles;
    ASSERT_TRUE(articles.Use(1, 1));
    ASSERT_TRUE(articles.Seek(articles.Key("L", "0000001")));
    CDBView::FailLogOpensForTest("LSubart", 1);
    ASSERT_TRUE(articles.OpenLogFile("L0000001Gone"));
    EXPECT_FALSE(articles.Delete());
    articles.CloseLogFile();
    EXPECT_EQ(Records<CLAutart>({"ARTKEY"}).size(), 2u);
    EXPECT_EQ(Records<CLArticle>({"ARTKEY"}).size(), 2u);

    ASSERT_TRUE(articles.Seek(articles.Key("L", "0000001")));
    ASSERT_TRUE(articles.OpenLogFile("L0000001Gone"));
    EXPECT_TRUE(articles.Delete());
    articles.CloseLogFile();
    EXPECT_EQ(Records<CLArticle>({"ARTKEY"}), std::vector<std::string>{"0000002"});
    EXPECT_EQ(Records<CLAutart>({"ARTKEY"}), std::vector<std::string>{"0000002"});
    EXPECT_EQ(Records<CLSubart>({"ARTKEY"}), std::vector<std::string>{"0000002"});
    EXPECT_EQ(Records<CLKeyart>({"ARTKEY"}), std::vector<std::string>{"0000002"});
    EXPECT_EQ(Records<CLBNotes>({"ARTKEY"}), std::vector<std::string>{"0000002"});
    EXPECT_EQ(Records<CLImage>({"TYPE", "DESC"}), (std::vector<std::string>{"I|0000002", "T|A title's"}));
    EXPECT_EQ(Records<CLKeymast>({"KEYWORD", "TYPE"}), std::vector<std::string>{"CATS|T"});
}

TEST_F(CArticleTablesTest, AuthorsAnswerTheirPreferredFormAndAddItemNumbersThem)
{
    CLAuthor table;
    CTestLibrary::AddRecord(table, {{"AUTCODE", "000001"}, {"AUTNAME", "Clemens, Samuel"}, {"SEE", "000002"}}, {});
    CTestLibrary::AddRecord(table, {{"AUTCODE", "000002"}, {"AUTNAME", "Twain, Mark"}}, {});
    CTestLibrary::AddRecord(table, {{"AUTCODE", "000003"}, {"AUTNAME", "Nobody"}, {"SEE", "999999"}}, {});
    CAuthorCode authors;
    ASSERT_TRUE(authors.Use(1, 1));
    struct SCase
    {
        const char* pszCode;
        const char* pszName;
        const char* pszPreferredCode;
    };
    for (const SCase& c : {SCase{"000001", "Twain, Mark", "000002"}, SCase{"000002", "Twain, Mark", "000002"},
                           SCase{"000003", "Nobody", "000003"}}) // a see reference that leads nowhere
    {
        SCOPED_TRACE(c.pszCode);
        ASSERT_TRUE(authors.Seek(authors.Key(c.pszCode)));
        EXPECT_EQ(authors.GetString("AUTNAME_PREFERRED"), c.pszName);
        EXPECT_EQ(authors.GetString("AUTCODE_PREFERRED"), c.pszPreferredCode);
    }
    CAuthorName names;
    ASSERT_TRUE(names.Use(1, 1));
    EXPECT_EQ(names.AddItem("Austen, Jane"), "000004");
    EXPECT_EQ(names.GetString("AUTNAME"), "Austen, Jane");

    CLAutart links;
    CTestLibrary::AddRecord(links, {{"SOURCE", "L"}, {"ARTKEY", "0000001"}, {"AUTCODE", "000001"}}, {});
    CAutArtSource byArticle;
    ASSERT_TRUE(byArticle.Use(0, 1));
    ASSERT_TRUE(byArticle.GoTop());
    EXPECT_EQ(byArticle.GetString("AuthorCode->AUTNAME_PREFERRED"), "Twain, Mark");
    EXPECT_EQ(byArticle.GetString("AuthorCode->AUTNAME"), "Clemens, Samuel");
}

TEST_F(CArticleTablesTest, SubjectsAddedFromNameAndFlagAreListedByTheirName)
{
    CLSubhead table;
    CTestLibrary::AddRecord(table, {{"SUBCODE", "000005"}, {"SUBNAME", "Volcanoes"}, {"SUBTYPE", "S"}}, {});
    // A series' code does not count among the subjects.
    CTestLibrary::AddRecord(table, {{"SUBCODE", "000050"}, {"SUBNAME", "A series"}, {"SUBTYPE", "R"}}, {});
    CSubjectName subjects;
    ASSERT_TRUE(subjects.Use(1, 1));
    for (const char* pszText : {"Earthquakes|Y", "Glaciers|N"})
    {
        SCOPED_TRACE(pszText);
        EXPECT_FALSE(subjects.AddItem(pszText).IsEmpty());
    }
    EXPECT_EQ(Records<CLSubhead>({"SUBCODE", "SUBNAME", "SUBTYPE", "SOURCE"}),
              (std::vector<std::string>{"000005|Volcanoes|S|", "000050|A series|R|", "000006|Earthquakes|S|L",
                                        "000007|Glaciers|S|L"}));
    ASSERT_TRUE(subjects.GoTop());
    EXPECT_EQ(subjects.GetString("INQDISPLAY"), "Earthquakes");

    CLSubart links;
    CTestLibrary::AddRecord(links, {{"SOURCE", "L"}, {"ARTKEY", "0000001"}, {"SUBCODE", "000005"}}, {});
    CSubArtSource byArticle;
    ASSERT_TRUE(byArticle.Use(0, 1));
    ASSERT_TRUE(byArticle.GoTop());
    EXPECT_EQ(byArticle.GetString("SUBNAME"), "Volcanoes");
}

TEST_F(CArticleTablesTest, ImageViewListsArticleImagesAndKeepsLongLocationsWhole)
{
    const std::string strLong = "/srv/pictures/" + std::string(150, 'x') + ".png";
    CLImage table;
    CTestLibrary::AddRecord(table, {{"TYPE", "T"}, {"BRLK", "0000001L"}, {"DESC", "Title image"}}, {});
    long nRecNo = CTestLibrary::AddRecord(table, {{"TYPE", "I"}, {"BRLK", "0000001L"}, {"DESC", "Map"}}, {});
    CImage images;
    ASSERT_TRUE(images.Use(1, 1));
    images.SetKeyPrefix(1, "0000001L");
    ASSERT_TRUE(images.GoTop());
    EXPECT_EQ(images.RecNo(), nRecNo);
    EXPECT_FALSE(images.Skip(1)) << "the title's image is another type";
    ASSERT_TRUE(images.GoTo(nRecNo));
    images.Replace("FILE", strLong.c_str());
    images.Replace("FORMAT", "JPEG");
    images.ReplaceRecord();
    EXPECT_EQ(images.GetString("FILE").str(), strLong);
    EXPECT_EQ(images.GetString("LOC1").GetLength(), 127);
    EXPECT_EQ(images.GetString("FORMAT"), "JPEG");
}

TEST_F(CArticleTablesTest, HeldIssueKeyTakesTheIssueCodeOrADate)
{
    Library().AddTitle("0000123", "A periodical");
    for (const char* pszDate : {"20260101", "20260201"})
        Library().AddCopy((CText("P") + pszDate).c_str(), "0000123",
                          {{"SCHOOL", "1"}, {"FULLPDATE", pszDate}, {"COMMENT", pszDate}});
    CIssueToday issues;
    ASSERT_TRUE(issues.Use(0, 1));
    issues.SetKeyPrefix(0, "0000123");
    issues.SetKeyPrefix(1, "1");
    const CDate second(1, 2, 2026);
    for (const CText& strCode : {CIssueToday::IssueCode(second), CText("01/02/2026"), CText("1/2/2026")})
    {
        SCOPED_TRACE(strCode.str());
        ASSERT_TRUE(issues.Seek(issues.Key(strCode.c_str())));
        EXPECT_EQ(issues.GetString("COMMENT"), "20260201");
    }
    EXPECT_FALSE(issues.Seek(issues.Key(CIssueToday::IssueCode(CDate()).c_str()))) << "the empty date's code";
    EXPECT_FALSE(issues.Seek(issues.Key("15/02/2026")));
}

} // namespace
