// The main library's catalogue: what GetMenuComponent gives at each index,
// and that its components live and fail as the framework expects.
#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/MenuComponents.h"

#include <gtest/gtest.h>

#include <memory>

// Holds a component factory to a fixed table with one row for each index it serves, giving the
// number, kind, flags and build mask the component must report. The first test walks the table and
// owns each component through a unique_ptr, so deleting it is exercised as well. The second asks
// for indexes beyond the table and expects null. The third hands the same factory to the registry
// under a module name, looks a component up by number instead of index, deletes it through the
// base pointer and then unregisters the factory.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace {

struct Entry
{
    unsigned nIndex;
    const char* pszNumber;
    bool bDialog;
    int nFlags;
    // Compared as a whole value, so a combined mask must match bit for bit: 34 is 32 + 2, and 546
    // is 512 + 32 + 2.
    unsigned nBuildMask; // 0: none
};

// The indexes run without gaps although the numbers do not follow their order: 1001 stands at
// index 11, between 166 and 169. Inserting a component in the middle shifts the index of the rows
// below it.
const Entry s_aCatalogue[] = {
    {0, "057", true, 66, 0},
    {1, "058", true, 66, 0},
    {2, "151", true, 66, 0},
    {3, "152", true, 66, 0},
    {4, "154", true, 66, 0},
    {5, "155", true, 66, 0},
    {6, "156", true, 66, 0},
    {7, "162", true, 66, 0},
    {8, "163", true, 66, 0},
    {9, "165", true, 66, 0},
    {10, "166", true, 66, 0},
    {11, "1001", false, 1, 0},
    {12, "169", true, 66, 0},
    {13, "175", true, 66, 0},
    {14, "179", true, 66, 0},
    {15, "915", true, 66, 0},
    {16, "1006", true, 66, 0},
    {17, "1007", true, 66, 0},
    {18, "892", true, 66, 2},
    {19, "893", true, 66, 2},
    {20, "914", true, 66, 32},
    {21, "1002", false, 1, 0},
    {22, "1005", false, 1, 0},
    {23, "1030", false, 1, 0},
    {24, "059", true, 2, 0},
    {25, "1055", true, 2, 0},
    {26, "1056", false, 1, 0},
    {27, "1057", false, 1, 0},
    {28, "1058", true, 2, 0},
    {29, "1059", false, 1, 0},
    {30, "153", true, 66, 2},
    {31, "164", true, 66, 32},
    {32, "172", true, 66, 288},
    {33, "167", true, 66, 546},
    {34, "168", true, 66, 32},
    {35, "176", true, 66, 34},
    {36, "2058", true, 66, 2},
    {37, "2059", true, 66, 0},
    {38, "2060", true, 66, 2},
    {39, "2061", true, 66, 0},
    {40, "2071", true, 66, 0},
    {41, "2073", true, 66, 512},
    {42, "2080", false, 65, 0},
    {43, "2081", false, 65, 0},
    {44, "2082", false, 65, 0},
    {45, "2083", false, 65, 0},
    {46, "2084", false, 65, 0},
    {47, "2085", false, 65, 0},
    {48, "2086", false, 65, 0},
    {49, "2087", false, 65, 0},
    {50, "2088", false, 65, 0},
    {51, "2089", false, 65, 0},
    {52, "2090", false, 65, 0},
    {53, "2091", false, 65, 0},
    {54, "2095", false, 65, 0},
    {55, "2100", false, 65, 0},
    {56, "2101", false, 65, 0},
    {57, "2102", false, 65, 0},
    {58, "2103", false, 65, 0},
    {59, "2104", false, 65, 0},
    {60, "2105", false, 65, 0},
    {61, "2106", false, 65, 0},
    {62, "2107", false, 65, 0},
    {63, "2108", false, 65, 0},
    {64, "1152", true, 66, 2},
    {65, "076", true, 66, 2},
    {66, "077", true, 66, 0},
    {67, "078", true, 66, 0},
    {68, "079", true, 66, 0},
};

TEST(EntryTest, EveryIndexGivesItsComponent)
{
    // Indexes 0 to 68 make 69 rows. The next test takes 69 as the first index without a component,
    // so both must change together when the catalogue grows.
    static_assert(std::size(s_aCatalogue) == 69);
    for (const Entry& e : s_aCatalogue)
    {
        SCOPED_TRACE(e.pszNumber);
        std::unique_ptr<CQorComponent> p(GetMenuComponent(e.nIndex));
        // Fatal, because the checks below dereference p.
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->GetID(), e.pszNumber);
        // The kind is checked twice, by the object's real type and by the m_nDialog value it
        // reports, so that the two cannot drift apart.
        EXPECT_EQ(dynamic_cast<CDlgComponent*>(p.get()) != nullptr, e.bDialog);
        EXPECT_EQ(p->m_nDialog, e.bDialog ? 1 : 0);
        EXPECT_EQ(p->GetFlags(), e.nFlags);
        EXPECT_EQ(p->m_nBuildMask, e.nBuildMask);
        if (auto* pDlg = dynamic_cast<CDlgComponent*>(p.get()))
        {
            EXPECT_EQ(pDlg->GetOwner(), nullptr);
            EXPECT_EQ(pDlg->GetOwnerInt(), 2);
        }
    }
}

TEST(EntryTest, IndexesPastTheLastGiveNull)
{
    // 69 is the boundary itself. 0xFFFFFFFF is what -1 becomes as an unsigned, so a range check
    // made in signed arithmetic would let it through.
    for (unsigned n : {69u, 70u, 1000u, 0xFFFFFFFFu})
        EXPECT_EQ(GetMenuComponent(n), nullptr) << n;
}

TEST(EntryTest, ComponentFromTheRegistryIsDeletedByItsCaller)
{
    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    CQorComponent* p = CMenuComponents().GetComponent("2091");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetID(), "2091");
    delete p; // through the framework's base, by a caller outside the library
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}

} // namespace
