// CClock: the one source of "now" for the whole system, so tests can fix the
// date and time. By default it reads the system clock; SetNow or SetToday fix
// it until UseSystemClock. Local time is the process's time zone (TZ). Any
// thread may call it; the fixed value is an atomic.
#pragma once

#include <cstdint>

class CClock
{
public:
    // Seconds since 1970-01-01 UTC, 64-bit.
    [[nodiscard]] static std::int64_t Now();
    // Today's local date.
    static void GetToday(int& nDay, int& nMonth, int& nYear);
    // The local date and time of nTime as parts (month 1-12); false when
    // the time cannot be broken down.
    [[nodiscard]] static bool ToLocal(std::int64_t nTime, int& nDay, int& nMonth, int& nYear, int& nHour, int& nMinute,
                                      int& nSecond);

    // Fixes the clock at nTime.
    static void SetNow(std::int64_t nTime);
    // Fixes the clock at local noon of the given date.
    static void SetToday(int nDay, int nMonth, int nYear);
    // Back to the system clock.
    static void UseSystemClock();
};
