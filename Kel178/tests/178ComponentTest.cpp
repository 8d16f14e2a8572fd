// Component 178 as the host sees it: number, flag and dialog words, the
// print right, and both menu places.
#include "178Component.h"

#include "QORDB32/Permission.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

TEST(C178ComponentTest, TheCatalogueUpdateNoticesComponent)
{
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
    ASSERT_NE(pComponent, nullptr);
    EXPECT_STREQ(pComponent->GetID(), "178");
    EXPECT_EQ(pComponent->GetFlags(), 66);
    EXPECT_EQ(pComponent->m_nDialog, 1);
    EXPECT_EQ(pComponent->m_nBuildMask, 0u) << "the framework's, untouched";
    EXPECT_EQ(pComponent->m_Permission.GetNeeded() & CPermission::RightPrint, CPermission::RightPrint);
    struct SAlias
    {
        unsigned nIndex;
        const char* apszParts[3];
        unsigned nPosition;
    };
    for (const SAlias& a : {SAlias{0, {"Reports", "Circulation Notices", "Catalogue update"}, 60},
                            SAlias{1, {"Circulation", "Notices", "Catalogue update"}, 60},
                            SAlias{2, {"", "", ""}, 0xFFFFFFFF}})
    {
        SCOPED_TRACE(a.nIndex);
        for (unsigned nPart = 0; nPart < 3; ++nPart)
            EXPECT_EQ(pComponent->GetAliasPart(a.nIndex, nPart), CText(a.apszParts[nPart]));
        EXPECT_EQ(pComponent->GetAliasPart(a.nIndex, 3), CText());
        EXPECT_EQ(pComponent->GetAliasPosition(a.nIndex), a.nPosition);
    }
}
