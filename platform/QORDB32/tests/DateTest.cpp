/*
 * Checks a date class against literal tables and a calendar worked out in the test itself: text in
 * and out, parts out of range, arithmetic, ordering, names and today's date. Results are compared
 * largely in printed form, where Export(-2) gives day/month/year text and Export(-1) the
 * eight-digit key that Import(-1) and FromStored read back. The empty date recurs throughout, as
 * blanks in print and as a value that arithmetic leaves empty. The clock outlives a single test,
 * so the test that fixes it also puts it back.
 */
#include "QORDB32/Clock.h"
#include "QORDB32/Date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

TEST(CDateTest, ImportAndExport)
{
    struct Case
    {
        const char* pszText;
        int nFormat;
        bool bOk;
        const char* pszDisplay;  // Export(-2) afterwards
        const char* pszKey;      // Export(-1) afterwards
    };
    // The display form takes one- or two-digit days and months, and both separators must match:
    // 5-3-2004 is read, 01/01-2004 is refused. Empty or blank text is a successful import of the
    // empty date, not a failure.
    const Case aCases[] = {
        {"05/03/2004", -2, true, "05/03/2004", "20040305"},
        {" 5/3/2004 ", -2, true, "05/03/2004", "20040305"},
        {"5-3-2004", -2, true, "05/03/2004", "20040305"},
        {"29/02/2000", -2, true, "29/02/2000", "20000229"},
        {"", -2, true, "          ", "        "},
        {"          ", -2, true, "          ", "        "},
        {"29/02/1900", -2, false, "          ", "        "},  // 1900 was not a leap year
        {"31/04/2004", -2, false, "          ", "        "},
        {"00/01/2004", -2, false, "          ", "        "},
        {"01/13/2004", -2, false, "          ", "        "},
        {"01/01/04", -2, false, "          ", "        "},   // no guessing the century
        {"01/01/2004x", -2, false, "          ", "        "},
        {"01/01-2004", -2, false, "          ", "        "},
        {"abc", -2, false, "          ", "        "},
        {"20041231", -1, true, "31/12/2004", "20041231"},
        {"20040230", -1, false, "          ", "        "},
        {"2004123", -1, false, "          ", "        "},
        // The stored form as a record holds it: blanks, padded, eight digits.
        {"        ", -1, true, "          ", "        "},
        {"", -1, true, "          ", "        "},
        {" 20041231 ", -1, true, "31/12/2004", "20041231"},
        {"20000229", -1, true, "29/02/2000", "20000229"},
        {"19000229", -1, false, "          ", "        "},
        {"00000101", -1, false, "          ", "        "},
        {"20041301", -1, false, "          ", "        "},
        {"200412310", -1, false, "          ", "        "},
        {"2004-12-", -1, false, "          ", "        "},
    };
    for (const Case& c : aCases)
    {
        // Starts with a value, so that a refused import which left the date alone would show as
        // 01/01/2000: refusal has to empty it.
        CDate date(1, 1, 2000);
        EXPECT_EQ(date.Import(c.pszText, c.nFormat), c.bOk) << c.pszText;
        EXPECT_STREQ(date.Export(-2), c.pszDisplay) << c.pszText;
        EXPECT_STREQ(date.Export(-1), c.pszKey) << c.pszText;
        // A blank key starts with a space and a real one with a digit, so its first byte tells
        // whether the date must be empty.
        EXPECT_EQ(date.IsEmpty(), *c.pszKey == ' ') << c.pszText;
    }

    // Dates out of range print as they normalise: the first and last years,
    // a day past its month's end, a month past twelve.
    const struct
    {
        CDate date;
        const char* pszDisplay;
        const char* pszKey;
    } aNormalised[] = {
        {CDate(1, 1, 1), "01/01/0001", "00010101"},
        {CDate(31, 12, 9999), "31/12/9999", "99991231"},
        {CDate(40, 2, 2001), "28/02/2001", "20010228"},
        {CDate(5, 13, 20000), "05/12/9999", "99991205"},
        {CDate(9, 10, 1987), "09/10/1987", "19871009"},
    };
    for (const auto& c : aNormalised)
    {
        // Nothing is carried into the next month or year: CDate(5, 13, 20000) has its year held at
        // 9999 and its month at 12, and day 5 stays, giving 05/12/9999.
        EXPECT_STREQ(c.date.Export(-2), c.pszDisplay) << c.pszKey;
        EXPECT_STREQ(c.date.Export(-1), c.pszKey) << c.pszKey;
    }

    CDate date(7, 8, 2010);
    // Without a text, -1 empties the date it is called on. Make does the same but hands back a
    // date, so the calls below can be chained on a temporary.
    date.Import(-1);
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_STREQ(CDate().Make("07/08/2010", -2).DtoS(), "20100807");
    EXPECT_TRUE(CDate(7, 8, 2010).Make(-1).IsEmpty());
}

// Every day of a few years, and parts out of range on every side: the
// display and key forms are the date's digits as it normalises (the month
// and year clamped, then the day to its month), and the stored form reads
// back as the date it names, the empty date where it names none. A byte
// just outside the digits anywhere reads as Import(-1) reads it.
TEST(CDateTest, ExportAndTheStoredFormAgreeWithTheCalendar)
{
    // Takes months 1 to 12 only, since the month indexes the table. 1900 divides by 100 but not by
    // 400, so its February has 28 days; that of 2000 has 29.
    const auto daysIn = [](int nMonth, int nYear) {
        static const int s_aDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
        return nMonth == 2 && bLeap ? 29 : s_aDays[nMonth - 1];
    };
    char szWanted[16];
    for (int nYear : {-5, 1, 99, 100, 999, 1000, 1899, 1900, 1999, 2000, 2023, 2024, 9999, 10000})
        for (int nMonth = -1; nMonth <= 14; ++nMonth)
            for (int nDay = -1; nDay <= 33; ++nDay)
            {
                const CDate date(nDay, nMonth, nYear);
                // Zero is not clamped like other parts out of range: day 0 makes the date empty,
                // while day -1 becomes day 1.
                if (nDay == 0 || nMonth == 0)
                {
                    EXPECT_STREQ(date.Export(-2), "          ");
                    continue;
                }
                const int nY = std::clamp(nYear, 1, 9999);
                const int nM = std::clamp(nMonth, 1, 12);
                // The month and year must be clamped first, as they set the day's upper bound:
                // 33/2/10000 falls in February 9999, not a leap year, and becomes 28/02/9999.
                const int nD = std::clamp(nDay, 1, daysIn(nM, nY));
                std::snprintf(szWanted, sizeof szWanted, "%02d/%02d/%04d", nD, nM, nY);
                EXPECT_STREQ(date.Export(-2), szWanted) << nDay << " " << nMonth << " " << nYear;
                std::snprintf(szWanted, sizeof szWanted, "%04d%02d%02d", nY, nM, nD);
                EXPECT_STREQ(date.Export(-1), szWanted) << nDay << " " << nMonth << " " << nYear;
                // These parts have no eight-digit form: -1 would print a minus sign and 10000 a
                // fifth year digit.
                if (nYear < 1 || nYear > 9999 || nMonth < 0 || nDay < 0)
                    continue;
                std::snprintf(szWanted, sizeof szWanted, "%04d%02d%02d", nYear, nMonth, nDay);
                const CDate stored = CDate::FromStored(szWanted);
                // FromStored refuses what the constructor clamps: 20230230 reads as empty, though
                // CDate(30, 2, 2023) prints 28/02/2023. The month is tested first, so that daysIn
                // is not called with 13 or 14.
                const bool bReal = nMonth <= 12 && nDay <= daysIn(nMonth, nYear);
                EXPECT_EQ(stored.IsEmpty(), !bReal) << szWanted;
                if (bReal)
                    EXPECT_STREQ(stored.Export(-1), szWanted);
            }
    // In ASCII '/' comes just before '0' and ':' just after '9'; 0xB0 is '0' with its top bit set,
    // which a check of the low bits alone would take for a digit.
    for (size_t nAt = 0; nAt < 8; ++nAt)
        for (const char c : {'/', ':', ' ', '\xb0'})
        {
            std::string strText = "20240229";
            strText[nAt] = c;
            CDate imported;
            if (!imported.Import(strText.c_str(), -1))
                imported.Clear();
            EXPECT_STREQ(CDate::FromStored(strText).Export(-1), imported.Export(-1)) << strText;
        }
}

TEST(CDateTest, MonthAndYearArithmeticClampsTheDay)
{
    struct Case
    {
        CDate from;
        int nMonths;
        int nYears;
        const char* pszExpected;
    };
    const Case aCases[] = {
        {CDate(31, 1, 2004), 1, 0, "29/02/2004"},
        {CDate(31, 1, 2005), 1, 0, "28/02/2005"},
        {CDate(31, 3, 2005), -1, 0, "28/02/2005"},
        {CDate(15, 11, 2004), 3, 0, "15/02/2005"},
        {CDate(15, 1, 2004), -13, 0, "15/12/2002"},
        {CDate(31, 5, 2004), 0, 0, "31/05/2004"},
        {CDate(29, 2, 2004), 0, 1, "28/02/2005"},
        {CDate(29, 2, 2004), 0, 4, "29/02/2008"},
        {CDate(29, 2, 2000), 0, 100, "28/02/2100"},
    };
    for (const Case& c : aCases)
    {
        // AddMonth and AddYear change the date in place, so they work on a copy and the starting
        // date is still there for the failure message.
        CDate date = c.from;
        date.AddMonth(c.nMonths).AddYear(c.nYears);
        EXPECT_STREQ(date.Export(-2), c.pszExpected) << c.from.Export(-2).c_str();
    }

    // A day set past the month's end is brought into the month by AddMonth(0).
    CDate date(15, 2, 2005);
    date.SetDay(31);
    EXPECT_FALSE(date.IsValid());
    date.AddMonth(0);
    EXPECT_STREQ(date.Export(-2), "28/02/2005");

    CDate empty;
    EXPECT_TRUE(empty.AddMonth(1).IsEmpty());
}

TEST(CDateTest, DayArithmeticAndDaysBetween)
{
    EXPECT_STREQ((CDate(28, 2, 2004) + 1).Export(-2), "29/02/2004");
    EXPECT_STREQ((CDate(1, 3, 2005) - 1).Export(-2), "28/02/2005");
    EXPECT_STREQ((CDate(31, 12, 1999) + 1).Export(-2), "01/01/2000");
    EXPECT_EQ(CDate::DaysBetween(CDate(1, 1, 2004), CDate(1, 1, 2005)), 366);
    EXPECT_EQ(CDate::DaysBetween(CDate(1, 3, 2005), CDate(1, 2, 2005)), -28);
    // The operator takes the right date from the left, while DaysBetween counts from its first
    // argument to its second, so the same pair goes in the opposite order.
    EXPECT_EQ(CDate(10, 1, 2005) - CDate(1, 1, 2005), 9);
    EXPECT_EQ(CDate::DaysBetween(CDate(), CDate(1, 1, 2005)), 0);
    EXPECT_TRUE((CDate() + 5).IsEmpty());
}

TEST(CDateTest, OrderingEmptyFirstAndAsDate3Agrees)
{
    // Must stay in ascending order, empty date first, because the loop compares neighbours only.
    // 31/1/1900 beside 1/2/1900 covers the step over a month's end.
    std::vector<CDate> aDates = {CDate(),          CDate(1, 1, 1900),  CDate(2, 1, 1900), CDate(31, 1, 1900),
                                 CDate(1, 2, 1900), CDate(28, 2, 2004), CDate(29, 2, 2004), CDate(1, 1, 2100),
                                 CDate(31, 12, 4000)};
    // A space sorts just below '!', so the blank form of the empty date comes before that of
    // 1/1/1900.
    EXPECT_STREQ(CDate().AsDate3(), "   ");
    EXPECT_STREQ(CDate(1, 1, 1900).AsDate3(), "!!!");
    for (size_t i = 1; i < aDates.size(); ++i)
    {
        EXPECT_LT(aDates[i - 1], aDates[i]) << i;
        EXPECT_LT(aDates[i - 1].AsDate3(), aDates[i].AsDate3()) << i;
        EXPECT_EQ(aDates[i].AsDate3().GetLength(), 3);
    }
    EXPECT_EQ(CDate(), CDate());
    EXPECT_TRUE(CDate() < CDate(1, 1, 1));
}

TEST(CDateTest, NamesAndWeekdays)
{
    // Weekdays count from 1 for Sunday, which makes Friday 6; 0 is kept for the empty date.
    CDate date(5, 3, 2004);  // a Friday
    EXPECT_EQ(date.GetDayOfWeek(), 6);
    EXPECT_STREQ(date.GetDayOfWeekStr(), "Friday");
    EXPECT_STREQ(date.GetMonthStr(), "March");
    EXPECT_EQ(CDate(7, 3, 2004).GetDayOfWeek(), 1);  // Sunday
    EXPECT_EQ(CDate(1, 1, 1970).GetDayOfWeek(), 5);   // Thursday
    // A count of days from 1/1/1970 is -1 here, and % in C++ keeps the sign, so a weekday taken
    // from such a count needs its remainder made positive.
    EXPECT_EQ(CDate(31, 12, 1969).GetDayOfWeek(), 4);
    EXPECT_EQ(CDate().GetDayOfWeek(), 0);
    EXPECT_STREQ(CDate().GetMonthStr(), "");
}

TEST(CDateTest, TodayComesFromTheClock)
{
    CClock::SetToday(29, 2, 2008);
    EXPECT_STREQ(CDate::GetSysDate().Export(-2), "29/02/2008");
    // Without this the fixed day would still be in force for whatever asks for today later in the
    // process.
    CClock::UseSystemClock();
    EXPECT_FALSE(CDate::GetSysDate().IsEmpty());
}

TEST(CDateTest, IncrementByUnits)
{
    struct Case
    {
        const char* pszType;
        int nMultiple;
        const char* pszExpected;
    };
    // Unit letters are case-sensitive, and one that is not known leaves the date as it was: "d"
    // and "X" both keep 31/01/2004. Two weeks are 14 days, and a month from 31 January is clamped
    // to the 29th.
    const Case aCases[] = {
        {"D", 3, "03/02/2004"}, {"W", 2, "14/02/2004"}, {"M", 1, "29/02/2004"},
        {"Y", 1, "31/01/2005"}, {"d", 3, "31/01/2004"}, {"X", 1, "31/01/2004"},
    };
    for (const Case& c : aCases)
    {
        CDate date(31, 1, 2004);
        CDateIncrement increment(c.pszType, c.nMultiple);
        increment.Increment(date);
        EXPECT_STREQ(date.Export(-2), c.pszExpected) << c.pszType;
    }
    CDateIncrement increment("D", 1);
    // Changing the unit keeps the multiple of 1. Still counting days, the result would be
    // 31/01/2005.
    increment.SetIncrementType("M");
    CDate date(30, 1, 2005);
    EXPECT_STREQ(increment.Increment(date).Export(-2), "28/02/2005");
}
