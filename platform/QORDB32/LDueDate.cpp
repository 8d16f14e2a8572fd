/*
 * Declares the loan rules and answers two names that no stored field carries. The getters catch
 * those names, in upper or lower case, and pass other names on to the base class. The day count is
 * worked out at each read: PeriodDaysFromToday takes the rule's length and unit from the current
 * record and has AddPeriod apply them to today's date.
 */
#include "QORDB32/LDueDate.h"

#include "QORDB32/LType.h"
#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLDueDate::Definition()
{
    static const STableDef def{
        "LDuedate",
        {
            {"BORRCAT", 'C', 1},
            {"LOANTYPE", 'C', 1},
            {"PERIODDAYS", 'N', 4},
            {"UNIT", 'C', 1},
            {"DUEDATE", 'D', 8},
            {"FINECODE", 'C', 1},
        },
        {
            {"BORRCAT+LOANTYPE"},  // 1: CLDueDate
        },
        {
            {"LType", "LOANTYPE", &NewLinkView<CLType>},
        },
    };
    return def;
}

CLDueDate::CLDueDate() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLDueDate::NewView() { return CopyViewSettings(*this, new CLDueDate); }

namespace
{
// Computed rather than stored: the loan rule dialog writes the period and
// its unit only, and a stored copy of the day count was never kept up to
// date, so a rule made there gave loans due today.
constexpr const char* kPeriodDaysFromToday = "PERIODDAYS_FROM_TODAY";
} // namespace

CText CLDueDate::GetString(const char* pszName, int nTrim)
{
    // The description is read over the LType link, so it follows the rule's LOANTYPE.
    if (pszName && strcasecmp(pszName, "LOANTYPE_DESC") == 0)
        return CDBViewOuter::GetString("LOANTYPE") + " " + CDBViewOuter::GetString("LType->DESC");
    if (pszName && strcasecmp(pszName, kPeriodDaysFromToday) == 0)
        return CText().FromLong(PeriodDaysFromToday());
    return CDBViewOuter::GetString(pszName, nTrim);
}

long CLDueDate::GetLong(const char* pszName)
{
    if (pszName && strcasecmp(pszName, kPeriodDaysFromToday) == 0)
        return PeriodDaysFromToday();
    return CDBViewOuter::GetLong(pszName);
}

double CLDueDate::GetDouble(const char* pszName)
{
    if (pszName && strcasecmp(pszName, kPeriodDaysFromToday) == 0)
        return static_cast<double>(PeriodDaysFromToday());
    return CDBViewOuter::GetDouble(pszName);
}

long CLDueDate::PeriodDaysFromToday()
{
    const CDate today = CDate::GetSysDate();
    const CText strUnit = CDBViewOuter::GetString("UNIT");
    // Going through a real date gives months and years their true length: 2 with W is 14 days,
    // while 1 with M is 31 days from 1 March and 30 from 1 April.
    return AddPeriod(today, CDBViewOuter::GetLong("PERIODDAYS"), strUnit.c_str()) - today;
}

CDate CLDueDate::AddPeriod(const CDate& from, long nLength, const char* pszUnit)
{
    CDate date = from;
    if (date.IsEmpty())
        return date;
    // Only the first character counts, and only as a capital: "w", an empty unit or null falls to
    // the default and adds plain days.
    switch (pszUnit ? pszUnit[0] : 0)
    {
    case 'W': date += 7 * nLength; break;
    case 'M': date.AddMonth(static_cast<int>(nLength)); break;
    case 'Y': date.AddYear(static_cast<int>(nLength)); break;
    default: date += nLength; break;
    }
    return date;
}
