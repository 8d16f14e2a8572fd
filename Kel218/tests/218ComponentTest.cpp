// Component 218 as the host finds it: number, flags, right and menu places.
#include "218Component.h"

#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Permission.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

TEST(C218ComponentTest, TheWorksheetComponentAndItsMenuPlaces)
{
    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    ASSERT_NE(p, nullptr);
    auto* pComponent = dynamic_cast<CDlgComponent*>(p.get());
    ASSERT_NE(pComponent, nullptr);
    EXPECT_STREQ(pComponent->GetID(), "218");
    EXPECT_EQ(pComponent->GetFlags(), 66);
    EXPECT_EQ(pComponent->m_nDialog, 1);
    EXPECT_EQ(pComponent->m_nBuildMask, 0u) << "the framework's build mask stays";
    EXPECT_EQ(pComponent->m_Permission.GetNeeded() & CPermission::RightPrint, CPermission::RightPrint);
    const struct
    {
        unsigned nIndex;
        const char* apszParts[4];
        unsigned nPosition;
    } aAliases[] = {
        {0, {"Reports", "Circulation Reports", "Loan Activity Worksheet", ""}, 45},
        {1, {"Circulation", "Reports", "Loan Activity Worksheet", ""}, 45},
        {2, {"", "", "", ""}, 0xFFFFFFFF},
    };
    for (const auto& a : aAliases)
    {
        SCOPED_TRACE(a.nIndex);
        for (unsigned nPart = 0; nPart < 4; ++nPart)
            EXPECT_EQ(pComponent->GetAliasPart(a.nIndex, nPart), CText(a.apszParts[nPart])) << nPart;
        EXPECT_EQ(pComponent->GetAliasPosition(a.nIndex), a.nPosition);
    }
    EXPECT_EQ(pComponent->ConvertTo("IReportDatabase"), nullptr);
    EXPECT_EQ(GetMenuComponent(1), nullptr);
}
