// Resource loan categories: how an item may be lent.
// Data file "LType", key LOANTYPE; fields, indexes and links are declared in LType.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLType : public CDBViewOuter
{
public:
    CLType();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // LOANTYPE_DESC: the category letter and its description.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
