// The system's clock: the system time unless a test fixed it.
#include "QORDB32/Clock.h"

#include <atomic>
#include <ctime>

namespace {

// Fixed "now" in seconds; kSystem means read the system clock.
constexpr std::int64_t kSystem = INT64_MIN;
std::atomic<std::int64_t> g_nFixedNow{kSystem};

} // namespace

std::int64_t CClock::Now()
{
    // Loaded once, so the test and the result use the same value even if another thread changes
    // the clock in between.
    std::int64_t nFixed = g_nFixedNow.load();
    return nFixed != kSystem ? nFixed : static_cast<std::int64_t>(std::time(nullptr));
}

bool CClock::ToLocal(std::int64_t nTime, int& nDay, int& nMonth, int& nYear, int& nHour, int& nMinute, int& nSecond)
{
    std::time_t t = static_cast<std::time_t>(nTime);
    std::tm tmLocal{};
    // Fills the caller's own buffer, so threads do not share a result; on failure the output
    // arguments are left untouched.
    if (!localtime_r(&t, &tmLocal))
        return false;
    nDay = tmLocal.tm_mday;
    nMonth = tmLocal.tm_mon + 1;
    nYear = tmLocal.tm_year + 1900;
    nHour = tmLocal.tm_hour;
    nMinute = tmLocal.tm_min;
    nSecond = tmLocal.tm_sec;
    return true;
}

void CClock::GetToday(int& nDay, int& nMonth, int& nYear)
{
    int nHour, nMinute, nSecond;
    if (!ToLocal(Now(), nDay, nMonth, nYear, nHour, nMinute, nSecond))
        nDay = nMonth = nYear = 0;
}

void CClock::SetNow(std::int64_t nTime)
{
    // A time equal to the marker is moved on by a second, as storing it would switch back to the
    // system clock.
    g_nFixedNow.store(nTime == kSystem ? kSystem + 1 : nTime);
}

void CClock::SetToday(int nDay, int nMonth, int nYear)
{
    std::tm tmLocal{};
    tmLocal.tm_mday = nDay;
    tmLocal.tm_mon = nMonth - 1;
    tmLocal.tm_year = nYear - 1900;
    tmLocal.tm_hour = 12;
    // Lets mktime work out whether summer time applies on that date. It also carries days over: 31
    // April becomes 1 May.
    tmLocal.tm_isdst = -1;
    SetNow(static_cast<std::int64_t>(std::mktime(&tmLocal)));
}

void CClock::UseSystemClock()
{
    g_nFixedNow.store(kSystem);
}
