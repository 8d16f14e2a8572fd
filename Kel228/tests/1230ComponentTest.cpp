// The periodical reader (1230) against the SQLite ODBC driver: the load
// table's fields, its rows and fixed texts; an empty source; the refusal of
// a second import; a run that fails, cannot add a row, or is killed
// half-way leaves no table the periodical import would load.
#include "1230Component.h"
#include "ReaderTestSupport.h"

#include "PeriodicalLoadTable.h"
#include "QORDB32/DBView.h"
#include "win/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace readertest;

// The table's fields as the periodical import relies on them.
constexpr const char* kFields =
    "ITEMCODE C10.0;TITLE C198.0;SUBNO N4.0;SUBSCOST N19.2;COSTISSUE N19.2;FORMULA C60.0;BRLK C7.0;PERCODE C6.0;"
    "PREVTITLE C198.0;CHANGED D8.0;RENEWAL D8.0;FREQUENCY C1.0;FIRSTISSUE D8.0;NEXTISSUE D8.0;LEADTIME N3.0;"
    "SUBCOPIES N4.0;COMMENT C40.0;NEWISSUE C1.0;ISSN C9.0;TIMEUNIT C1.0;UNITS N2.0;INCVOLUME D8.0;ORDER C1.0;"
    "TRACK C1.0;PUBCODE C6.0;ORDERBY C30.0;NEXTVOL N9.0;NEXTFOLIO N9.0;FOVOLCHG D8.0;NXTISSNUM N9.0;UNIT1 C2.0;"
    "UNIT2 C2.0;UNIT3 C2.0;UNIT4 C2.0;UNIT5 C2.0;ISSUES C1.0;SUPNAME C30.0;ADDR1 C30.0;ADDR2 C30.0;ADDR3 C30.0;"
    "ADDR4 C30.0;POSTCODE C10.0;PHONE C14.0;CONTACT C30.0;LEAD N3.0;FAX C14.0;COMPANYNUM C12.0;ACCOUNT C12.0;"
    "PHONE2 C12.0;EMAIL C80.0;";
// The fixed texts in code page 936.
constexpr const char* kFormula936 = "\x3C\x59\x52\x34\x3E\xC4\xEA\xB5\xDA\x3C\x49\x53\x53\x3E\xBF\xAF";
constexpr const char* kSupplier936 = "\xD3\xCA\xBE\xD6";

// Adds to the shared import fixture a way to open the finished table, so that the tests check
// stored fields and rows and not just the run's result.
class C1230ComponentTest : public CForeignImportTest
{
protected:
    // Opens the one pending load table, read only.
    static bool OpenTable(CDBViewOuter& table)
    {
        // Compares the whole directory listing, so a work file left beside the table fails the
        // test as surely as a missing table.
        if (LoadFiles() != std::vector<std::string>({"ML000001.PLD"}))
            return false;
        table.SetName("ML000001.PLD");
        table.SetPath(CMarcLoadHeader::GetMarcLoadDirectory(), 1);
        return table.Use(0, 0) != 0;
    }
};

TEST_F(C1230ComponentTest, WritesOneRowPerPeriodicalWithTheFixedTexts)
{
    // Only kind '1' is put on file. Of the three papers below, the third has kind '9' and must not
    // reach the table, while the second, nearly all NULL, must.
    Foreign().Exec("INSERT INTO t_qk_type VALUES ('1', 'Journal')");
    Foreign().Exec("INSERT INTO t_qkyd_papers(qk_091a, qk_200a, qk_kind, qk_110a2, qk_costyear, qk_cost, qk_011a) "
                   "VALUES ('Q1', '读者', '1', '12', 120.50, 8.25, '1000-1234'), "
                   "(NULL, NULL, '1', '', 0.00, 0.00, NULL), "
                   "('Q3', 'Not of a known kind', '9', '4', 1, 1, NULL)");
    const SResult result = Run(new C1230Component(1));
    EXPECT_EQ(1, result.nSucceeded);
    EXPECT_EQ("", result.strReason);
    CDBViewOuter table;
    ASSERT_TRUE(OpenTable(table));
    // Builds one string of name, type, length and decimals in field order, such as "ITEMCODE
    // C10.0;", so a field that is moved, renamed or resized shows up in a single comparison.
    std::string strFields;
    for (int n = 0; n < table.GetFieldCount(); ++n)
    {
        const CText strName = table.GetFieldName(n);
        strFields += strName.str() + " " + table.GetFieldType(strName) + std::to_string(table.GetFieldLength(strName)) +
                     "." + std::to_string(table.GetFieldDecimals(strName)) + ";";
    }
    EXPECT_EQ(kFields, strFields);
    // Three papers went in and two come out: the one of unknown kind is left out without failing
    // the run or giving a reason.
    ASSERT_EQ(2, table.RecCount());
    table.GoTop();
    EXPECT_EQ("Q1", table.GetString("ITEMCODE"));
    EXPECT_EQ("读者", table.GetString("TITLE"));
    EXPECT_EQ(12, table.GetLong("SUBNO"));
    EXPECT_DOUBLE_EQ(120.50, table.GetDouble("SUBSCOST"));
    EXPECT_DOUBLE_EQ(8.25, table.GetDouble("COSTISSUE"));
    EXPECT_EQ("1000-1234", table.GetString("ISSN"));
    table.Skip();
    // An otherwise empty row: the blank record's values, and the fixed
    // texts all the same.
    EXPECT_EQ("", table.GetString("ITEMCODE"));
    EXPECT_EQ(0, table.GetLong("SUBNO"));
    EXPECT_EQ(0.0, table.GetDouble("SUBSCOST"));
    EXPECT_EQ(0.0, table.GetDouble("COSTISSUE"));
    for (table.GoTop(); !table.IsEof(); table.Skip())
    {
        // GetString gives UTF-8 here, so the text is converted to code page 936 before it is
        // compared with the expected bytes.
        EXPECT_EQ(kFormula936, CCodePage::FromUtf8(936, table.GetString("FORMULA").str()));
        EXPECT_EQ(kSupplier936, CCodePage::FromUtf8(936, table.GetString("SUPNAME").str()));
        EXPECT_EQ("", table.GetString("BRLK"));
    }
}

// No papers is a success, not a failure: the table is still made, with all 50 fields of kFields.
TEST_F(C1230ComponentTest, AnEmptySourceGivesTheTableWithNoRecord)
{
    EXPECT_EQ(1, Run(new C1230Component(1)).nSucceeded);
    CDBViewOuter table;
    ASSERT_TRUE(OpenTable(table));
    EXPECT_EQ(50, table.GetFieldCount());
    EXPECT_EQ(0, table.RecCount());
}

TEST_F(C1230ComponentTest, ASecondImportBeforeAShutdownIsRefused)
{
    // The first run's own table is the pending file that makes the second run refuse.
    EXPECT_EQ(1, Run(new C1230Component(1)).nSucceeded);
    const SResult result = Run(new C1230Component(1));
    EXPECT_EQ(0, result.nSucceeded);
    EXPECT_EQ("Periodical Load failed: There is already data present.  Please run a shutdown and try again.",
              result.strReason);
    EXPECT_EQ(0u, m_user.MessageBoxCount());
    // The refused run neither replaced the first table nor added a second one.
    EXPECT_EQ(std::vector<std::string>({"ML000001.PLD"}), LoadFiles());
}

TEST_F(C1230ComponentTest, ARunThatFailsHalfWayLeavesNoTableToLoad)
{
    // Twenty papers, so that a failure at row 5 or at an append lands in the middle of the run.
    Foreign().Populate({.nPapers = 20});
    CDBView::ThrowOnAppendForTest("ML000001", -1);
    // The cases run in this order on the same foreign database, and what one breaks stays broken
    // until something undoes it.
    const struct
    {
        const char* pszName;
        std::function<void()> fnBreak;
        const char* pszReason;
    } aCases[] = {
        {"a row that cannot be read", [&] { Foreign().FailReadingFrom("t_qkyd_papers", 5); },
         "Row 5 of t_qkyd_papers could not be read"},
        {"a row that cannot be added",
         [&] {
             // Undoes the first case: the view that fails at row 5 is dropped and the real rows
             // get their name back. Otherwise the run would stop on reading and never show the
             // append failure.
             Foreign().Exec("DROP VIEW t_qkyd_papers; ALTER TABLE t_qkyd_papers_rows RENAME TO t_qkyd_papers");
             CDBView::FailAppendsForTest("ML000001", 1);
         },
         "A periodical could not be added to the load table: Q000001"},
        {"a row whose write fails", [&] { CDBView::ThrowOnAppendForTest("ML000001", 6); }, ""},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        c.fnBreak();
        const SResult result = Run(new C1230Component(1));
        EXPECT_EQ(0, result.nSucceeded);
        // An empty pszReason is found in any text, so the third case checks only that the run
        // failed and left no files.
        EXPECT_NE(std::string::npos, result.strReason.find(c.pszReason)) << result.strReason;
        // Also what lets the next case start: a table left here would have it refused before it
        // reached its own failure.
        EXPECT_EQ(std::vector<std::string>(), LoadFiles());
    }
    // The hooks are static and outlive each run, so both are switched off before the last run,
    // which shows that the earlier failures do not block a good import.
    CDBView::FailAppendsForTest("ML000001", 0);
    CDBView::ThrowOnAppendForTest("ML000001", -1);
    EXPECT_EQ(1, Run(new C1230Component(1)).nSucceeded);
    EXPECT_EQ(std::vector<std::string>({"ML000001.PLD"}), LoadFiles());
}

// Does its work only when the kill test below starts it in a child process; in an ordinary run it
// is skipped.
TEST_F(C1230ComponentTest, ChildFrozenHalfWay)
{
    if (!RunAsFrozenChild([] { return new C1230Component(1); }))
        GTEST_SKIP() << "the child half of a kill test";
}

TEST_F(C1230ComponentTest, AReaderKilledHalfWayLeavesNoTableToLoad)
{
    Foreign().Populate({.nPapers = 1500});
    CChildProcess child;
    // The name must match the suite and test above exactly, and the child is given this test's
    // home directory so that its files can be examined here.
    ASSERT_TRUE(StartFrozenChild(child, "C1230ComponentTest.ChildFrozenHalfWay", Library().GetHome()));
    // A killed process runs no destructors or handlers, so unlike the failures tested above,
    // nothing can tidy up after the reader.
    child.Kill();
    // Other leftovers are allowed; what must not exist is a file with the load table's extension.
    for (const std::string& strName : LoadFiles())
        EXPECT_EQ(std::string::npos, strName.find(".PLD")) << strName;
    // The next run clears what the killed one left and writes its table.
    EXPECT_EQ(1, Run(new C1230Component(1)).nSucceeded);
    EXPECT_EQ(std::vector<std::string>({"ML000001.PLD"}), LoadFiles());
    CDBViewOuter table;
    table.SetName("ML000001.PLD");
    table.SetPath(CMarcLoadHeader::GetMarcLoadDirectory(), 1);
    ASSERT_TRUE(table.Use(0, 0));
    // All 1,500 papers and no more: the killed run's rows were neither kept nor counted twice.
    EXPECT_EQ(1500, table.RecCount());
}

}  // namespace
