// The advance-booking stand-ins "956", "948", "959", "949" and "958" are
// there by number, with their interfaces, as soon as the platform is loaded:
// a loan that makes or extends a booking needs no registration of its own.
// What they do with a loan is tested with the loan recording and the desk's
// dispatch and due-date change; here, that they refuse what is not on file.
#include "outside/AdvanceBooking.h"

#include "KELCPNT/MenuComponents.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LBaritem.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(AdvanceBookingStandInTest, BothAreFoundByNumberWithTheirInterfaces)
{
    const struct
    {
        const char* pszNumber;
        const char* pszInterface;
    } aCases[] = {{"956", "IMakeBooking"},
                  {"948", "IExtendBooking"},
                  {"959", "ILocateBooking"},
                  {"949", "ILocateDispatchedBooking"},
                  {"958", "IGenerateSegments"}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszNumber);
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(c.pszNumber));
        ASSERT_NE(pComponent, nullptr);
        EXPECT_NE(pComponent->ConvertTo(c.pszInterface), nullptr);
    }
}

class CBookingStandInTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().AddBorrower("B1");
        Library().AddTitle("T1");
        Library().AddCopy("C1", "T1");
        CLAdvbook bookings;
        CLibraryBuilder::AddRecord(bookings, {{"BOOKNUM", "1"}, {"BRLK", "T1"}, {"BORRCODE", "B1"}}, {});
    }
};

TEST_F(CBookingStandInTest, WhatIsNotOnFileIsRefusedWithAReasonAndNothingWritten)
{
    CCopyBarcode copies;
    copies.MustUse(0, 1);
    CAdvBorrower bookings;
    bookings.MustUse(0, 1);
    const struct
    {
        const char* pszCase;
        const char* pszItem;
        const char* pszBorrower;
    } aLocates[] = {{"item", "C9", "B1"}, {"borrower", "C1", "B9"}};
    for (const auto& c : aLocates)
    {
        SCOPED_TRACE(c.pszCase);
        CLocateBookingStandIn locate;
        locate.SetBarcode(c.pszItem);
        locate.SetBorrower(c.pszBorrower);
        locate.SetCopyView(&copies);
        locate.SetBookingView(&bookings);
        EXPECT_TRUE(locate.Do(true));
        EXPECT_EQ(locate.m_bSucceeded, 0);
        EXPECT_FALSE(locate.GetReason().IsEmpty());

        CLocateDispatchedBookingStandIn dispatched;
        dispatched.SetBarcode(c.pszItem);
        dispatched.SetBorrower(c.pszBorrower);
        dispatched.SetBookingView(&bookings);
        EXPECT_TRUE(dispatched.Do(true));
        EXPECT_EQ(dispatched.m_bSucceeded, 0);
        EXPECT_FALSE(dispatched.GetReason().IsEmpty());
    }

    CGenerateSegmentsStandIn segments;
    segments.SetBookingNumber("9");
    segments.SetStartDate(CDate(1, 3, 2027));
    segments.SetReturnDate(CDate(9, 3, 2027));
    EXPECT_TRUE(segments.Do(true));
    EXPECT_EQ(segments.m_bSucceeded, 0);
    EXPECT_FALSE(segments.GetReason().IsEmpty());
    CSegBookNumFrom written;
    written.MustUse(0, 1);
    EXPECT_EQ(written.RecCount(), 0);

    // The booking that is on file: found (not picked: state 4), then segmented.
    CLocateBookingStandIn locate;
    locate.SetBarcode("C1");
    locate.SetBorrower("B1");
    locate.SetCopyView(&copies);
    locate.SetBookingView(&bookings);
    EXPECT_TRUE(locate.Do(true));
    EXPECT_EQ(locate.m_bSucceeded, 1);
    EXPECT_EQ(locate.GetBookingState(), 4);
    EXPECT_EQ(bookings.RecNo(), locate.GetBookingRecord());
    segments.SetBookingNumber("1");
    EXPECT_TRUE(segments.Do(true));
    EXPECT_EQ(segments.m_bSucceeded, 1);
    EXPECT_EQ(written.RecCount(), 1);
}

} // namespace
