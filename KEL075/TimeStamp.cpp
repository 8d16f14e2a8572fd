/*
 * Formats the local time as weekday, day, month name, year and clock time; the day goes without a
 * leading zero, hours, minutes and seconds take two digits.
 */
#include "TimeStamp.h"

#include "QORDB32/Clock.h"
#include "QORDB32/Date.h"

#include <cstdio>

CText PluginTimeStamp()
{
    int nDay = 0, nMonth = 0, nYear = 0, nHour = 0, nMinute = 0, nSecond = 0;
    if (!CClock::ToLocal(CClock::Now(), nDay, nMonth, nYear, nHour, nMinute, nSecond))
        return CText();
    const CDate date(nDay, nMonth, nYear);
    char sz[128];
    std::snprintf(sz, sizeof sz, "%s, %d %s %d %02d:%02d:%02d", date.GetDayOfWeekStr().c_str(), nDay,
                  date.GetMonthStr().c_str(), nYear, nHour, nMinute, nSecond);
    return CText(sz);
}
