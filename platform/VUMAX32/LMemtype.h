// Membership types with the length of a membership period.
// Data file "LMemtype", key CODE; fields, indexes and links are declared in LMemtype.cpp.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"

class CLMemtype : public CDBViewOuter
{
public:
    CLMemtype();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // The end of a membership period that begins on start: the type's fixed
    // expiry date when it has one, else nPeriod units of pszUnit ("D" days,
    // "W" weeks, "M" months, "Y" years); any other unit, a lower-case one
    // included, gives a period of no length (the start itself).
    static CDate PeriodEnd(const CDate& start, const CDate& fixedExpiry, long nPeriod, const char* pszUnit);
};
