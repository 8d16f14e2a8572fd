// The engine's calls on library tables by name: whether a table exists,
// which exist with a prefix, and a copy under another name - whole, with
// record numbers and numbering, inside an open transaction or on its own,
// and consistent while another process writes the source.
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/LangTables.h"
#include "QORDB32/QorException.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr const char* kEnvHome = "KEL_TABLECOPY_HOME";
constexpr const char* kEnvSignal = "KEL_TABLECOPY_SIGNAL";
constexpr unsigned kWaitMs = 60000;
// The writing child's transactions: this many records each.
constexpr int kRecordsPerWrite = 10;

class CTableCopyTest : public CLibraryTest
{
protected:
    static long AddText(CLLangXX& table, const char* pszText, const char* pszXlat)
    {
        return CTestLibrary::AddRecord(table, {{"TEXT", pszText}, {"XLAT", pszXlat}}, {});
    }

    // The records of a table as "recno:TEXT=XLAT", deleted ones marked "*".
    static std::vector<std::string> Records(const char* pszTable)
    {
        CLLangXX table(pszTable);
        EXPECT_TRUE(table.Use(0, 1)) << pszTable;
        table.SetOrderTo(0);
        std::vector<std::string> aRows;
        for (long n = 1; n < table.GetNextRecNo(); ++n)
            if (table.GoTo(n))
                aRows.push_back(std::to_string(n) + (table.IsDeleted() ? "*" : ":") + table.GetString("TEXT").str() +
                                "=" + table.GetString("XLAT").str());
        return aRows;
    }
};

TEST_F(CTableCopyTest, TablesAreFoundByNameWithoutRegardToCaseAndNeverMade)
{
    EXPECT_FALSE(CDBViewOuter::TableExists("LANGFR"));
    EXPECT_TRUE(CDBViewOuter::FindTables("LANG").empty());
    CLLangXX fr("FR");
    AddText(fr, "Find", "Chercher");
    CLLangXX de("DE");
    AddText(de, "Find", "Suchen");
    for (const char* pszName : {"LANGFR", "langfr", "LangFr.D", ".\\LZEMAR\\LANGFR.D"})
        EXPECT_TRUE(CDBViewOuter::TableExists(pszName)) << pszName;
    EXPECT_FALSE(CDBViewOuter::TableExists("LANGIT"));
    EXPECT_FALSE(CDBViewOuter::TableExists(""));
    // Asking made nothing.
    EXPECT_EQ(CDBViewOuter::FindTables("lang"), (std::vector<CText>{"LANGDE", "LANGFR"}));
    EXPECT_EQ(CDBViewOuter::FindTables("LANGF"), (std::vector<CText>{"LANGFR"}));
}

TEST_F(CTableCopyTest, CopyHoldsEveryRecordWithItsNumberAndReplacesTheDestination)
{
    CLLangXX fr("FR");
    AddText(fr, "Find", "Chercher");
    AddText(fr, "Help", "Aide");
    AddText(fr, "Exit", "Sortir");
    ASSERT_TRUE(fr.Use(1, 1));
    ASSERT_TRUE(fr.GoTo(2));
    fr.Delete();
    fr.Close();
    CLLangXX de("DE");
    AddText(de, "Old", "Alt");

    CDBViewOuter::CopyTable("LANGFR", "langde.d");

    EXPECT_EQ(Records("DE"), Records("FR"));
    EXPECT_EQ(Records("DE"), (std::vector<std::string>{"1:Find=Chercher", "2*Help=Aide", "3:Exit=Sortir"}));
    // The copy is keyed as the source, and numbering goes on after 3.
    CLLangXX copy("DE");
    ASSERT_TRUE(copy.Use(1, 1));
    EXPECT_TRUE(copy.Seek(copy.Key("Exit")));
    EXPECT_EQ(copy.RecNo(), 3);
    EXPECT_EQ(copy.GetNextRecNo(), 4);
    ASSERT_TRUE(copy.AppendBlank());
    copy.Replace("TEXT", "New");
    copy.ReplaceRecord();
    EXPECT_EQ(copy.RecNo(), 4);
}

TEST_F(CTableCopyTest, RefusedCopiesChangeNothing)
{
    CLLangXX fr("FR");
    AddText(fr, "Find", "Chercher");
    struct SCase
    {
        const char* pszFrom;
        const char* pszTo;
    } aCases[] = {
        {"LANGFR", "langfr"},    // itself, in another case
        {"LANGIT", "LANGDE"},    // no such source
        {"LANGFR", "LANG\"X"},   // a name the library cannot give
        {"LANGFR", ""},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszFrom) + " -> " + c.pszTo);
        EXPECT_THROW(CDBViewOuter::CopyTable(c.pszFrom, c.pszTo), CQorException);
    }
    EXPECT_EQ(CDBViewOuter::FindTables("LANG"), (std::vector<CText>{"LANGFR"}));
    EXPECT_EQ(Records("FR"), (std::vector<std::string>{"1:Find=Chercher"}));
}

TEST_F(CTableCopyTest, CopyJoinsTheOpenTransactionAndGoesWithItsRollback)
{
    CLLangXX fr("FR");
    AddText(fr, "Find", "Chercher");
    CLLangXX de("DE");
    AddText(de, "Old", "Alt");
    AddText(de, "Older", "Aelter");
    {
        CDBTransaction tx("copy");
        CDBViewOuter::CopyTable("LANGFR", "LANGDE");
        // Inside, the copy is what the views see.
        EXPECT_EQ(Records("DE"), (std::vector<std::string>{"1:Find=Chercher"}));
        // Left without Commit: rolled back.
    }
    EXPECT_EQ(Records("DE"), (std::vector<std::string>{"1:Old=Alt", "2:Older=Aelter"}));
    {
        CDBTransaction tx("copy");
        CDBViewOuter::CopyTable("LANGFR", "LANGIT");
    }
    EXPECT_FALSE(CDBViewOuter::TableExists("LANGIT"));
    CLLangXX again("DE");
    ASSERT_TRUE(again.Use(1, 1));
    EXPECT_TRUE(again.Seek(again.Key("Older")));
}

// The writer of CopyWhileAnotherProcessWrites: appends records to LANGFR in
// transactions of kRecordsPerWrite until its standard input closes.
TEST(CTableCopyChild, Writer)
{
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "run only as the child of another test";
    CPath::SetHome(pszHome);
    CLLangXX fr("FR");
    ASSERT_TRUE(fr.Use(1, 1));
    bool bSignalled = false;
    for (int nWrite = 0;; ++nWrite)
    {
        {
            CDBTransaction tx("write");
            for (int i = 0; i < kRecordsPerWrite; ++i)
            {
                ASSERT_TRUE(fr.AppendBlank());
                fr.Replace("TEXT", ("T" + std::to_string(nWrite) + "-" + std::to_string(i)).c_str());
                fr.ReplaceRecord();
            }
            tx.Commit();
        }
        if (!bSignalled)
        {
            CChildSignal::Raise(std::getenv(kEnvSignal));
            bSignalled = true;
        }
        // Goes on until the parent closes the pipe.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(STDIN_FILENO, &set);
        timeval tv{0, 0};
        char c;
        if (::select(STDIN_FILENO + 1, &set, nullptr, nullptr, &tv) > 0 && ::read(STDIN_FILENO, &c, 1) <= 0)
            break;
    }
    fr.Close();
    std::_Exit(0);
}

TEST_F(CTableCopyTest, CopyWhileAnotherProcessWritesHoldsWholeWritesOnly)
{
    CLLangXX fr("FR");
    AddText(fr, "First", "");
    fr.Close();
    CChildSignal writing(Library().GetHome() + "/writing.fifo");
    ASSERT_TRUE(writing.IsReady());
    CChildProcess child;
    ASSERT_TRUE(child.Start(CChildProcess::Self(), {CChildProcess::Self(), "--gtest_filter=CTableCopyChild.Writer"},
                            {{kEnvHome, Library().GetHome()}, {kEnvSignal, writing.GetPath()}}, true));
    ASSERT_TRUE(writing.Wait(kWaitMs));
    // Everything committed before the copy begins is in it.
    const long nBefore = [] {
        CLLangXX view("FR");
        EXPECT_TRUE(view.Use(0, 1));
        return view.RecCount();
    }();
    CDBViewOuter::CopyTable("LANGFR", "LANGDE");
    child.CloseStdin();
    ASSERT_TRUE(child.Wait(kWaitMs).has_value());

    const std::vector<std::string> aCopy = Records("DE");
    ASSERT_GE(static_cast<long>(aCopy.size()), nBefore);
    // No write of the child is in it in part: the first record, then whole
    // writes.
    EXPECT_EQ((aCopy.size() - 1) % kRecordsPerWrite, 0u) << aCopy.size();
    // And it is the source as it stood: its first records, numbers and all.
    const std::vector<std::string> aSource = Records("FR");
    ASSERT_GE(aSource.size(), aCopy.size());
    EXPECT_EQ(aCopy, std::vector<std::string>(aSource.begin(), aSource.begin() + static_cast<long>(aCopy.size())));
}

} // namespace
