// The work-day steps of CDate over the library calendar. A day is closed
// when the calendar has a record for it whose DAY is "W" (weekend) or "H"
// (holiday); a day the calendar does not list is open. An open-days text
// further limits the open days to the weekdays it lists as digits, 1
// (Sunday) to 7 (Saturday) as CDate::GetDayOfWeek counts; an empty text, or
// one that names no weekday, lists them all. Without a calendar (a null or
// closed view) only the open-days text counts.
//
// The calendar view is left standing on the last day looked at, in index 1.
// The empty date stays empty. A search stops after kMaxDaysSearched days:
// a calendar that closes ten years in a row is a broken calendar, and the
// date is then left where the search began rather than looping for ever.
#include "QORDB32/Date.h"

#include "QORDB32/DBView.h"

namespace {

constexpr int kMaxDaysSearched = 3660;

// Weekday mask from an open-days text: bit n for weekday n (1 Sunday).
unsigned OpenWeekdays(const char* pszOpenDays)
{
    unsigned nMask = 0;
    for (const char* p = pszOpenDays ? pszOpenDays : ""; *p; ++p)
        if (*p >= '1' && *p <= '7')
            nMask |= 1u << (*p - '0');
    return nMask ? nMask : 0xFEu;
}

bool IsOpenDay(const CDate& date, CDBViewOuter* pCalendar, unsigned nWeekdays)
{
    if (!(nWeekdays & (1u << date.GetDayOfWeek())))
        return false;
    if (!pCalendar || !pCalendar->IsOpen())
        return true;
    if (pCalendar->GetOrder() != 1)
        pCalendar->SetOrderTo(1);
    // The calendar is keyed by DTOS(DATE); Key is given the YYYYMMDD form,
    // which every calendar class passes through unchanged.
    if (!pCalendar->Seek(pCalendar->Key(date.DtoS())))
        return true;
    const CText strDay = pCalendar->GetString("DAY");
    return strDay != "W" && strDay != "H";
}

// Moves date by nStep days until it is open; false (date unchanged) when no
// open day comes within the search limit.
bool MoveToOpenDay(CDate& date, int nStep, CDBViewOuter* pCalendar, unsigned nWeekdays)
{
    CDate day = date;
    for (int i = 0; i < kMaxDaysSearched; ++i)
    {
        if (IsOpenDay(day, pCalendar, nWeekdays))
        {
            date = day;
            return true;
        }
        day += nStep;
    }
    return false;
}

}  // namespace

CDate& CDate::NextWorkDay(CDBViewOuter* pCalendar, const char* pszOpenDays)
{
    if (!IsEmpty())
    {
        AddMonth(0);
        MoveToOpenDay(*this, 1, pCalendar, OpenWeekdays(pszOpenDays));
    }
    return *this;
}

CDate& CDate::PrevWorkDay(CDBViewOuter* pCalendar)
{
    if (!IsEmpty())
    {
        AddMonth(0);
        MoveToOpenDay(*this, -1, pCalendar, OpenWeekdays(nullptr));
    }
    return *this;
}

CDate& CDate::ForwardWorkDays(int nDays, CDBViewOuter* pCalendar, const char* pszOpenDays)
{
    if (IsEmpty())
        return *this;
    AddMonth(0);
    const unsigned nWeekdays = OpenWeekdays(pszOpenDays);
    CDate day = *this;
    for (int i = 0; i < nDays; ++i)
    {
        day += 1;
        if (!MoveToOpenDay(day, 1, pCalendar, nWeekdays))
            return *this;
    }
    *this = day;
    return *this;
}
