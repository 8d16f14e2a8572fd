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
    CText GetString(const char* pszName, int nTrim = 1) override;
};
