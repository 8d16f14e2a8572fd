// Whole-database services: typed views by file name and the rebuild.
#include "QORDB32/DBView.h"
#include "QORDB32/internal/TableTransfer.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/TamselDB.h"
#include "testing/Library.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class CTamselDBTest : public CLibraryTest
{
protected:
    // The tables the library database holds, by name.
    std::vector<std::string> StoredTables()
    {
        std::vector<std::string> aNames;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((Library().GetDataDirectory() + "/library.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* p = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name", -1, &p,
                                     nullptr),
                  SQLITE_OK);
        while (sqlite3_step(p) == SQLITE_ROW)
            aNames.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
        sqlite3_finalize(p);
        sqlite3_close(db);
        return aNames;
    }
};

TEST_F(CTamselDBTest, CreateFileGivesTheTypedView)
{
    ASSERT_TRUE(CTamselDB::Initialise());
    Library().AddBorrower("B1", {{"SURNAME", "Smith"}, {"GIVENNAME", "Ann"}});
    std::unique_ptr<CDBViewOuter> pView(CTamselDB::CreateFile("LBORROW.D", nullptr));
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->MustUse(0, 1));
    ASSERT_TRUE(pView->GoTop());
    EXPECT_EQ(pView->GetString("BORROWER_NAME"), "Smith, Ann");
    EXPECT_EQ(CTamselDB::CreateFile("NOSUCH.D", nullptr), nullptr);
    CTamselDB::RemoveFiles();
}

TEST_F(CTamselDBTest, RebuildPacksTablesInUseAndMakesNoOthers)
{
    Library().AddLoan("C1", "B1", CDate(1, 2, 2027));
    Library().AddLoan("C2", "B1", CDate(2, 2, 2027));
    {
        CLoanBarcode loans;
        ASSERT_TRUE(loans.MustUse(1, 1));
        ASSERT_TRUE(loans.Seek(loans.Key("C1")));
        loans.Delete();
    }
    const std::vector<std::string> aTablesBefore = StoredTables();
    ASSERT_TRUE(CTamselDB::Rebuild(true, nullptr, nullptr));
    EXPECT_EQ(StoredTables(), aTablesBefore);

    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    EXPECT_FALSE(loans.GoTo(1) && !loans.IsDeleted());  // record 1 is gone
    ASSERT_TRUE(loans.Seek(loans.Key("C2")));
    EXPECT_EQ(loans.RecCount(), 1);
}

// A table whose every record is deleted still holds them: the rebuild packs
// it like any other, while a table that holds nothing is only checked.
TEST_F(CTamselDBTest, RebuildPacksATableWhoseRecordsAreAllDeleted)
{
    Library().AddLoan("C1", "B1", CDate(1, 2, 2027));
    {
        CLoanBarcode loans;
        ASSERT_TRUE(loans.MustUse(1, 1));
        ASSERT_TRUE(loans.Seek(loans.Key("C1")));
        loans.Delete();
    }
    ASSERT_TRUE(CTamselDB::Rebuild(true, nullptr, nullptr)) << CTamselDB::GetLastError().str();
    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    EXPECT_FALSE(loans.GoTo(1));
    EXPECT_EQ(loans.RecCount(), 0);
}

}  // namespace

namespace {

// Runs the statements on the library file at path, on a connection of the
// test's own.
void Exec(const std::filesystem::path& path, const std::string& strSql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

// A rebuild checks every table on one connection: a table made since the
// first check is checked as it is, and a library file replaced between two
// checks (a restore) is the one checked next.
TEST_F(CTamselDBTest, ChecksInOneScopeSeeTheLibraryAsItIsNow)
{
    Library().AddLoan("C1", "B1", CDate(1, 2, 2027));
    const std::filesystem::path library = Library().GetDataDirectory() + "/library.db";
    CText strProblem;
    qordb::CTableCheckScope scope;
    ASSERT_TRUE(CDBViewOuter::CheckTable("LLOAN", strProblem)) << strProblem.str();
    EXPECT_TRUE(CDBViewOuter::CheckTable("ZZCHECK", strProblem)) << "a table the library does not hold is whole";

    // Another file takes the library's place: its ZZCHECK's index no longer
    // agrees with the table (its order changed under it).
    const std::filesystem::path copy = library.string() + ".restored";
    // Nothing of the library waits in its log, which stays for the new file.
    Exec(library, "PRAGMA wal_checkpoint(TRUNCATE); VACUUM INTO '" + copy.string() + "'");
    Exec(copy, "CREATE TABLE ZZCHECK(a); CREATE INDEX ZZCHECK_A ON ZZCHECK(a);"
               "INSERT INTO ZZCHECK VALUES(1),(2),(3),(4),(5);"
               "PRAGMA writable_schema=ON;"
               "UPDATE sqlite_schema SET sql='CREATE INDEX ZZCHECK_A ON ZZCHECK(a DESC)' WHERE name='ZZCHECK_A';");
    std::filesystem::rename(copy, library);
    EXPECT_FALSE(CDBViewOuter::CheckTable("ZZCHECK", strProblem)) << "the check read the replaced file";
    EXPECT_NE(strProblem.str().find("ZZCHECK"), std::string::npos) << strProblem.str();
    EXPECT_TRUE(CDBViewOuter::CheckTable("LLOAN", strProblem)) << strProblem.str();
}
