// CDate and CDateIncrement, over a day count (days since 1970-01-01 in the
// proleptic Gregorian calendar). The work-day steps live in DateWorkDays.cpp.
#include "QORDB32/Date.h"

#include "QORDB32/Clock.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Converts dates between day, month and year parts, a running day count and several text forms.
// Day steps, differences, comparison, weekday and the three-byte key go through ToSerial, which
// clamps a copy of the parts; FromSerial clamps the count on the way back, so stepped dates stay
// within years 1 to 9999. Month and year steps work on the parts and then clamp the day. Text
// enters through Import or FromStored, which yield a valid date or the empty one, and leaves
// through Export.
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

bool IsLeapYear(int nYear)
{
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int DaysInMonth(int nMonth, int nYear)
{
    static const int s_aDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12)
        return 0;
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : s_aDays[nMonth - 1];
}

// Days since 1970-01-01 of a civil date: shift the year to start in March so
// the leap day is the last of the year, then count 400-year eras.
long DaysFromCivil(int nYear, int nMonth, int nDay)
{
    nYear -= nMonth <= 2;
    const long nEra = (nYear >= 0 ? nYear : nYear - 399) / 400;
    const long nYearOfEra = nYear - nEra * 400;
    // With March as month 0 the first term gives the days before each month: 0, 31, 61, 92 and so
    // on. For 1970-01-01 the month index is 10, so (1530 + 2) / 5 = 306; in year 369 of era 4 the
    // day of era is 135080, and 584388 + 135080 - 719468 = 0.
    const long nDayOfYear = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
    const long nDayOfEra = nYearOfEra * 365 + nYearOfEra / 4 - nYearOfEra / 100 + nDayOfYear;
    return nEra * 146097 + nDayOfEra - 719468;
}

void CivilFromDays(long nSerial, int& nYear, int& nMonth, int& nDay)
{
    nSerial += 719468;
    // Integer division truncates toward zero, so a negative count is lowered first to make the era
    // round down.
    const long nEra = (nSerial >= 0 ? nSerial : nSerial - 146096) / 146097;
    const long nDayOfEra = nSerial - nEra * 146097;
    // Leap days are taken out before dividing by 365, so a leap year's last day does not spill
    // into the next year. 2000-02-29 is day 146096 of its era: 146096 - 100 + 4 - 1 = 145999 gives
    // year 399, where 146000 would give 400.
    const long nYearOfEra = (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365;
    const long nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
    // Inverts the month-start formula: day 30 gives 152 / 153 = 0 (March), day 31 gives 157 / 153
    // = 1 (April).
    const long nMonthIndex = (5 * nDayOfYear + 2) / 153;
    nDay = static_cast<int>(nDayOfYear - (153 * nMonthIndex + 2) / 5 + 1);
    nMonth = static_cast<int>(nMonthIndex < 10 ? nMonthIndex + 3 : nMonthIndex - 9);
    nYear = static_cast<int>(nYearOfEra + nEra * 400 + (nMonth <= 2));
}

// "00" to "99", each number's two digits at twice the number.
constexpr auto s_aDigitPairs = [] {
    std::array<char, 200> a{};
    for (int n = 0; n < 100; ++n)
    {
        a[static_cast<size_t>(2 * n)] = static_cast<char>('0' + n / 10);
        a[static_cast<size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
    }
    return a;
}();

const long kSerialMin = DaysFromCivil(kMinYear, 1, 1);
const long kSerialMax = DaysFromCivil(kMaxYear, 12, 31);
const long kSerial1900 = DaysFromCivil(1900, 1, 1);

// Reads 1 to nMaxDigits digits at str[i]; -1 when there are none.
int ReadDigits(const std::string& str, size_t& i, size_t nMaxDigits)
{
    // On return i stands on the first character not taken; Import relies on this to check field
    // lengths and find separators.
    size_t nStart = i;
    int nValue = 0;
    while (i < str.size() && i - nStart < nMaxDigits && str[i] >= '0' && str[i] <= '9')
        nValue = nValue * 10 + (str[i++] - '0');
    return i == nStart ? -1 : nValue;
}

} // namespace

CDate CDate::GetSysDate()
{
    CDate date;
    CClock::GetToday(date.m_nDay, date.m_nMonth, date.m_nYear);
    return date;
}

bool CDate::IsValid() const
{
    return !IsEmpty() && m_nYear >= kMinYear && m_nYear <= kMaxYear && m_nMonth >= 1 && m_nMonth <= 12 &&
           m_nDay >= 1 && m_nDay <= DaysInMonth(m_nMonth, m_nYear);
}

void CDate::Normalise()
{
    if (IsEmpty())
        return;
    // Month and year must be clamped before the day: DaysInMonth needs both and returns 0 for a
    // bad month, which would give std::clamp an upper bound below its lower one.
    m_nMonth = std::clamp(m_nMonth, 1, 12);
    m_nYear = std::clamp(m_nYear, kMinYear, kMaxYear);
    m_nDay = std::clamp(m_nDay, 1, DaysInMonth(m_nMonth, m_nYear));
}

// Clamps a copy, so the date itself keeps the parts it was given. Normalise skips an empty date
// and its zeros would enter the day count, so callers test IsEmpty first.
long CDate::ToSerial() const
{
    CDate date(*this);
    date.Normalise();
    return DaysFromCivil(date.m_nYear, date.m_nMonth, date.m_nDay);
}

CDate CDate::FromSerial(long nSerial)
{
    CDate date;
    CivilFromDays(std::clamp(nSerial, kSerialMin, kSerialMax), date.m_nYear, date.m_nMonth, date.m_nDay);
    return date;
}

CText CDate::Export(int nFormat) const
{
    if (IsEmpty())
        return CText(nFormat == -1 ? 8 : 10, ' ');
    // A report prints dates by the hundred thousand: the digits are written
    // directly, two at a time (a normalised date's year has four digits,
    // its month and day two each), not through a formatting call. A date
    // as a record holds it lies in range already, a day up to the 28th in
    // every month: only another is normalised.
    CDate date(*this);
    if (!(m_nDay >= 1 && m_nDay <= 28 && m_nMonth >= 1 && m_nMonth <= 12 && m_nYear >= kMinYear &&
          m_nYear <= kMaxYear))
        date.Normalise();
    // nValue must be 0 to 99, as it indexes the pair table directly; that is why the year goes out
    // as two halves, 2024 as 20 and 24.
    const auto put = [](char* psz, int nValue) {
        psz[0] = s_aDigitPairs[static_cast<size_t>(2 * nValue)];
        psz[1] = s_aDigitPairs[static_cast<size_t>(2 * nValue + 1)];
    };
    char szBuffer[10];
    if (nFormat == -1)
    {
        put(szBuffer, date.m_nYear / 100);
        put(szBuffer + 2, date.m_nYear % 100);
        put(szBuffer + 4, date.m_nMonth);
        put(szBuffer + 6, date.m_nDay);
        return CText(std::string(szBuffer, 8));
    }
    put(szBuffer, date.m_nDay);
    szBuffer[2] = '/';
    put(szBuffer + 3, date.m_nMonth);
    szBuffer[5] = '/';
    put(szBuffer + 6, date.m_nYear / 100);
    put(szBuffer + 8, date.m_nYear % 100);
    return CText(std::string(szBuffer, 10));
}

// Import hands eight digits to this method, and this method hands Import the other texts, so the
// two cannot call each other endlessly. Eight digits that form no valid date, such as 20230229,
// give the empty date.
CDate CDate::FromStored(std::string_view svText)
{
    if (svText.size() == 8 && std::all_of(svText.begin(), svText.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        const auto digits = [svText](size_t nFrom, size_t nCount) {
            int n = 0;
            for (size_t i = nFrom; i < nFrom + nCount; ++i)
                n = n * 10 + (svText[i] - '0');
            return n;
        };
        const CDate date(digits(6, 2), digits(4, 2), digits(0, 4));
        return date.IsValid() ? date : CDate();
    }
    CDate date;
    if (!date.Import(std::string(svText).c_str(), -1))
        date.Clear();
    return date;
}

bool CDate::Import(const char* pszText, int nFormat)
{
    Clear();
    // The stored form, read for every date of every record a walk reads:
    // eight digits (or blanks) need no copy of the text.
    if (nFormat == -1 && pszText)
    {
        size_t nLength = 0;
        bool bDigits = true, bBlank = true;
        // Stops after nine characters: a length of 9 only means "too long", which rules out both
        // shortcuts below without reading the rest.
        for (; pszText[nLength] && nLength <= 8; ++nLength)
        {
            const char c = pszText[nLength];
            bDigits = bDigits && c >= '0' && c <= '9';
            bBlank = bBlank && c == ' ';
        }
        if (bBlank && nLength <= 8)
            return true;
        if (bDigits && nLength == 8)
        {
            *this = FromStored(std::string_view(pszText, nLength));
            return !IsEmpty();
        }
    }
    const std::string strText = CText(pszText).AllTrim().str();
    if (strText.empty())
        return true;
    CDate date;
    size_t i = 0;
    if (nFormat == -1)
    {
        if (strText.size() != 8)
            return false;
        // Each field is read only if the one before filled its full width. "2024 131" stops at the
        // blank with i at 4, so the day is not read and the final test on i refuses it.
        date.m_nYear = ReadDigits(strText, i, 4);
        date.m_nMonth = i == 4 ? ReadDigits(strText, i, 2) : -1;
        date.m_nDay = i == 6 ? ReadDigits(strText, i, 2) : -1;
        if (i != 8)
            return false;
    }
    else
    {
        date.m_nDay = ReadDigits(strText, i, 2);
        char cSeparator = i < strText.size() ? strText[i] : '\0';
        if (date.m_nDay < 0 || (cSeparator != '/' && cSeparator != '-' && cSeparator != '.'))
            return false;
        date.m_nMonth = ReadDigits(strText, ++i, 2);
        // The second separator must equal the first: "1/2/2024" passes, "1/2-2024" does not.
        if (date.m_nMonth < 0 || i >= strText.size() || strText[i] != cSeparator)
            return false;
        size_t nYearStart = ++i;
        date.m_nYear = ReadDigits(strText, i, 4);
        if (i - nYearStart != 4 || i != strText.size())
            return false;
    }
    if (!date.IsValid())
        return false;
    *this = date;
    return true;
}

CDate& CDate::Make(const char* pszText, int nFormat)
{
    (void)Import(pszText, nFormat);
    return *this;
}

CText CDate::AsDate3() const
{
    if (IsEmpty())
        return CText(3, ' ');
    // 94 * 94 * 94 - 1 = 830583 is the largest count three digits hold. 2000-01-01 lies 36524 days
    // after 1900-01-01, which is 4 * 8836 + 12 * 94 + 52, so its digits are 4, 12 and 52 and the
    // text is "%-U".
    long nDays = std::clamp(ToSerial() - kSerial1900, 0L, 94L * 94 * 94 - 1);
    char sz[4];
    sz[0] = static_cast<char>('!' + nDays / (94 * 94));
    sz[1] = static_cast<char>('!' + nDays / 94 % 94);
    sz[2] = static_cast<char>('!' + nDays % 94);
    sz[3] = '\0';
    return CText(sz);
}

int CDate::GetDayOfWeek() const
{
    if (IsEmpty())
        return 0;
    // 1970-01-01 was a Thursday (5 in 1 = Sunday numbering).
    long nSerial = ToSerial();
    // The remainder is negative for days before 1970, hence the added 7. Day 0 gives 11 % 7 = 4,
    // Thursday; day -5 gives 6 % 7 = 6, Saturday.
    long nIndex = ((nSerial % 7) + 7 + 4) % 7;  // 0 = Sunday
    return static_cast<int>(nIndex) + 1;
}

CText CDate::GetDayOfWeekStr() const
{
    static const char* const s_aNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    int nDay = GetDayOfWeek();
    return nDay == 0 ? CText() : CText(s_aNames[nDay - 1]);
}

const char* CDate::MonthName(int nMonth)
{
    static const char* const s_aNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    return nMonth >= 1 && nMonth <= 12 ? s_aNames[nMonth - 1] : "";
}

CText CDate::GetMonthStr() const
{
    return IsEmpty() ? CText() : CText(MonthName(m_nMonth));
}

CDate& CDate::AddMonth(int nMonths)
{
    if (IsEmpty())
        return *this;
    // Counting months from year 0 lets one division carry across years in either direction.
    // January 2024 less one month is 24287, which is 2023 * 12 + 11, December 2023. The clamp
    // keeps the index between January of year 1 and December 9999.
    long nIndex = static_cast<long>(m_nYear) * 12 + (m_nMonth - 1) + nMonths;
    nIndex = std::clamp(nIndex, static_cast<long>(kMinYear) * 12, static_cast<long>(kMaxYear) * 12 + 11);
    m_nYear = static_cast<int>(nIndex / 12);
    m_nMonth = static_cast<int>(nIndex % 12) + 1;
    Normalise();
    return *this;
}

CDate& CDate::operator+=(long nDays)
{
    if (!IsEmpty())
        *this = FromSerial(ToSerial() + nDays);
    return *this;
}

long CDate::DaysBetween(const CDate& a, const CDate& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return 0;
    return b.ToSerial() - a.ToSerial();
}

int CDate::Compare(const CDate& other) const
{
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() == other.IsEmpty() ? 0 : IsEmpty() ? -1 : 1;
    // Both sides are clamped by ToSerial, so 31/02/2023 compares equal to 28/02/2023 although the
    // parts differ.
    long n = ToSerial() - other.ToSerial();
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

CDate& CDateIncrement::Increment(CDate& date) const
{
    // A negative multiple steps backwards. Month and year steps start from the date as last
    // clamped, so repeated monthly steps from 31/01/2023 give 28/02 and then 28/03, not 31/03; a
    // caller that wants month ends must step from the original date.
    switch (m_cType)
    {
    case 'D': date += m_nMultiple; break;
    case 'W': date += 7L * m_nMultiple; break;
    case 'M': date.AddMonth(m_nMultiple); break;
    case 'Y': date.AddYear(m_nMultiple); break;
    default: break;
    }
    return date;
}
