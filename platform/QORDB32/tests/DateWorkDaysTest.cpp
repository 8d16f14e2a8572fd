// Work-day steps over a library calendar around a year end: weekends and
// holidays closed, days the calendar does not list open.
#include "QORDB32/Date.h"
#include "VUMAX32/LCalendr.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

namespace {

class CDateWorkDaysTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // Thu 24/12/2026 is a listed school day; 29/12 and 30/12 are not listed.
        Library().AddCalendarDay(CDate(24, 12, 2026), "S");
        Library().CloseDay(CDate(25, 12, 2026), "H");  // Fri
        Library().CloseDay(CDate(26, 12, 2026), "W");
        Library().CloseDay(CDate(27, 12, 2026), "W");
        Library().CloseDay(CDate(28, 12, 2026), "H");  // Mon
        Library().CloseDay(CDate(31, 12, 2026), "H");  // Thu
        Library().CloseDay(CDate(1, 1, 2027), "H");    // Fri
        Library().CloseDay(CDate(2, 1, 2027), "W");
        Library().CloseDay(CDate(3, 1, 2027), "W");
        ASSERT_TRUE(m_calendar.MustUse(0, 1));
    }

    CLCalendr m_calendar;
};

enum EStep { kNext, kPrev, kForward };

struct SCase
{
    int nLine;
    EStep eStep;
    CDate from;
    int nDays;                // kForward only
    const char* pszOpenDays;  // kNext and kForward
    CDate expected;
};

const SCase kCases[] = {
    {__LINE__, kNext, CDate(24, 12, 2026), 0, nullptr, CDate(24, 12, 2026)},   // open stays
    {__LINE__, kNext, CDate(29, 12, 2026), 0, nullptr, CDate(29, 12, 2026)},   // unlisted is open
    {__LINE__, kNext, CDate(25, 12, 2026), 0, nullptr, CDate(29, 12, 2026)},   // holiday, weekend, holiday
    {__LINE__, kNext, CDate(31, 12, 2026), 0, nullptr, CDate(4, 1, 2027)},     // across the year end
    {__LINE__, kNext, CDate(9, 1, 2027), 0, "23456", CDate(11, 1, 2027)},      // Saturday, weekdays only
    {__LINE__, kNext, CDate(9, 1, 2027), 0, "", CDate(9, 1, 2027)},            // empty text: every day
    {__LINE__, kPrev, CDate(4, 1, 2027), 0, nullptr, CDate(4, 1, 2027)},
    {__LINE__, kPrev, CDate(3, 1, 2027), 0, nullptr, CDate(30, 12, 2026)},     // back across the year end
    {__LINE__, kPrev, CDate(28, 12, 2026), 0, nullptr, CDate(24, 12, 2026)},
    {__LINE__, kForward, CDate(24, 12, 2026), 1, nullptr, CDate(29, 12, 2026)},
    {__LINE__, kForward, CDate(24, 12, 2026), 2, nullptr, CDate(30, 12, 2026)},
    {__LINE__, kForward, CDate(30, 12, 2026), 1, nullptr, CDate(4, 1, 2027)},
    {__LINE__, kForward, CDate(25, 12, 2026), 1, nullptr, CDate(29, 12, 2026)}, // from a closed day
    {__LINE__, kForward, CDate(24, 12, 2026), 0, nullptr, CDate(24, 12, 2026)}, // no steps
    {__LINE__, kForward, CDate(8, 1, 2027), 1, "23456", CDate(11, 1, 2027)},    // Fri to Mon
    {__LINE__, kForward, CDate(29, 12, 2026), 3, "23456", CDate(5, 1, 2027)},
    {__LINE__, kForward, CDate(4, 1, 2027), 1, "0", CDate(5, 1, 2027)},         // names no weekday: all open
};

TEST_F(CDateWorkDaysTest, StepsOverClosedDaysAndTheYearEnd)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE("case at line " + std::to_string(c.nLine));
        CDate date = c.from;
        switch (c.eStep)
        {
        case kNext: date.NextWorkDay(&m_calendar, c.pszOpenDays); break;
        case kPrev: date.PrevWorkDay(&m_calendar); break;
        case kForward: date.ForwardWorkDays(c.nDays, &m_calendar, c.pszOpenDays); break;
        }
        EXPECT_EQ(date.Export(-2), c.expected.Export(-2));
    }
}

TEST_F(CDateWorkDaysTest, WithoutACalendarOnlyTheOpenDaysCount)
{
    CDate holiday(25, 12, 2026);
    EXPECT_EQ(holiday.NextWorkDay(nullptr).Export(-2), "25/12/2026");
    CLCalendr closedView;  // never opened
    EXPECT_EQ(CDate(26, 12, 2026).NextWorkDay(&closedView, "23456").Export(-2), "28/12/2026");
}

TEST_F(CDateWorkDaysTest, EmptyDateStaysEmpty)
{
    CDate empty;
    EXPECT_TRUE(empty.NextWorkDay(&m_calendar).IsEmpty());
    EXPECT_TRUE(empty.PrevWorkDay(&m_calendar).IsEmpty());
    EXPECT_TRUE(empty.ForwardWorkDays(3, &m_calendar, nullptr).IsEmpty());
}

TEST_F(CDateWorkDaysTest, ACalendarThatNeverOpensLeavesTheDateWhereItWas)
{
    // Mondays only, and every Monday closed for more than ten years: the
    // search must give up rather than hang the loan that asked.
    CLCalendr calendar;
    ASSERT_TRUE(calendar.MustUse(1, 1));
    for (CDate monday(11, 1, 2027); monday < CDate(1, 6, 2037); monday += 7)
    {
        ASSERT_TRUE(calendar.AppendBlank());
        calendar.Replace("DATE", monday);
        calendar.Replace("DAY", "H");
    }
    calendar.ReplaceRecord();
    CDate date(9, 1, 2027);
    EXPECT_EQ(date.NextWorkDay(&calendar, "2").Export(-2), "09/01/2027");
    EXPECT_EQ(date.ForwardWorkDays(1, &calendar, "2").Export(-2), "09/01/2027");
}

}  // namespace
