// Key items: the text form read back, type names, the failures that leave
// the text alone; and the authority source names.
#include "Item.h"
#include "KelAuthoritySource500.h"

#include "QORDB32/QorException.h"

#include <gtest/gtest.h>

#include <memory>

// The count covers the type character and the key: "abc" gives 1 + 3 = 4, and the 17 characters of
// the long title give 18. An empty key is written as "1S", which FromString refuses, so that form
// cannot be read back.
TEST(CItemTest, TextFormIsTheCountThenTheTypeThenTheKey)
{
    CItem item;
    item.SetType('S');
    item.SetKey("abc");
    EXPECT_EQ(item.AsString(), "4Sabc");
    item.SetKey("");
    EXPECT_EQ(item.AsString(), "1S");
    item.SetType('T');
    item.SetKey("A Very Long Title");
    EXPECT_EQ(item.AsString(), "18TA Very Long Title");
}

TEST(CItemTest, PackedItemsAreReadOneAfterAnother)
{
    // A successful read cuts the item off the front of the text. The count 4 takes S and "abc" and
    // leaves "5Kdefg"; the count 5 then takes K and "defg" and leaves nothing, so the third call
    // returns 0.
    CText strText = "4Sabc5Kdefg";
    CItem item;
    ASSERT_EQ(item.FromString(strText, 0), 1);
    EXPECT_EQ(item.GetType(), 'S');
    EXPECT_EQ(item.GetKey(), "abc");
    EXPECT_EQ(strText, "5Kdefg");
    ASSERT_EQ(item.FromString(strText, 0), 1);
    EXPECT_EQ(item.GetType(), 'K');
    EXPECT_EQ(item.GetKey(), "defg");
    EXPECT_EQ(strText, "");
    EXPECT_EQ(item.FromString(strText, 0), 0);
}

TEST(CItemTest, FromStringReadsOrRefusesAsTheTextAndFlagSay)
{
    struct SCase
    {
        const char* pszText;
        int nFlag;
        int nResult;
        char cType;          // read, when it succeeds
        const char* pszKey;  // read, when it succeeds
        const char* pszLeft; // the text afterwards
    };
    // "12X..." and "12B..." both carry the type and 11 letters, so the count fits and only the
    // type decides. "9Sabc" promises 9 characters but has 4. The long run of nines is too large
    // for an integer and has to be refused, while the leading zero in "02Qx" still reads as 2.
    const SCase aCases[] = {
        {"2Gx", 1, 1, 'G', "x", ""},
        {"4Sabc", 1, 0, 0, nullptr, "4Sabc"},       // S only with flag 0
        {"2Gx", 0, 0, 0, nullptr, "2Gx"},           // G only with another flag
        {"1S", 0, 0, 0, nullptr, "1S"},             // count below 2: an empty key
        {"9Sabc", 0, 0, 0, nullptr, "9Sabc"},       // not enough characters
        {"Sabc", 0, 0, 0, nullptr, "Sabc"},         // no count
        {"", 0, 0, 0, nullptr, ""},
        {"12Xabcdefghijk", 0, 0, 0, nullptr, "12Xabcdefghijk"},  // X is no type
        {"99999999999999999999999Sab", 0, 0, 0, nullptr, "99999999999999999999999Sab"},
        {"12Babcdefghijk", 0, 1, 'B', "abcdefghijk", ""},
        {"3Dab3Yzz", 0, 1, 'D', "ab", "3Yzz"},       // D is read, though it has no name
        {"02Qx", 0, 1, 'Q', "x", ""},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszText) + " flag " + std::to_string(c.nFlag));
        CItem item;
        // Marker values: after a refused read they must still be there, which shows that nothing
        // is stored before the text has been accepted.
        item.SetType('Z');
        item.SetKey("before");
        CText strText = c.pszText;
        EXPECT_EQ(item.FromString(strText, c.nFlag), c.nResult);
        EXPECT_EQ(strText, c.pszLeft);
        EXPECT_EQ(item.GetType(), c.nResult ? c.cType : 'Z');
        // On a refused row the conditional picks "before", so the null pszKey in the table is
        // never used.
        EXPECT_EQ(item.GetKey(), c.nResult ? c.pszKey : "before");
    }
}

TEST(CItemTest, TypeNamesComeFromTheStringTable)
{
    // Several types share a name: C and F are both "call no.", J and Q both "article". A name
    // therefore cannot be turned back into its type.
    const struct
    {
        char cType;
        const char* pszName;
    } aNames[] = {{'S', "subject"}, {'K', "keyword"},    {'T', "title"},    {'N', "name"},    {'E', "series"},
                  {'O', "topic"},   {'P', "publisher"},  {'I', "ISBN"},     {'M', "periodical"}, {'C', "call no."},
                  {'F', "call no."}, {'B', "barcode"},   {'A', "accession"}, {'H', "part"},   {'J', "article"},
                  {'Q', "article"}};
    for (const auto& name : aNames)
    {
        CItem item;
        item.SetType(name.cType);
        EXPECT_EQ(item.GetTypeAsString(), name.pszName) << name.cType;
    }
}

TEST(CItemTest, TypeWithoutANameThrowsTheItemError)
{
    // D and G are here although FromString accepts them: being readable does not mean having a
    // name.
    for (char cType : {'D', 'G', 'L', 'R', 'U', 'Y', 'x'})
    {
        CItem item;
        item.SetType(cType);
        try
        {
            (void)item.GetTypeAsString();
            // Reached only when nothing was thrown. It records the failure without leaving the
            // test, so the remaining types are still tried.
            ADD_FAILURE() << "no exception for " << cType;
        }
        catch (const CQorException& e)
        {
            EXPECT_EQ(e.GetCode(), 4);
            // The type character ends the message, so 'D' gives "Invalid key value - D".
            EXPECT_EQ(std::string(e.what()), std::string("Invalid key value - ") + cType);
            EXPECT_STREQ(e.GetCaption(), "Item error");
        }
    }
}

TEST(CItemTest, CopyTakesEverythingButAssignmentOnlyTypeAndKey)
{
    CItem source;
    source.SetType('K');
    source.SetKey("rain");
    source.SetText("shown");
    source.SetOperation(3);

    const CItem copy(source);
    EXPECT_EQ(copy.GetType(), 'K');
    EXPECT_EQ(copy.GetKey(), "rain");
    EXPECT_EQ(copy.GetText(), "shown");
    EXPECT_EQ(copy.GetOperation(), 3);

    CItem assigned;
    // Set before the assignment to show that it survives. The operation likewise stays 0 although
    // the source holds 3.
    assigned.SetText("mine");
    assigned = source;
    EXPECT_EQ(assigned.GetType(), 'K');
    EXPECT_EQ(assigned.GetKey(), "rain");
    EXPECT_EQ(assigned.GetText(), "mine");
    EXPECT_EQ(assigned.GetOperation(), 0);

    EXPECT_EQ(assigned.Compare(source), 0);
    // A default item also compares as 0 against type K with key "rain", so a result of 0 does not
    // mean that two items are equal.
    EXPECT_EQ(CItem().Compare(source), 0);
}

TEST(CItemTest, SettersGiveBackThePreviousValues)
{
    auto pItem = std::make_unique<CItem>();
    EXPECT_EQ(pItem->SetKey("a"), "");
    EXPECT_EQ(pItem->SetKey("b"), "a");
    EXPECT_EQ(pItem->SetText("t"), "");
    EXPECT_EQ(pItem->SetOperation(2), 0);
    EXPECT_EQ(pItem->SetOperation(5), 2);
    // The value returned here is not checked; the call only puts a known type in place for the
    // next line.
    pItem->SetType('S');
    EXPECT_EQ(pItem->SetType('K'), 'S');
    EXPECT_STREQ(pItem->GetRuntimeClass()->m_lpszClassName, "CItem");
    EXPECT_EQ(pItem->GetRuntimeClass()->m_pBaseClass, CObject::GetThisClass());
}

TEST(CKelAuthoritySource500Test, DefaultCodeNamesNoSource)
{
    // The unset code is '?', which gives an empty name and comes back unchanged as the type.
    const CKelAuthoritySource500 source;
    EXPECT_EQ(source.GetCode(), '?');
    EXPECT_EQ(source.GetName(), "");
    EXPECT_EQ(source.GetType(), '?');
}

TEST(CKelAuthoritySource500Test, NamesTheThreeSourcesAndPassesCodesThrough)
{
    EXPECT_EQ(CKelAuthoritySource500::GetName('A'), "Cataloguing");
    EXPECT_EQ(CKelAuthoritySource500::GetName('G'), "Bibliographic");
    EXPECT_EQ(CKelAuthoritySource500::GetName('L'), "Local");
    // Codes are case-sensitive: 'l' is not 'L' and gets the empty name.
    EXPECT_EQ(CKelAuthoritySource500::GetName('l'), "");
    EXPECT_EQ(CKelAuthoritySource500::GetType('G'), CKelAuthoritySource500::Bibliographic);
    // GetType does not validate. A code that names no source comes back as it is, so callers
    // cannot take the result to be one of the three.
    EXPECT_EQ(CKelAuthoritySource500::GetType('Z'), 'Z');

    CKelAuthoritySource500 source('L');
    EXPECT_EQ(source.GetName(), "Local");
    // The name follows the code: after the change from 'L' to 'A' the same object reports the new
    // source's name and type.
    EXPECT_EQ(source.SetCode('A'), 'L');
    EXPECT_EQ(source.GetName(), "Cataloguing");
    EXPECT_EQ(source.GetType(), CKelAuthoritySource500::Cataloguing);
}
