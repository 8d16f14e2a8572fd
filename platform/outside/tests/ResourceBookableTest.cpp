// The stand-in booking check "954": it stands the caller's copies view on a
// copy whose loan category may be booked in advance, or says there is none.
#include "outside/ResourceBookable.h"

#include "KELCPNT/MenuComponents.h"
#include "VUMAX32/LBaritem.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CResourceBookableTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // The ADVBOOK value of the loan category decides the outcome: "T" on A lets its copies be
        // booked, "F" on N does not.
        Library().AddLoanCategory("A", "Bookable", {{"ADVBOOK", "T"}});
        Library().AddLoanCategory("N", "Reference", {{"ADVBOOK", "F"}});
        Library().AddCopy("R1", "T1", {{"LOANSTATUS", "N"}});
        Library().AddCopy("B1", "T1", {{"LOANSTATUS", "A"}});
        Library().AddCopy("R2", "T2", {{"LOANSTATUS", "N"}});
        // B3 may be booked but belongs to T3, which no case asks for, so a check that ignored the
        // requested key could show up as a wrong answer for T2 or T9.
        Library().AddCopy("B3", "T3", {{"LOANSTATUS", "A"}});
    }
};

TEST_F(CResourceBookableTest, StandsOnACopyThatMayBeBookedInAdvance)
{
    struct SCase
    {
        const char* pszBrlk;
        bool bBookable;
        const char* pszCopy;
    };
    // One view serves all three cases, so the row found for T1 has to be gone from it when T2
    // answers with an empty barcode.
    CCopyBRLK copies;
    ASSERT_TRUE(copies.Use(0, 1));
    // T1 has R1 and B1, and R1 must be passed over; T2 has just R2, which may not be booked; T9
    // has no copies.
    for (const SCase& c : {SCase{"T1", true, "B1"}, SCase{"T2", false, ""}, SCase{"T9", false, ""}})
    {
        SCOPED_TRACE(c.pszBrlk);
        std::unique_ptr<CQorComponent> p(CMenuComponents().GetComponent("954"));
        ASSERT_NE(p, nullptr);
        auto* pBookable = static_cast<IResourceBookable*>(p->ConvertTo("IResourceBookable"));
        ASSERT_NE(pBookable, nullptr);
        pBookable->SetRequest(2);
        pBookable->SetBRLK(c.pszBrlk);
        pBookable->SetCopyView(&copies);
        ASSERT_TRUE(p->Do(true));
        // Finding nothing to book is still a successful run; the answer is in IsBookable.
        EXPECT_EQ(p->m_bSucceeded, 1);
        EXPECT_EQ(pBookable->IsBookable(), c.bBookable);
        EXPECT_EQ(copies.GetString("BARCODE"), c.pszCopy);
    }
    // Without a copies view it fails with a reason.
    std::unique_ptr<CQorComponent> p(CMenuComponents().GetComponent("954"));
    auto* pBookable = static_cast<IResourceBookable*>(p->ConvertTo("IResourceBookable"));
    pBookable->SetBRLK("T1");
    (void)p->Do(true);
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_FALSE(p->GetReason().IsEmpty());
}

}  // namespace
