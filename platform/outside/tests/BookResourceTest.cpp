// The stand-in advance-booking check "550" over a fixture library: the
// period it counts in open days, the bookings that stand in the way, what
// it answers for a loan and for an extension, and the slots its callers
// reach it by.
#include "outside/BookResource.h"

#include "KELCPNT/MenuComponents.h"
#include "VUMAX32/LAdvbook.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wednesday 14 January 2026.
const CDate kToday(14, 1, 2026);
CDate Day(int n) { return kToday + n; }

class BookResourceTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().SetToday(kToday);
        Library().AddCalendarDay(Day(3), "W");
        Library().AddCalendarDay(Day(4), "W");
    }
    static void AddBooking(const char* pszBorrower, const CDate& from, const CDate& to)
    {
        CAdvBooking bookings;
        CTestLibrary::AddRecord(bookings,
                                {{"BOOKNUM", CText("K") + pszBorrower},
                                 {"BRLK", "T1"},
                                 {"BORRCODE", pszBorrower},
                                 {"FROM", from.DtoS()},
                                 {"TO", to.DtoS()}},
                                {});
    }
    // Runs "550" from the registry as the loan rule does.
    struct SAnswer
    {
        bool bRan;
        int nAvailable;
        CDate until;
    };
    static SAnswer Check(int nRequest, const char* pszBorrower, const CDate& start, int nDays)
    {
        std::unique_ptr<CQorComponent> p(CMenuComponents().GetComponent("550"));
        EXPECT_NE(p, nullptr);
        auto* pResource = static_cast<IBookResource*>(p->ConvertTo("IBookResource"));
        EXPECT_NE(pResource, nullptr);
        pResource->SetRequest(nRequest);
        pResource->SetBorrower(pszBorrower);
        pResource->SetBRLK("T1");
        pResource->SetStartDate(start);
        pResource->SetDays(nDays);
        bool bRan = p->Do(true) && p->m_bSucceeded != 0;
        return {bRan, pResource->IsAvailable(), pResource->GetAvailableUntil()};
    }
};

TEST_F(BookResourceTest, FreeUntilTheDayBeforeAnotherBorrowersBooking)
{
    struct Case
    {
        const char* pszWhy;
        int nRequest;
        const char* pszBorrower;
        int nAvailable;
        CDate until;
    };
    // Five open days from today end on Wednesday next week (the weekend is
    // closed); B9 has booked the title from Monday.
    AddBooking("B9", Day(5), Day(9));
    const Case cases[] = {
        {"loan: cut before the booking", 25, "", 1, Day(4)},
        {"extension by the booking's own borrower: the whole period", 41, "B9", 1, Day(7)},
        {"extension by another: cut", 41, "B1", 1, Day(4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        SAnswer a = Check(c.nRequest, c.pszBorrower, kToday, 5);
        EXPECT_TRUE(a.bRan);
        EXPECT_EQ(a.nAvailable, c.nAvailable);
        EXPECT_EQ(a.until, c.until);
    }
}

TEST_F(BookResourceTest, BookedOnTheStartDay)
{
    AddBooking("B9", Day(-1), Day(1));
    // A loan is answered with a free period that ends before it begins; an
    // extension is not available at all.
    SAnswer loan = Check(25, "", kToday, 5);
    EXPECT_EQ(loan.nAvailable, 1);
    EXPECT_EQ(loan.until, Day(-2));
    SAnswer extension = Check(41, "B1", kToday, 5);
    EXPECT_EQ(extension.nAvailable, 0);
}

TEST_F(BookResourceTest, WithoutAResourceTheRunFailsWithAReason)
{
    std::unique_ptr<CQorComponent> p(CMenuComponents().GetComponent("550"));
    ASSERT_NE(p, nullptr);
    auto* pResource = static_cast<IBookResource*>(p->ConvertTo("IBookResource"));
    pResource->SetStartDate(kToday);
    (void)p->Do(true);
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_FALSE(p->GetReason().IsEmpty());
}

} // namespace
