// The three components as the host sees them: their rows of the report frame.
#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Permission.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

struct SAliasRow
{
    const char* pszMenu;
    const char* pszSubmenu;
    const char* pszItem;
    unsigned nPosition;
};

struct SFrameRow
{
    unsigned nIndex;
    const char* pszNumber;
    unsigned nBuildMask;
    SAliasRow aAliases[2];
};

const SFrameRow s_aRows[] = {
    {0, "192", 0x102,
     {{"Acquisitions", "Reports", "Claims for Late Orders", 20},
      {"Reports", "Acquisitions", "Claims for Late Orders", 0xFFFFFFFF}}},
    {1, "1192", 0x102,
     {{"Acquisitions", "Reports", "Cancelled orders", 40},
      {"Reports", "Acquisitions", "Cancelled orders", 0xFFFFFFFF}}},
    {2, "1193", 0x1133,
     {{"Acquisitions", "Reports", "Ordering Statistics", 45},
      {"Reports", "Acquisitions", "Ordering Statistics", 45}}},
};

} // namespace

TEST(C192ComponentTest, TheComponentRowsOfTheFrame)
{
    for (const SFrameRow& row : s_aRows)
    {
        SCOPED_TRACE(row.pszNumber);
        std::unique_ptr<CQorComponent> p(GetMenuComponent(row.nIndex));
        ASSERT_NE(p, nullptr);
        auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
        ASSERT_NE(pComponent, nullptr);
        EXPECT_STREQ(pComponent->GetID(), row.pszNumber);
        EXPECT_EQ(pComponent->GetFlags(), 66);
        EXPECT_EQ(pComponent->m_nDialog, 1);
        EXPECT_EQ(pComponent->m_nBuildMask, row.nBuildMask);
        EXPECT_EQ(pComponent->m_Permission.GetNeeded() & CPermission::RightPrint, CPermission::RightPrint);
        for (unsigned nAlias = 0; nAlias < 2; ++nAlias)
        {
            const SAliasRow& alias = row.aAliases[nAlias];
            EXPECT_EQ(pComponent->GetAliasPart(nAlias, 0), CText(alias.pszMenu));
            EXPECT_EQ(pComponent->GetAliasPart(nAlias, 1), CText(alias.pszSubmenu));
            EXPECT_EQ(pComponent->GetAliasPart(nAlias, 2), CText(alias.pszItem));
            EXPECT_EQ(pComponent->GetAliasPosition(nAlias), alias.nPosition);
        }
        EXPECT_EQ(pComponent->GetAliasPart(2, 0), CText());
        EXPECT_EQ(pComponent->GetAliasPart(0, 3), CText());
        EXPECT_EQ(pComponent->GetAliasPosition(2), 0xFFFFFFFFu);
    }
    EXPECT_EQ(GetMenuComponent(3), nullptr);
}
