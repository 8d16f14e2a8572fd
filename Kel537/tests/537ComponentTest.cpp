// The family code update over a fixture library: shared codes split into
// copies, unused and duplicate families removed, borrowers without a family
// given one, the "N" flags; the borrower table's own indexes untouched, the
// order table erased, and a family copy that cannot be written leaving its
// borrower where he was.
#include "537Component.h"

#include "BorrFamCode.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Progress.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/TempView.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{
void AddFamily(const char* pszCode, const CFieldValues& aMore = {})
{
    CLFamily families;
    families.MustUse(1, 1);
    CLibraryBuilder::AddRecord(families, {{"FAMCODE", pszCode}, {"V2FCUPDATE", "Y"}}, aMore);
}

void AddMember(CTestLibrary& library, const char* pszBarcode, const char* pszCode, const char* pszUpdate = "Y",
               const char* pszPrefix = "")
{
    library.AddBorrower(pszBarcode, {{"FAMCODE", pszCode}, {"V2FCUPDATE", pszUpdate}, {"OFAMPREFIX", pszPrefix}});
}

CText Borrower(const char* pszBarcode, const char* pszField)
{
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    return borrowers.Seek(borrowers.Key(pszBarcode)) ? borrowers.GetString(pszField) : CText("<none>");
}

int FamilyCount(const char* pszCode)
{
    CLFamily families;
    families.MustUse(0, 1);
    families.SetKeyPrefix(0, pszCode);
    int n = 0;
    for (int bOn = families.GoTop(); bOn; bOn = families.Skip(1))
        ++n;
    return n;
}

CText Family(const CText& strCode, const char* pszField)
{
    CLFamily families;
    families.MustUse(0, 1);
    families.SetKeyPrefix(0, strCode);
    return families.GoTop() ? families.GetString(pszField) : CText("<none>");
}

int BorrowerIndexes()
{
    CDBViewOuter borrowers;
    borrowers.SetName("LBorrow");
    borrowers.MustUse(0, 1);
    return borrowers.GetNumberOfIndices();
}

// Whether a file of the order table is left in the temporary folder.
bool OrderTableLeft()
{
    CTempView probe;
    probe.SetName(CBorrFamCode::OrderTableName());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(probe.GetPath().str(), error))
    {
        std::string strName = entry.path().filename().string();
        for (char& c : strName)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (strName.rfind(CBorrFamCode::OrderTableName(), 0) == 0)
            return true;
    }
    return false;
}

int Update()
{
    C537Component update;
    EXPECT_TRUE(update.Do(true));
    EXPECT_EQ(update.GetReason(), "");
    return update.m_bSucceeded;
}

using C537ComponentTest = CLibraryTest;

TEST_F(C537ComponentTest, BringsEveryFamilyToOneBorrower)
{
    CTestLibrary& lib = Library();
    AddFamily("F", {{"ADDR1", "1 Main Street"}, {"PHONE", "555 0101"}});
    for (const char* pszBarcode : {"0001111", "0002222", "0003333"})
        AddMember(lib, pszBarcode, "F");
    // New codes that sort after the family's own: the family pass must not
    // take them for unused families.
    AddFamily("100", {{"ADDR1", "2 Hill Road"}});
    AddMember(lib, "0005551", "100");
    AddMember(lib, "0005552", "100");
    AddFamily("UNUSED");
    AddFamily("DUP", {{"ADDR1", "first"}});
    AddFamily("DUP", {{"ADDR1", "second"}});
    AddMember(lib, "0007771", "DUP");
    AddMember(lib, "0008881", "NOFAM");
    AddFamily("NF", {{"V2FCUPDATE", "N"}, {"OFAMPREFIX", "ABC"}});
    AddMember(lib, "0009991", "NF", "N", "ABC");
    AddMember(lib, "0009992", "NF", "N", "XYZ");
    AddFamily("   ");
    const int nIndexes = BorrowerIndexes();

    CLBorrow deskView;  // a desk with the borrowers open meanwhile
    deskView.MustUse(1, 1);
    EXPECT_EQ(Update(), 1);
    deskView.Close();

    // The first member keeps F; the others have copies of its address.
    EXPECT_EQ(Borrower("0001111", "FAMCODE"), "F");
    EXPECT_EQ(Borrower("0002222", "FAMCODE"), "2220000001");
    EXPECT_EQ(Borrower("0003333", "FAMCODE"), "3330000001");
    for (const char* pszCode : {"F", "2220000001", "3330000001"})
    {
        EXPECT_EQ(Family(pszCode, "ADDR1"), "1 Main Street") << pszCode;
        EXPECT_EQ(Family(pszCode, "PHONE"), "555 0101") << pszCode;
    }
    EXPECT_EQ(Borrower("0005551", "FAMCODE"), "100");
    EXPECT_EQ(Borrower("0005552", "FAMCODE"), "5550000001");
    EXPECT_EQ(Family("5550000001", "ADDR1"), "2 Hill Road");

    EXPECT_EQ(FamilyCount("UNUSED"), 0);
    EXPECT_EQ(FamilyCount("   "), 0);
    // The second DUP record went; the borrower visited for it has its data.
    EXPECT_EQ(FamilyCount("DUP"), 1);
    EXPECT_EQ(Family(Borrower("0007771", "FAMCODE"), "ADDR1"), "second");

    // A borrower without a family record gets an empty one of his own.
    EXPECT_EQ(Borrower("0008881", "FAMCODE"), "8880000001");
    EXPECT_EQ(Family("8880000001", "ADDR1"), "");

    // A family flagged "N" counts only the members with its prefix; the
    // other gets a family of his own, and both end converted.
    EXPECT_EQ(Borrower("0009991", "FAMCODE"), "NF");
    EXPECT_EQ(Borrower("0009992", "FAMCODE"), "9990000001");
    EXPECT_EQ(Borrower("0009991", "V2FCUPDATE"), "Y");
    EXPECT_EQ(Borrower("0009992", "V2FCUPDATE"), "Y");
    EXPECT_EQ(Family("NF", "V2FCUPDATE"), "Y");

    EXPECT_EQ(BorrowerIndexes(), nIndexes);
    EXPECT_FALSE(OrderTableLeft());
}

TEST_F(C537ComponentTest, AFamilyCopyThatCannotBeWrittenLeavesTheBorrowerOnHisFamily)
{
    AddFamily("F", {{"ADDR1", "1 Main Street"}});
    AddMember(Library(), "0001111", "F");
    AddMember(Library(), "0002222", "F");
    CDBView::FailAppendsForTest("LFamily", 1);
    EXPECT_EQ(Update(), 1);
    CDBView::FailAppendsForTest("LFamily", 0);
    EXPECT_EQ(Borrower("0002222", "FAMCODE"), "F");
    EXPECT_EQ(Family("F", "ADDR1"), "1 Main Street");
    // The next run splits the family as the first would have.
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(Borrower("0002222", "FAMCODE"), "2220000001");
    EXPECT_EQ(Family("2220000001", "ADDR1"), "1 Main Street");
}

TEST_F(C537ComponentTest, AFailedRunKeepsTheBorrowerIndexesAndErasesItsOrder)
{
    AddFamily("F");
    AddMember(Library(), "0001111", "F");
    AddMember(Library(), "0002222", "F");
    const int nIndexes = BorrowerIndexes();
    CDBView::ThrowOnAppendForTest("LFamily", 0);
    C537Component update;
    EXPECT_TRUE(update.Do(true));
    CDBView::ThrowOnAppendForTest("LFamily", -1);
    EXPECT_EQ(update.m_bSucceeded, 0);
    EXPECT_NE(update.GetReason(), "");
    EXPECT_EQ(BorrowerIndexes(), nIndexes);
    EXPECT_FALSE(OrderTableLeft());
    EXPECT_EQ(Borrower("0002222", "FAMCODE"), "F");
}

TEST_F(C537ComponentTest, AStopBeforeTheRunFailsItAndTheHostSeesAMaintenanceProcess)
{
    C537Component update;
    update.Abort();
    EXPECT_TRUE(update.Do(true));
    EXPECT_EQ(update.m_bSucceeded, 0);
    EXPECT_EQ(update.GetReason(), "Operation cancelled by user request");

    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    EXPECT_STREQ(p->GetID(), "537");
    EXPECT_EQ(p->GetFlags(), 65);
    EXPECT_EQ(p->GetAliasPart("ISTAProcess", 0, 0), "Borrower Update");
    EXPECT_EQ(p->GetAliasPosition("ISTAProcess", 0), 198u);
    EXPECT_EQ(p->GetAliasPosition("ISTAProcess", 1), 0xFFFFFFFFu);
}

} // namespace
