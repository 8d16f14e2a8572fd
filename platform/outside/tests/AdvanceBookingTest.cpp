// The advance-booking stand-ins "956" and "948" are there by number, with
// their interfaces, as soon as the platform is loaded: a loan that makes or
// extends a booking needs no registration of its own. What they do with a
// loan is tested with the loan recording.
#include "outside/AdvanceBooking.h"

#include "KELCPNT/MenuComponents.h"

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
    } aCases[] = {{"956", "IMakeBooking"}, {"948", "IExtendBooking"}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszNumber);
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(c.pszNumber));
        ASSERT_NE(pComponent, nullptr);
        EXPECT_NE(pComponent->ConvertTo(c.pszInterface), nullptr);
    }
}

} // namespace
