/*
 * Checks that rights needed, added with Add, stay apart from rights held, which SetRights gives
 * and UnionWith widens.
 */
#include "QORDB32/Permission.h"

#include <gtest/gtest.h>

TEST(CPermissionTest, NeedsGrantNothingUntilRightsAreGiven)
{
    CPermission permission;
    permission.SetID("057");
    permission.Add(CPermission::RightModify);
    permission.Add(CPermission::RightDelete);
    // Modify is 4 and Delete 16, making 20; with Print and Add, which make 10, Modify gives the 14
    // below.
    EXPECT_EQ(permission.GetNeeded(), 20u);
    EXPECT_FALSE(permission.Get(CPermission::RightModify));
    EXPECT_STREQ(permission.GetID(), "057");

    permission.SetRights(CPermission::RightPrint | CPermission::RightAdd);
    EXPECT_TRUE(permission.Get(CPermission::RightPrint));
    EXPECT_FALSE(permission.Get(CPermission::RightPrint | CPermission::RightModify));
    EXPECT_FALSE(permission.Get(0));

    CPermission dialog;
    dialog.SetRights(CPermission::RightModify);
    permission.UnionWith(dialog);
    EXPECT_EQ(permission.GetRights(), 14u);
}
