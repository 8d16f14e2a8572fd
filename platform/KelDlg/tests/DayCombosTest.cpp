// The weekday and day-of-month lists: their codes are the numbers the
// schedule computes with (CDate::GetWeekdayIndex for weekdays).
#include "KelDlg/DayOfMonthCombo.h"
#include "KelDlg/DayOfWeekCombo.h"
#include "QORDB32/Date.h"

#include <gtest/gtest.h>

TEST(CDayCombosTest, WeekdaysRunFromSundayZeroToSaturdaySix)
{
    CDayOfWeekCombo combo;
    ASSERT_EQ(combo.Fill(), 7);
    const char* aNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(combo.GetEntryCode(i), CText(std::to_string(i)));
        ASSERT_TRUE(combo.SelectCode(std::to_string(i).c_str()));
        EXPECT_EQ(combo.GetDesc(), CText(aNames[i]));
    }
    // 7 March 2005 was a Monday: the date and the list agree on its number.
    EXPECT_EQ(CDate(7, 3, 2005).GetWeekdayIndex(), 1);
    EXPECT_EQ(CDate(7, 3, 2005).GetDayOfWeek(), 2);
    EXPECT_EQ(CDate().GetWeekdayIndex(), -1);
    EXPECT_FALSE(combo.SelectCode("7"));
}

TEST(CDayCombosTest, DaysOfTheMonthRunFromOneToThirtyOne)
{
    CDayOfMonthCombo combo;
    ASSERT_EQ(combo.Fill(), 31);
    EXPECT_EQ(combo.GetEntryCode(0), CText("1"));
    EXPECT_EQ(combo.GetEntryCode(30), CText("31"));
    EXPECT_TRUE(combo.SelectCode("15"));
    EXPECT_EQ(combo.GetCode(), CText("15"));
    EXPECT_FALSE(combo.SelectCode("0"));
}
