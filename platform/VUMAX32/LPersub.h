// Subscriptions to periodicals.
// Data file "LPersub", key PERCODE+STR(SUBNUMBER,2); fields, indexes and links are declared in LPersub.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPersub : public CDBViewOuter
{
public:
    CLPersub();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
    // PERCODE_SUBNUMBER_DESC: code, the number in two digits and the
    // description, for the find list.
    //
    // FINISH, NEXT_RENEWAL and DISSCODE_6 follow from the fields the
    // subscription page writes, so they are worked out on reading, never
    // taken from their columns:
    // FINISH       START advanced by SUBUNIT units of SUBLNGTH, less a day;
    // NEXT_RENEWAL RENEWDATE advanced by RENEWUNIT units of RENEWLNGTH;
    // DISSCODE_6   DISSCODE without its hyphen.
    // Empty when a field they need is empty (or the unit unknown).
    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;

private:
    CDate Advanced(const char* pszDate, const char* pszCount, const char* pszUnit, long nLessDays);
};
