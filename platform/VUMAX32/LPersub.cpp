/*
 * Describes the LPersub table and computes some of its fields when they are read. FINISH and
 * NEXT_RENEWAL come from a start date, a count and a unit: GetDate sends both to Advanced, and
 * GetString formats what GetDate returns, so text and date agree. What the record stores under
 * those two names is not used by these getters.
 */
#include "VUMAX32/LPersub.h"

#include <cstdio>
#include <strings.h>

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LPeriod.h"

const STableDef& CLPersub::Definition()
{
    static const STableDef def{
        "LPersub",
        {
            {"PERCODE", 'C', 6},
            {"SUBNUMBER", 'N', 2},
            {"DESC", 'C', 40},
            {"DESC_SUB", 'C', 40},
            {"COPIES", 'N', 4},
            {"COST", 'N', 19, 2},
            {"UNIT_PRICE", 'N', 19, 2},
            {"MONTH_QUARTER_PRICE", 'N', 19, 2},
            {"START", 'D', 8},
            {"FINISH", 'D', 8},
            {"SUBUNIT", 'N', 4},
            {"SUBLNGTH", 'C', 1},
            {"RENEWDATE", 'D', 8},
            {"NEXT_RENEWAL", 'D', 8},
            {"RENEWED", 'N', 3},
            {"RENEWUNIT", 'N', 4},
            {"RENEWLNGTH", 'C', 1},
            {"RENEWAUTO", 'L', 1},
            {"BORRCODE", 'C', 14},
            {"ROLLCLASS", 'C', 3},
            {"DISSCODE", 'C', 7},
            {"DISSCODE_6", 'C', 6},
            {"GIFTCMT", 'C', 40},
            {"PAYMENT", 'C', 1},
            {"GENFINE", 'L', 1},
            {"GENISSUES", 'L', 1},
            {"TOBIND", 'L', 1},
            {"OPERATOR", 'N', 6},
        },
        {
            {"PERCODE+STR(SUBNUMBER,2)"},  // 1: CLPersub
        },
        {
            {"PeriodCode", "PERCODE", &NewLinkView<CPeriodCode>},
        },
    };
    return def;
}

CLPersub::CLPersub() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLPersub::NewView() { return CopyViewSettings(*this, new CLPersub); }

CText CLPersub::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "PERCODE_SUBNUMBER_DESC") == 0)
    {
        char szNumber[8];
        // Two digits with a leading zero: subscription 3 reads "03".
        std::snprintf(szNumber, sizeof szNumber, "%02ld", GetLong("SUBNUMBER"));
        return CDBViewOuter::GetString("PERCODE") + " " + CText(szNumber) + "\t" + CDBViewOuter::GetString("DESC");
    }
    if (pszName && strcasecmp(pszName, "DISSCODE_6") == 0)
    {
        CText strCode;
        // Derived from DISSCODE by dropping the dashes: "AB1-234" gives "AB1234".
        const CText strStored = CDBViewOuter::GetString("DISSCODE", 1);
        for (char c : strStored.str())
            if (c != '-')
                strCode += c;
        // An untrimmed read is filled with blanks to six characters, so "AB-12" gives "AB12" and
        // two blanks.
        if (!nTrim)
            while (strCode.GetLength() < 6)
                strCode += ' ';
        return strCode;
    }
    if (pszName && (strcasecmp(pszName, "FINISH") == 0 || strcasecmp(pszName, "NEXT_RENEWAL") == 0))
    {
        const CDate date = GetDate(pszName);
        // An empty date read untrimmed gives eight blanks, the width of a date field.
        return date.IsEmpty() ? CText(nTrim ? "" : "        ") : date.DtoS();
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}

CDate CLPersub::Advanced(const char* pszDate, const char* pszCount, const char* pszUnit, long nLessDays)
{
    // The base getters are named outright, so the stored values are read and the computed fields
    // cannot call themselves.
    CDate date = CDBViewOuter::GetDate(pszDate);
    const long nCount = CDBViewOuter::GetLong(pszCount);
    const CText strUnit = CDBViewOuter::GetString(pszUnit);
    // A missing date, a count of zero or less, or no unit means no result. This also guards the
    // read of the first character below.
    if (date.IsEmpty() || nCount <= 0 || strUnit.IsEmpty())
        return CDate();
    const char c = strUnit.str()[0];
    // Other letters, lower-case ones included, give an empty date.
    if (c != 'D' && c != 'W' && c != 'M' && c != 'Y')
        return CDate();
    CDateIncrement(strUnit.c_str(), static_cast<int>(nCount)).Increment(date);
    // The days come off after the step: a START of 1 March with 10 "D" reaches 11 March, and one
    // day less gives a FINISH of 10 March.
    return date - nLessDays;
}

CDate CLPersub::GetDate(const char* pszName)
{
    if (pszName && strcasecmp(pszName, "FINISH") == 0)
        return Advanced("START", "SUBUNIT", "SUBLNGTH", 1);
    // No day is taken off here: the renewal falls on the date reached, while FINISH is the last
    // day before it.
    if (pszName && strcasecmp(pszName, "NEXT_RENEWAL") == 0)
        return Advanced("RENEWDATE", "RENEWUNIT", "RENEWLNGTH", 0);
    return CDBViewOuter::GetDate(pszName);
}
