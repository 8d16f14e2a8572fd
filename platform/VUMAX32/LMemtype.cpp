/*
 * Describes the LMemtype table, keeps its views on the CODE index, and works out where a
 * membership period ends from values the caller passes in, without reading a record.
 */
#include "VUMAX32/LMemtype.h"

#include "QORDB32/Tables.h"

const STableDef& CLMemtype::Definition()
{
    static const STableDef def{
        "LMemtype",
        {
            {"CODE", 'C', 3},
            {"DESC", 'C', 30},
            {"PERIOD", 'N', 4},
            {"UNIT", 'C', 1},
            {"EXPIRY", 'D', 8},
        },
        {
            {"CODE"},  // 1: CLMemtype
        },
        {},
    };
    return def;
}

CLMemtype::CLMemtype() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLMemtype::NewView() { return CopyViewSettings(*this, new CLMemtype); }

CDate CLMemtype::PeriodEnd(const CDate& start, const CDate& fixedExpiry, long nPeriod, const char* pszUnit)
{
    if (!fixedExpiry.IsEmpty())
        return fixedExpiry;
    CDate end = start;
    // Only the first character counts, and a null or empty unit adds nothing. Two "W" from 1 March
    // give 15 March.
    switch (pszUnit ? pszUnit[0] : '\0')
    {
    case 'D': end += nPeriod; break;
    case 'W': end += nPeriod * 7; break;
    case 'M': end.AddMonth(static_cast<int>(nPeriod)); break;
    case 'Y': end.AddYear(static_cast<int>(nPeriod)); break;
    default: break;
    }
    return end;
}
