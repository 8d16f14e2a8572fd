// Contract fees per borrower category and contract fee rate code.
// Data file "LContfee", key BORRCAT+CFRC; fields, indexes and links are declared in LContfee.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLContfee : public CDBViewOuter
{
public:
    CLContfee();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // CFRC_DESC: the contract fee rate code and its description (lookup
    // codes of type "A").
    CText GetString(const char* pszName, int nTrim = 1) override;
};
