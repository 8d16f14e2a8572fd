// Whole-database services: typed views by file name and the rebuild.
#include "QORDB32/DBView.h"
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

}  // namespace
