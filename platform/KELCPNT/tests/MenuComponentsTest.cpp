// Components by number: from registered catalogues, replaced by factories,
// with the operator's rights for their number.
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorControl.h"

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

// A second catalogue that also lists 9401, with flags of its own.
extern "C" CQorComponent* OtherCatalogue(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0: return new CNumbered("9403", 2);
    case 1: return new CNumbered("9401", 2);
    default: return nullptr;
    }
}

TEST(CMenuComponentsTest, NumberListedTwiceComesFromTheFirstModuleStillRegistered)
{
    CMenuComponents menu;
    CMenuComponents::RegisterModule("test", &TestCatalogue);
    std::unique_ptr<CQorComponent> p(menu.GetComponent("9401"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetFlags(), 1);
    // A module registered after a lookup is found, and comes after the first.
    CMenuComponents::RegisterModule("other", &OtherCatalogue);
    p.reset(menu.GetComponent("9403"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetFlags(), 2);
    p.reset(menu.GetComponent("9401"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetFlags(), 1);
    // Once the first goes, the second answers; once both go, nobody.
    CMenuComponents::UnregisterModule(&TestCatalogue);
    p.reset(menu.GetComponent("9401"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetFlags(), 2);
    EXPECT_EQ(menu.GetComponent("Z19"), nullptr);
    CMenuComponents::UnregisterModule(&OtherCatalogue);
    EXPECT_EQ(menu.GetComponent("9401"), nullptr);
    EXPECT_EQ(menu.GetComponent("9403"), nullptr);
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

// A component lent under another number, as the self-circulation desk
// carries the loans component's rights.
class CLent : public CQorComponent
{
public:
    CLent() : CQorComponent("9402", 1, true)
    {
        m_Permission.SetID("9401");
        m_DlgPermission.SetID("9401");
    }
};

TEST(CMenuComponentsTest, ComponentsComeWithTheOperatorsRightsForTheirNumber)
{
    CMenuComponents::RegisterFactory("9401", [] { return new CNumbered("9401", 1); });
    CMenuComponents::RegisterFactory("9402", [] { return new CLent; });
    CMenuComponents::RegisterFactory("9403", [] { return new CNumbered("9403", 1); });
    struct SCase
    {
        const char* pszRights;
        unsigned n9401, n9402, n9403;
    } const aCases[] = {
        {"", 0, 0, 0},                     // nothing granted until a library says so
        {"31", 31, 31, 31},                // one word for every component
        {"31 9401=2", 2, 2, 31},           // the lent number's word, not its own
        {"2,9403=0;9401=4", 4, 4, 0},
        {"x 9401=abc =5 9403=63", 0, 0, 31}, // unreadable words grant nothing; bits above 16 dropped
    };
    CMenuComponents menu;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszRights);
        CQorControl::SetOperatorRights(c.pszRights);
        for (const auto& [pszNumber, nWanted] :
             {std::pair{"9401", c.n9401}, std::pair{"9402", c.n9402}, std::pair{"9403", c.n9403}})
        {
            std::unique_ptr<CQorComponent> p(menu.GetComponent(pszNumber));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_Permission.GetRights(), nWanted) << pszNumber;
            EXPECT_EQ(p->m_DlgPermission.GetRights(), nWanted) << pszNumber;
        }
    }

    // Loading them again before a run keeps what the caller granted.
    CQorControl::SetOperatorRights("2");
    std::unique_ptr<CQorComponent> p(menu.GetComponent("9403"));
    p->m_Permission.SetRights(CPermission::RightModify);
    p->UpdateState(nullptr);
    EXPECT_EQ(p->m_Permission.GetRights(), 6u);

    CQorControl::SetOperatorRights("");
    for (const char* pszNumber : {"9401", "9402", "9403"})
        CMenuComponents::RegisterFactory(pszNumber, nullptr);
}
