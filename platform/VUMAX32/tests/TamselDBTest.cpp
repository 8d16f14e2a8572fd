// Whole-database services: typed views by file name and the rebuild.
#include "QORDB32/DBView.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/TamselDB.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class CTamselDBTest : public CLibraryTest
{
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
    const auto nFilesBefore = std::distance(std::filesystem::directory_iterator(Library().GetDataDirectory()),
                                            std::filesystem::directory_iterator());
    ASSERT_TRUE(CTamselDB::Rebuild(true, nullptr, nullptr));
    const auto nFilesAfter = std::distance(std::filesystem::directory_iterator(Library().GetDataDirectory()),
                                           std::filesystem::directory_iterator());
    EXPECT_EQ(nFilesAfter, nFilesBefore);

    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    EXPECT_FALSE(loans.GoTo(1) && !loans.IsDeleted());  // record 1 is gone
    ASSERT_TRUE(loans.Seek(loans.Key("C2")));
    EXPECT_EQ(loans.RecCount(), 1);
}

}  // namespace
