/*
 * Declares the calendar table, one date with its day mark and counters, and keeps it ordered by
 * DTOS(DATE). Key turns a displayed date into the form that index holds, and GetString adds a
 * computed date with weekday.
 */
#include "VUMAX32/LCalendr.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLCalendr::Definition()
{
    static const STableDef def{
        "LCalendr",
        {
            {"DATE", 'D', 8},
            {"DAY", 'C', 1},
            {"CYCLE", 'C', 1},
            {"LOANS", 'N', 10},
            {"RENEWALS", 'N', 10},
            {"STAFFCOUNT", 'N', 10},
            {"OPACCOUNT", 'N', 10},
            {"WEBCOUNT", 'N', 10},
        },
        {
            {"DTOS(DATE)"},  // 1: CLCalendr
        },
        {},
    };
    return def;
}

CLCalendr::CLCalendr() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLCalendr::NewView() { return CopyViewSettings(*this, new CLCalendr); }

CText CLCalendr::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    CDate date;
    // Converts only under order 1 and only text with a slash that imports as a date: 5 March 2024
    // becomes "20240305". Anything else, such as a key already in that form, passes unchanged.
    if (pszPart1 && GetOrder() == 1 && CText(pszPart1).AllTrim().Find('/') >= 0 && date.Import(pszPart1, -2))
        return CDBViewOuter::Key(date.DtoS(), pszPart2, pszPart3, pszPart4);
    return CDBViewOuter::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}

CText CLCalendr::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "DATE_DAYS") == 0)
    {
        CDate date = GetDate("DATE");
        // An empty date gives empty text, not a lone space.
        return date.IsEmpty() ? CText() : date.Export(-2) + " " + date.GetDayOfWeekStr();
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}
