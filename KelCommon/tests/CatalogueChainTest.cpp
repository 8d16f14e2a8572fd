// The catalogues' selection chain against the engine: which copies and
// titles pass for each restriction, the seeks that chain link, title and
// copy views, and the linked fields of a temporary title table.
#include "CatalogueChain.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LSubCat.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>

namespace
{

class CCatalogueChainTest : public CLibraryTest
{
protected:
    // The barcodes (or BRLKs) of the records a view lets through, in order,
    // without their common first letter.
    static std::string Passing(CDBViewOuter& view, const char* pszField)
    {
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += view.GetString(pszField).str().substr(1);
        return str;
    }

    long AddCopy(const char* pszBarcode, const char* pszBrlk, bool bLocal, const char* pszLocation,
                 const char* pszClass, const char* pszLoan = "A")
    {
        return Library().AddCopy(pszBarcode, pszBrlk,
                                 {{"ISLOCAL", bLocal ? "T" : "F"},
                                  {"LOCATION", pszLocation},
                                  {"DEWCLASS", pszClass},
                                  {"LOANSTATUS", pszLoan}});
    }
};

// ---- The copy rule -------------------------------------------------------------

struct SCopyCase
{
    const char* pszWhy;
    std::function<void(CCopyFilterView&, CCodeList&, CCodeList&)> fnSet;
    const char* pszPassing;
};

} // namespace

TEST_F(CCatalogueChainTest, CopyRule)
{
    // Copies of one title: a A 500; b A 500 held elsewhere (loan category R);
    // c ABC 500.1; d ABC 599.9; e ABC 600; f no location, R; g AB 0, R.
    AddCopy("Ca", "T1", true, "A", "500");
    AddCopy("Cb", "T1", false, "A", "500", "R");
    AddCopy("Cc", "T1", true, "ABC", "500.1");
    AddCopy("Cd", "T1", true, "ABC", "599.9");
    AddCopy("Ce", "T1", true, "ABC", "600");
    AddCopy("Cf", "T1", true, "", "100", "R");
    AddCopy("Cg", "T1", true, "AB", "0", "R");
    const SCopyCase aCases[] = {
        {"with nothing set the filter stays off, held elsewhere or not", [](auto&, auto&, auto&) {}, "abcdefg"},
        {"local only", [](auto& v, auto&, auto&) { v.SetLocalOnly(1); }, "acdefg"},
        {"a copy held elsewhere fails an active filter with all sites and a loan category",
         [](auto& v, auto& loans, auto&) {
             loans = {"R"};
             v.SetLocalOnly(0);
         },
         "fg"},
        {"location A to A admits every location beginning with A",
         [](auto& v, auto&, auto&) { v.SetCallNumberRange("A", "", "", "A", "", ""); }, "acdeg"},
        {"a lower end ABC 500 admits ABC 500.1 (a blank sorts first)",
         [](auto& v, auto&, auto&) { v.SetCallNumberRange("ABC", "500", "", "", "", ""); }, "cde"},
        {"an upper end ABC 599 works as a prefix",
         [](auto& v, auto&, auto&) { v.SetCallNumberRange("", "", "", "ABC", "599", ""); }, "acdfg"},
        {"loan categories", [](auto&, auto& loans, auto&) { loans = {"R"}; }, "fg"},
        {"locations", [](auto&, auto&, auto& locations) { locations = {"ABC"}; }, "cde"},
        {"the blank location", [](auto&, auto&, auto& locations) { locations = {"   ", "AB "}; }, "fg"},
    };
    CCodeList loans;
    CCodeList locations;
    CCopyFilterView view;
    ASSERT_TRUE(view.Use(0, 1));
    for (const SCopyCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        loans.clear();
        locations.clear();
        view.SetActive(0);
        view.SetCallNumberRange("", "", "", "", "", "");
        view.SetLocalOnly(0);
        view.SetLoanCategories(&loans);
        view.SetLocations(&locations);
        c.fnSet(view, loans, locations);
        view.SetActive(1);
        EXPECT_EQ(Passing(view, "BARCODE"), c.pszPassing);
        EXPECT_EQ(view.IsActive(), std::string(c.pszPassing) != "abcdefg");
    }
    // Off again: everything passes.
    view.SetActive(0);
    EXPECT_EQ(Passing(view, "BARCODE"), "abcdefg");
}

// ---- The title rule ---------------------------------------------------------------

namespace
{

class CTitleRuleTest : public CCatalogueChainTest
{
protected:
    CTitleRuleTest()
    {
        // 1: B, catalogued 1 March, 1999, two copies, the owner of part 5;
        // its first copy is held elsewhere at X, the second here at Y.
        // 2: V, 1 May, no year. 3: B, no date, 2005. 4: no copy. 5: a part
        // of 1, K, 2010, no copies counted. 6: its copies are filed under
        // its owner 1.
        AddTitle("T1", "B", "20240301", "1999", 2);
        AddTitle("T2", "V", "20240501", "", 1);
        AddTitle("T3", "B", "", "2005", 1);
        AddTitle("T4", "B", "20240301", "1999", 0);
        AddTitle("T5", "K", "20240301", "2010", 0);
        AddTitle("T6", "B", "20240301", "1999", 0, "T1");
        AddCopy("C1a", "T1", false, "X", "1");
        AddCopy("C1b", "T1", true, "Y", "2");
        AddCopy("C2", "T2", false, "Z", "3");
        AddCopy("C3", "T3", true, "Z", "4");
        AddCopy("C5", "T5", true, "Z", "5");
        CLMultipl parts;
        CTestLibrary::AddRecord(parts, {{"OWNER", "T1"}, {"OWNED", "T5"}}, {});
    }

    void AddTitle(const char* pszBrlk, const char* pszGMD, const char* pszAdded, const char* pszYear, int nCopies,
                  const char* pszOwner = nullptr)
    {
        Library().AddTitle(pszBrlk, pszBrlk,
                           {{"GMDCODE", pszGMD},
                            {"DATEADDED", pszAdded},
                            {"PUBYEAR", pszYear},
                            {"COPY_COUNT", CText().FromInt(nCopies)},
                            {"OWNER_BRLK", pszOwner ? pszOwner : pszBrlk}});
    }
};

struct STitleCase
{
    const char* pszWhy;
    std::function<void(CTitleFilterView&, CCopyFilterView&, CCodeList&)> fnSet;
    const char* pszPassing;
};

} // namespace

TEST_F(CTitleRuleTest, TitleRule)
{
    const STitleCase aCases[] = {
        {"a title without a passing copy under its owner fails; a part filed under its owner passes",
         [](auto&, auto&, auto&) {}, "12356"},
        {"catalogued up to a date, with an empty from; an undated title fails",
         [](auto& t, auto&, auto&) { t.SetDateRange(1, CDate(), CDate(1, 4, 2024)); }, "156"},
        {"catalogued between two dates",
         [](auto& t, auto&, auto&) { t.SetDateRange(1, CDate(1, 4, 2024), CDate(1, 5, 2024)); }, "2"},
        {"years with an empty lower end; an empty year fails a set range",
         [](auto& t, auto&, auto&) { t.SetYearRange(1, "", "2000"); }, "16"},
        {"years 2000 to 2010", [](auto& t, auto&, auto&) { t.SetYearRange(1, "2000", "2010"); }, "35"},
        {"GMD codes", [](auto& t, auto&, auto& gmds) { gmds = {"B "}; }, "136"},
        {"no passing copy fails whatever else is set: local copies only",
         [](auto&, auto& c, auto&) {
             c.SetLocalOnly(1);
             c.SetActive(1);
         },
         "1356"},
        {"main items only", [](auto& t, auto&, auto&) { t.m_nInclude = 1; }, "1"},
        {"part items only", [](auto& t, auto&, auto&) { t.m_nInclude = 2; }, "5"},
        {"non-part items only", [](auto& t, auto&, auto&) { t.m_nInclude = 3; }, "1236"},
        {"with at least one copy: a passing copy is not enough when COPY_COUNT is 0",
         [](auto& t, auto&, auto&) { t.m_nInclude = 4; }, "123"},
        {"no selection", [](auto& t, auto&, auto&) { t.m_nInclude = -1; }, "12356"},
    };
    CCodeList gmds;
    CCopyFilterView copies;
    CTitleFilterView titles;
    ASSERT_TRUE(copies.Use(0, 1));
    ASSERT_TRUE(titles.Use(0, 1));
    titles.SetCopyView(&copies);
    for (const STitleCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        gmds.clear();
        copies.SetActive(0);
        copies.SetLocalOnly(0);
        titles.SetActive(0);
        titles.SetDateRange(0, CDate(), CDate());
        titles.SetYearRange(0, "", "");
        titles.SetGMDCodes(&gmds);
        titles.m_nInclude = 0;
        c.fnSet(titles, copies, gmds);
        titles.SetActive(1);
        EXPECT_EQ(Passing(titles, "BRLK"), c.pszPassing);
    }
    titles.SetActive(0);
    EXPECT_EQ(Passing(titles, "BRLK"), "123456");
}

TEST_F(CTitleRuleTest, WithoutTheMultiplePartRelationTheSelectionPassesTheTitle)
{
    Library().BreakTable("LMultipl");
    // A thread that has not read the relation's layout yet cannot open it.
    std::map<int, std::string> mapPassing;
    std::thread([&] {
        CCopyFilterView copies;
        CTitleFilterView titles;
        if (!copies.Use(0, 1) || !titles.Use(0, 1))
            return;
        titles.SetCopyView(&copies);
        for (int nInclude : {1, 2, 3})
        {
            titles.m_nInclude = nInclude;
            titles.SetActive(1);
            mapPassing[nInclude] = Passing(titles, "BRLK");
        }
    }).join();
    const std::map<int, std::string> mapWant = {{1, "12356"}, {2, "12356"}, {3, "12356"}};
    EXPECT_EQ(mapPassing, mapWant);
}

TEST_F(CTitleRuleTest, CopyFieldsOfATitleAreThoseOfTheCopyThatMadeItPass)
{
    CCopyFilterView copies;
    CTitleFilterView titles;
    ASSERT_TRUE(copies.Use(0, 1));
    ASSERT_TRUE(titles.Use(0, 1));
    titles.SetCopyView(&copies);
    copies.SetLocalOnly(1);
    copies.SetActive(1);
    titles.SetActive(1);
    ASSERT_TRUE(titles.Seek(titles.Key("T1")));
    EXPECT_EQ(titles.GetString("CopyBRLK->LOCATION"), CText("Y"));
    EXPECT_EQ(titles.GetString("copybrlk->BARCODE"), CText("C1b"));
    // The title's own links still answer.
    EXPECT_EQ(titles.GetString("LGMD->DESC"), CText());
    // Without a copy view the name is the engine's link: the title's first copy.
    CTitleFilterView plain;
    ASSERT_TRUE(plain.Use(0, 1));
    ASSERT_TRUE(plain.Seek(plain.Key("T1")));
    EXPECT_EQ(plain.GetString("CopyBRLK->LOCATION"), CText("X"));
}

// ---- The chain ----------------------------------------------------------------------

TEST_F(CTitleRuleTest, ASeekThroughLinkTitleAndCopyFindsOnlyALinkWhoseTitleHasAPassingCopy)
{
    CLSubCat links;
    for (auto [pszCode, pszBrlk] : {std::pair{"S1", "T4"}, {"S1", "T2"}, {"S1", "T3"}, {"S1", "T1"}, {"S2", "T4"},
                                    {"S3", "T2"}})
        CTestLibrary::AddRecord(links, {{"SUBSER", "S"}, {"SUBCODE", pszCode}, {"BRLK", pszBrlk}}, {});
    CCodeList gmds = {"B "};
    CCodeList loans;
    CCodeList locations;
    CCopyFilterView copies;
    CTitleFilterView titles;
    CLinkFilterView<CSubCatCode> linkView;
    ASSERT_TRUE(copies.Use(0, 1));
    ASSERT_TRUE(titles.Use(0, 1));
    ASSERT_TRUE(linkView.Use(0, 1));
    // Titles of GMD B with a copy held here: 1 (by its second copy) and 3.
    copies.SetLoanCategories(&loans);
    copies.SetLocations(&locations);
    copies.SetLocalOnly(1);
    copies.SetActive(1);
    titles.SetGMDCodes(&gmds);
    titles.SetCopyView(&copies);
    titles.SetActive(1);
    linkView.SetLinkView(&titles);
    linkView.SetActive(1);

    // S1's links in key order: T1, T2, T3, T4; T1 is the first to pass.
    ASSERT_TRUE(linkView.Seek(linkView.Key("S1")));
    EXPECT_EQ(linkView.GetString("BRLK"), CText("T1"));
    EXPECT_EQ(titles.GetString("BRLK"), CText("T1"));
    EXPECT_EQ(copies.GetString("BARCODE"), CText("C1b"));
    // The walk goes on through the passing links alone.
    ASSERT_TRUE(linkView.Skip(1));
    EXPECT_EQ(linkView.GetString("BRLK"), CText("T3"));
    EXPECT_EQ(titles.GetString("BRLK"), CText("T3"));
    EXPECT_EQ(copies.GetString("BARCODE"), CText("C3"));
    EXPECT_TRUE(linkView.Skip(1) == 0 || linkView.GetString("SUBCODE") != CText("S1"));
    // No title of S2 or S3 passes.
    EXPECT_FALSE(linkView.Seek(linkView.Key("S2")));
    EXPECT_FALSE(linkView.Seek(linkView.Key("S3")));
    // Switched off, the link view seeks nothing and every link passes.
    linkView.SetActive(0);
    ASSERT_TRUE(linkView.Seek(linkView.Key("S3")));
    EXPECT_EQ(linkView.GetString("BRLK"), CText("T2"));
}

// ---- A run's title list held in memory ---------------------------------------------

namespace
{

class CRunTitlesTable : public CCatalogueTitlesTable
{
public:
    CRunTitlesTable()
    {
        SetName("LTEMPRUN.D");
        SetLogFile(0);
    }
    int Create() override
    {
        return CreateWithIndexes({CDBField("TITLE", 'C', 40), CDBField("BRLK", 'C', 7), CDBField("SUBCODE", 'C', 6)},
                                 {{"COMPACT(TITLE)", 35}});
    }
    CDBViewOuter* NewView() override { return CopyViewSettings(*this, new CRunTitlesTable); }
};

// Each record of a walk as a layout reads it (at full width and trimmed),
// and whether the view stands on a record there; then whether it stands on
// none past the end.
std::string Walk(CDBViewOuter& table)
{
    std::string str;
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        str += "[" + table.GetString("BRLK", 0).str() + "|" + table.GetString("TITLE", 0).str() + "|" +
               table.GetString("TITLE", 1).str() + "|" + table.GetString("SUBCODE", 0).str() + "|" +
               table.GetString("SUBCODE", 1).str() + (table.RecNo() != -1 ? "]" : " off a record]") + "\n";
    return str + (table.RecNo() == -1 ? "end" : "end on a record");
}

} // namespace

TEST_F(CCatalogueChainTest, ATitleListHeldInMemoryWalksAsTheTableWouldHoldIt)
{
    const std::vector<CCatalogueTitlesTable::SRunLine> vecLines = {
        {"T1", "Cat care", "S1"},
        {"T2", "Catcare", "S1"},  // the same key as the first: in the order given
        {"T3", "Birds of prey", "S12345"},
        {"T4", std::string(39, 'x') + "\xC3\xA9" + "z", "S1"},  // cut before a character the width would split
        {"T5", "  Art", ""},                                     // blanks before the title
        {"T7", std::string(36, 'a') + "b", "S1"},                // differs only past the key: as T6
        {"T6", std::string(45, 'a'), "S1"},                      // longer than the field
        {"T8", "cat Care", "S1"},                                // case counts
        {"", "", "S9"},                                          // a code alone
    };
    CRunTitlesTable table;
    ASSERT_TRUE(table.Create());
    for (const CCatalogueTitlesTable::SRunLine& line : vecLines)
    {
        ASSERT_TRUE(table.AppendBlank());
        table.Replace("BRLK", line.strBrlk);
        table.Replace("SUBCODE", line.strCode);
        table.Replace("TITLE", line.strTitle);
        table.ReplaceRecord();
    }
    table.SetOrderTo(1);
    const std::string strWant = Walk(table);
    ASSERT_NE(strWant.find("Catcare"), std::string::npos);

    table.Zap();
    ASSERT_TRUE(table.SetRunLines("SUBCODE", vecLines));
    EXPECT_TRUE(table.HasRunLines());
    EXPECT_EQ(Walk(table), strWant);
    // Walked again, and with no lines at all.
    EXPECT_EQ(Walk(table), strWant);
    ASSERT_TRUE(table.SetRunLines("SUBCODE", {}));
    EXPECT_EQ(Walk(table), "end");
    table.EndRunLines();
    EXPECT_FALSE(table.HasRunLines());
    EXPECT_EQ(table.RecCount(), 0);
    EXPECT_EQ(Walk(table), "end");
}
