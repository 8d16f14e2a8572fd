// Components by number: from registered catalogues, replaced by factories.
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CNumbered : public CQorComponent
{
public:
    CNumbered(const char* pszNumber, int nFlags) : CQorComponent(pszNumber, nFlags, false) {}
};

extern "C" CQorComponent* TestCatalogue(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0: return new CNumbered("9401", 1);
    case 1: return new CNumbered("Z19", 1);
    default: return nullptr;
    }
}

TEST(CMenuComponentsTest, FindsNumbersOfRegisteredCatalogues)
{
    CMenuComponents::RegisterModule("test", &TestCatalogue);
    CMenuComponents::RegisterModule("test", &TestCatalogue); // twice: no effect
    CMenuComponents menu;
    std::unique_ptr<CQorComponent> p(menu.GetComponent("Z19"));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetID(), "Z19");
    // every lookup makes a new object for its caller
    std::unique_ptr<CQorComponent> q(menu.GetComponent("Z19"));
    EXPECT_NE(p.get(), q.get());
    EXPECT_EQ(menu.GetComponent("9999"), nullptr);
    EXPECT_EQ(menu.GetComponent(""), nullptr);
    EXPECT_EQ(menu.GetComponent(nullptr), nullptr);

    CMenuComponents::UnregisterModule(&TestCatalogue);
    EXPECT_EQ(menu.GetComponent("Z19"), nullptr);
}

TEST(CMenuComponentsTest, FactoryTakesThePlaceOfTheCataloguesComponent)
{
    CMenuComponents::RegisterModule("test", &TestCatalogue);
    CMenuComponents::RegisterFactory("9401", [] { return new CNumbered("9401", 65); });
    CMenuComponents menu;
    std::unique_ptr<CQorComponent> p(menu.GetComponent("9401"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetFlags(), 65);

    CMenuComponents::RegisterFactory("9401", nullptr);
    p.reset(menu.GetComponent("9401"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetFlags(), 1);
    CMenuComponents::UnregisterModule(&TestCatalogue);
}

} // namespace
