// The subscription's worked-out dates and dissection code.
#include "QORDB32/Date.h"
#include "VUMAX32/LPersub.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

namespace {

class CLPersubTest : public CLibraryTest
{
};

TEST_F(CLPersubTest, FinishRenewalAndDissectionFollowTheStoredFields)
{
    struct SCase
    {
        const char* pszPercode;
        CFieldValues fields;
        const char* pszFinish;
        const char* pszNextRenewal;
        const char* pszDisscode6;
    };
    const SCase aCases[] = {
        {"TWELVE", {{"START", "20040101"}, {"SUBUNIT", "12"}, {"SUBLNGTH", "M"}, {"RENEWDATE", "20041101"},
                    {"RENEWUNIT", "1"}, {"RENEWLNGTH", "Y"}, {"DISSCODE", "AB-123"}},
         "20041231", "20051101", "AB123"},
        {"WEEKLY", {{"START", "20040105"}, {"SUBUNIT", "52"}, {"SUBLNGTH", "W"}, {"RENEWDATE", "20040105"},
                    {"RENEWUNIT", "6"}, {"RENEWLNGTH", "M"}, {"DISSCODE", "ABC123"}},
         "20050102", "20040705", "ABC123"},
        // A field they need that is empty gives nothing.
        {"EMPTY1", {{"SUBUNIT", "12"}, {"SUBLNGTH", "M"}, {"RENEWUNIT", "1"}, {"RENEWLNGTH", "Y"}}, "", "", ""},
        {"EMPTY2", {{"START", "20040101"}, {"SUBLNGTH", "M"}, {"RENEWDATE", "20040101"}, {"RENEWLNGTH", "Y"}},
         "", "", ""},
        {"EMPTY3", {{"START", "20040101"}, {"SUBUNIT", "3"}, {"RENEWDATE", "20040101"}, {"RENEWUNIT", "1"}}, "", "",
         ""},
    };
    for (const SCase& c : aCases)
    {
        CLPersub add;
        CFieldValues fields = c.fields;
        fields.emplace_back("PERCODE", CText(c.pszPercode));
        fields.emplace_back("SUBNUMBER", CText("1"));
        CTestLibrary::AddRecord(add, fields, {});
    }
    CLPersub subs;
    ASSERT_TRUE(subs.MustUse(0, 1));
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszPercode);
        ASSERT_TRUE(subs.Seek(subs.Key(c.pszPercode)));
        EXPECT_EQ(subs.GetDate("FINISH").DtoS(), CDate().Make(c.pszFinish, -1).DtoS());
        EXPECT_EQ(subs.GetString("FINISH"), c.pszFinish);
        EXPECT_EQ(subs.GetString("NEXT_RENEWAL"), c.pszNextRenewal);
        EXPECT_EQ(subs.GetString("DISSCODE_6"), c.pszDisscode6);
    }
}

} // namespace
