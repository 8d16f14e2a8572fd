// Components 154, 155 and 156 as the host sees them: number, menu place,
// position and the rights they ask for.
#include "circfiles/154Component.h"
#include "circfiles/155Component.h"
#include "circfiles/156Component.h"

#include "QORDB32/Permission.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CCircFilesComponentsTest, NumberMenuPlaceAndRights)
{
    const struct
    {
        std::shared_ptr<CDlgComponent> pComponent;
        const char* pszNumber;
        const char* pszItem;
        unsigned nPosition;
    } aCases[] = {
        {std::make_shared<C154Component>(), "154", "Resource Loan Category", 15},
        {std::make_shared<C155Component>(), "155", "Borrower Loan Category", 20},
        {std::make_shared<C156Component>(), "156", "Calendar", 25},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszNumber);
        CDlgComponent& component = *c.pComponent;
        EXPECT_STREQ(component.GetID(), c.pszNumber);
        EXPECT_EQ(component.GetFlags(), 66);
        EXPECT_EQ(component.m_nDialog, 1);
        EXPECT_EQ(component.GetAliasPart(0, 0), "Circulation");
        EXPECT_EQ(component.GetAliasPart(0, 1), "File");
        EXPECT_EQ(component.GetAliasPart(0, 2), c.pszItem);
        EXPECT_EQ(component.GetAliasPosition(0), c.nPosition);
        EXPECT_EQ(component.GetAliasPart(1, 0), "");
        EXPECT_EQ(component.GetAliasPart(1, 2), "");
        EXPECT_EQ(component.GetAliasPosition(1), CDlgComponent::NoPosition);
        EXPECT_EQ(component.m_Permission.GetNeeded(),
                  unsigned(CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd));
    }
}
