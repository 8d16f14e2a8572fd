// The card views over the fixture borrowers: which borrowers the card
// filter lets through for each selection, the card fields, and the
// roll-class list table's keys, order and borrower relation.
#include "CardFixture.h"

#include "BorrowerCardView.h"
#include "RollBorrowerTemp.h"

#include "QORDB32/Date.h"

using namespace kel287test;

namespace
{

class CBorrowerCardViewTest : public CCardFixture
{
};

struct SFilterCase
{
    const char* pszWhy;
    int aTypes[4];          // student, staff, external, institution
    int nRange;             // range type
    const char* pszFrom;
    const char* pszTo;
    bool bMale;
    bool bFemale;
    const char* pszWant;    // letters in name order
};

// Name order: a ADAMS, b BROWN, c CLARK, d DAVIS, e EVANS, f FORD, g GRAY, h HILL.
const SFilterCase s_aFilterCases[] = {
    {"students only", {1, 0, 0, 0}, 0, "", "", true, true, "abc"},
    {"staff and externals", {0, 1, 1, 0}, 0, "", "", true, true, "de"},
    {"any restriction leaves out an empty or unknown type", {1, 1, 1, 1}, 0, "", "", false, true, "acd"},
    {"gender male", {1, 1, 1, 1}, 0, "", "", true, false, "be"},
    {"barcodes compare whole texts", {1, 1, 1, 1}, 1, "B002", "B004", true, true, "bcd"},
    {"roll classes compare their beginning: 5A and 10 lie in 1 to 5", {1, 1, 1, 1}, 2, "1", "5", true, true, "ab"},
    {"roll class bound in small letters", {1, 1, 1, 1}, 2, "5a", "5a", true, true, "a"},
    {"years of digits are right-aligned: 9 and 10 lie in 9 to 10", {1, 1, 1, 1}, 3, "9", "10", true, true, "bc"},
    {"a range of no type keeps the type test", {0, 0, 0, 1}, 3, "9", "10", true, true, ""},
};

} // namespace

TEST_F(CBorrowerCardViewTest, TheCardFilterSelectsByTypeRangeAndGender)
{
    CBorrowerCardView view;
    ASSERT_TRUE(view.Use(0, 1));
    // Nothing restricts: the filter stays off and everyone is listed.
    view.SetFilterActive(1);
    EXPECT_EQ(view.GetFilterActive(), 0);
    EXPECT_EQ(Delivered(view), "abcdefgh");
    for (const SFilterCase& c : s_aFilterCases)
    {
        SCOPED_TRACE(c.pszWhy);
        view.SetBorrowerTypes(c.aTypes[0], c.aTypes[1], c.aTypes[2], c.aTypes[3]);
        view.SetRange(c.nRange, c.pszFrom, c.pszTo);
        view.SetGender(c.bMale, c.bFemale);
        view.SetFilterActive(1);
        EXPECT_EQ(view.GetFilterActive(), 1);
        EXPECT_EQ(Delivered(view), c.pszWant);
    }
    // Bounds as compared: years of digits right-aligned in 10, other texts
    // in sort-order form, the upper one trimmed.
    view.SetRange(3, " 7", "10a ");
    EXPECT_EQ(view.GetRangeFrom(), CText("         7"));
    EXPECT_EQ(view.GetRangeTo(), CText("10A"));
    view.SetRange(0, "1", "2");
    EXPECT_EQ(view.GetRangeFrom(), CText());
    view.SetFilterActive(0);
    EXPECT_EQ(Delivered(view), "abcdefgh");
}

TEST_F(CBorrowerCardViewTest, CardFieldsOfABorrower)
{
    CBorrowerCardView view;
    ASSERT_TRUE(view.Use(0, 1));
    view.SetExpiryDate(CDate(31, 12, 2025));
    auto on = [&view](const char* pszSurname) {
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            if (view.GetString("SURNAME") == pszSurname)
                return true;
        return false;
    };
    ASSERT_TRUE(on("ADAMS"));
    EXPECT_EQ(view.GetString("BORROWER_ROLLCLASS_DOB_EXPIRES").str(),
              "Kel High\nADAMS, Amy (5A)\n\nD.O.B.  02/03/2014\nExpires 31/12/2025\nStudent No. S100");
    EXPECT_EQ(view.GetString("GIVENNAME_SURNAME"), CText("Amy ADAMS"));
    EXPECT_EQ(view.GetString("SEX_DESC"), CText("Female"));
    EXPECT_EQ(view.GetString("BARCODE_FIRST_SIX"), CText("B001"));
    ASSERT_TRUE(on("EVANS"));
    EXPECT_EQ(view.GetString("GIVENNAME_SURNAME"), CText("EVANS")) << "no leading blank";
    EXPECT_EQ(view.GetString("SEX_DESC"), CText("Male"));
    ASSERT_TRUE(on("FORD"));
    EXPECT_EQ(view.GetString("SEX_DESC"), CText("Female")) << "any other value";
    // Without date of birth, expiry and student number: the heading, the
    // name line and an empty line.
    view.SetExpiryDate(CDate());
    ASSERT_TRUE(on("BROWN"));
    EXPECT_EQ(view.GetString("BORROWER_ROLLCLASS_DOB_EXPIRES").str(), "Kel High\nBROWN, Ben (10)\n\n");
    m_library.AddBorrower("B0012345", {{"SURNAME", "LONG"}});
    ASSERT_TRUE(on("LONG"));
    EXPECT_EQ(view.GetString("BARCODE_FIRST_SIX"), CText("B00123"));
}

TEST_F(CBorrowerCardViewTest, TheListTableKeysOrdersAndRelatesToTheBorrower)
{
    CRollBorrowerTemp table;
    ASSERT_TRUE(table.CreateView());
    // Parts at columns 0, 30, 50 and 70, key prefixes first; more than four
    // parts, or none, is an empty key.
    const std::string strFull = table.Key("5A", "ADAMS", "Amy", "B001").str();
    EXPECT_EQ(strFull.substr(0, 2), "5A");
    EXPECT_EQ(strFull.substr(30, 5), "ADAMS");
    EXPECT_EQ(strFull.substr(50, 3), "Amy");
    EXPECT_EQ(strFull.substr(70, 4), "B001");
    const char* apszPrefix[] = {"5A", "ADAMS", "Amy", "B001"};
    for (int nPrefixes = 0; nPrefixes <= 4; ++nPrefixes)
    {
        SCOPED_TRACE(nPrefixes);
        table.ClearKeyPrefixes();
        for (int i = 0; i < nPrefixes; ++i)
            table.SetKeyPrefix(i, apszPrefix[i]);
        EXPECT_EQ(table.Key().IsEmpty(), nPrefixes == 0);
        EXPECT_EQ(table.Key("x").IsEmpty(), nPrefixes + 1 > 4);
        EXPECT_EQ(table.Key("x", "y").IsEmpty(), nPrefixes + 2 > 4);
        EXPECT_EQ(table.Key("x", "y", "z").IsEmpty(), nPrefixes + 3 > 4);
        EXPECT_EQ(table.Key("x", "y", "z", "w").IsEmpty(), nPrefixes > 0);
        if (nPrefixes == 1)
        {
            EXPECT_EQ(table.Key("ADAMS", "Amy", "B001").str(), strFull);
        }
    }
    table.ClearKeyPrefixes();

    // Class 9 lists before class 10; a class of other characters after them.
    for (auto [pszDesc, pszBarcode] : {std::pair{"10", "B002"}, {"5a", "B001"}, {"9", "B003"}, {"", "B004"}})
    {
        ASSERT_TRUE(table.AppendBlank());
        table.Replace("ROLLDESC", pszDesc);
        table.Replace("BORRCODE", pszBarcode);
        table.ReplaceRecord();
    }
    EXPECT_EQ(Delivered(table, "BORRCODE"), "dcba");
    ASSERT_TRUE(table.GoTop());
    EXPECT_EQ(table.GetString("ROLLDESC", 0).str(), std::string(30, ' ')) << "empty counts as digits";
    ASSERT_TRUE(table.Skip(1));
    EXPECT_EQ(table.GetString("ROLLDESC", 0).str(), std::string(29, ' ') + "9");
    ASSERT_TRUE(table.Skip(2));
    EXPECT_EQ(table.GetString("ROLLDESC"), CText("5A")) << "sort-order form";

    // The borrower of the record, by barcode.
    EXPECT_EQ(table.GetString("BorrCode->SURNAME"), CText("ADAMS"));
    EXPECT_EQ(table.GetString("BorrCode->LRoll->DESC"), CText("5A"));
    EXPECT_EQ(table.GetDate("BorrCode->DOB"), CDate(2, 3, 2014));
    EXPECT_EQ(table.GetString("Other->SURNAME"), CText());
    m_library.AddBorrower("B010", {{"SURNAME", "KING"}, {"HBOUND", "T"}});
    table.Replace("BORRCODE", "B010");
    table.ReplaceRecord();
    EXPECT_TRUE(table.GetBool("BorrName->HBOUND")) << "the logical fields answer as BorrName";
    EXPECT_FALSE(table.GetBool("BorrCode->HBOUND"));
    table.Replace("BORRCODE", "B999");
    table.ReplaceRecord();
    EXPECT_EQ(table.GetString("BorrCode->SURNAME"), CText()) << "no such borrower";
    table.Close();
    EXPECT_TRUE(table.EraseTable(1));
}
