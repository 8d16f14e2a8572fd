// CDate: a calendar date (years 1 to 9999) or the empty date, and
// CDateIncrement, which steps a date by days, weeks, months or years.
//
// Text forms (the format argument of Export, Import and Make):
//   -2  display form "dd/mm/yyyy", also the key form of several tables; the
//       empty date is 10 blanks. Import accepts one or two digits for day
//       and month, four for the year, '/', '-' or '.' between them, blanks
//       around; a blank text gives the empty date.
//   -1  key form "YYYYMMDD" (as DtoS); the empty date is 8 blanks.
// AsDate3 gives a three-byte form that sorts like the dates: the days since
// 1 January 1900 written in base 94 with the printable bytes '!' (0) to '~'
// (93), most significant first; it covers 1900-01-01 to 4174-01-13, earlier
// and later dates clamp to "!!!" and "~~~", and the empty date is 3 blanks
// (which sorts before every date).
//
// The parts may be set one at a time, so a date may briefly hold a day its
// month lacks (31 in February); AddMonth(0) clamps it to the month's end and
// every calculation clamps the same way. The empty date sorts before every
// date and stays empty under arithmetic. Today comes from CClock, which tests
// may fix. A plain value: any thread may use its own copies.
#pragma once

#include "QORDB32/Text.h"

#include <string_view>

class CDBViewOuter;

class CDate
{
public:
    CDate() = default;  // the empty date
    CDate(int nDay, int nMonth, int nYear) : m_nDay(nDay), m_nMonth(nMonth), m_nYear(nYear) {}

    // Today by CClock.
    [[nodiscard]] static CDate GetSysDate();

    // Text forms (see the file header). Unknown formats are treated as -2.
    [[nodiscard]] CText Export(int nFormat = -2) const;
    // Reads pszText in nFormat. A bad text (not a date, or a day the month
    // lacks) leaves the date empty and returns false; a blank text gives the
    // empty date and returns true.
    [[nodiscard]] bool Import(const char* pszText, int nFormat = -2);
    // The key form's text as Import(-1) reads it, the empty date where that
    // fails. (Eight digits, the form a table stores, are taken apart
    // without a scan for the others: a report reads a date of every line.)
    [[nodiscard]] static CDate FromStored(std::string_view svText);
    // Makes the date empty (callers pass -1).
    void Import(int nFormat) { (void)nFormat; Clear(); }
    // Import that returns the date, for chaining; a bad text gives the
    // empty date.
    CDate& Make(const char* pszText, int nFormat = -2);
    CDate& Make(int nFormat) { Import(nFormat); return *this; }
    void Clear() { m_nDay = m_nMonth = m_nYear = 0; }

    // True when any part is unset (0).
    [[nodiscard]] bool IsEmpty() const { return m_nDay == 0 || m_nMonth == 0 || m_nYear == 0; }
    // False for the empty date and for a day its month lacks.
    [[nodiscard]] bool IsValid() const;

    [[nodiscard]] CText DtoS() const { return Export(-1); }
    [[nodiscard]] CText AsDate3() const;

    int GetDay() const { return m_nDay; }
    int GetMonth() const { return m_nMonth; }
    int GetYear() const { return m_nYear; }
    void SetDay(int nDay) { m_nDay = nDay; }
    void SetMonth(int nMonth) { m_nMonth = nMonth; }
    void SetYear(int nYear) { m_nYear = nYear; }
    // 1 = Sunday to 7 = Saturday; 0 for the empty date.
    [[nodiscard]] int GetDayOfWeek() const;
    // 0 = Sunday to 6 = Saturday, the numbering weekday settings are stored
    // in (issue arrival days); -1 for the empty date.
    [[nodiscard]] int GetWeekdayIndex() const { return GetDayOfWeek() - 1; }
    // English names ("Sunday", "January"); empty for the empty date.
    [[nodiscard]] CText GetDayOfWeekStr() const;
    [[nodiscard]] CText GetMonthStr() const;
    // Name of month 1-12, or "" outside.
    static const char* MonthName(int nMonth);

    // Calendar months forward (negative: back), the day clamped to the new
    // month's end: 31/01 + 1 month = 28/02 or 29/02. AddMonth(0) just clamps.
    CDate& AddMonth(int nMonths);
    // Years forward or back; 29/02 becomes 28/02 in a common year.
    CDate& AddYear(int nYears) { return AddMonth(nYears * 12); }

    CDate& operator+=(long nDays);
    CDate& operator-=(long nDays) { return *this += -nDays; }
    friend CDate operator+(CDate date, long nDays) { return date += nDays; }
    friend CDate operator-(CDate date, long nDays) { return date -= nDays; }
    // Days from b to a (a - b); 0 when either is empty.
    friend long operator-(const CDate& a, const CDate& b) { return DaysBetween(b, a); }
    // Days from a to b: positive when b is later; 0 when either is empty.
    [[nodiscard]] static long DaysBetween(const CDate& a, const CDate& b);

    // -1, 0 or 1; the empty date sorts first and equals another empty date.
    [[nodiscard]] int Compare(const CDate& other) const;
    friend bool operator==(const CDate& a, const CDate& b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CDate& a, const CDate& b) { return a.Compare(b) != 0; }
    friend bool operator<(const CDate& a, const CDate& b) { return a.Compare(b) < 0; }
    friend bool operator<=(const CDate& a, const CDate& b) { return a.Compare(b) <= 0; }
    friend bool operator>(const CDate& a, const CDate& b) { return a.Compare(b) > 0; }
    friend bool operator>=(const CDate& a, const CDate& b) { return a.Compare(b) >= 0; }

    // Steps over the library calendar (a view of the calendar table; a day
    // is closed when its DAY is "W" or "H"); pszOpenDays optionally limits
    // the weekdays that count as open. They move this date and return it.
    // Implemented with the calendar table in DateWorkDays.cpp.
    CDate& NextWorkDay(CDBViewOuter* pCalendar, const char* pszOpenDays = nullptr);
    CDate& PrevWorkDay(CDBViewOuter* pCalendar);
    CDate& ForwardWorkDays(int nDays, CDBViewOuter* pCalendar, const char* pszOpenDays);

    // Days since 1 January 1970 of a valid date (clamped first).
    [[nodiscard]] long ToSerial() const;
    static CDate FromSerial(long nSerial);

private:
    // Clamps the day to the month's end (and the month to 1-12).
    void Normalise();

    int m_nDay = 0;    // 1-31, 0 when empty
    int m_nMonth = 0;  // 1-12, 0 when empty
    int m_nYear = 0;   // 1-9999, 0 when empty
};

class CDateIncrement
{
public:
    // pszType: "D" days, "W" weeks, "M" months, "Y" years (first letter
    // counts, upper case only); nMultiple: how many units one step is.
    CDateIncrement(const char* pszType = "D", int nMultiple = 1) : m_nMultiple(nMultiple) { SetIncrementType(pszType); }

    void SetIncrementType(const char* pszType) { m_cType = pszType ? pszType[0] : '\0'; }
    char GetIncrementType() const { return m_cType; }
    void SetMultiple(int nMultiple) { m_nMultiple = nMultiple; }
    int GetMultiple() const { return m_nMultiple; }

    // Steps date by one increment in place and returns it; an unknown type
    // or an empty date leaves it unchanged.
    CDate& Increment(CDate& date) const;

private:
    char m_cType;      // 'D', 'W', 'M' or 'Y'
    int m_nMultiple;   // units per step
};
