// Loan rules: the loan period per borrower category and resource loan category.
// Data file "LDuedate", key BORRCAT+LOANTYPE; fields, indexes and links are declared in LDueDate.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLDueDate : public CDBViewOuter
{
public:
    CLDueDate();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // LOANTYPE_DESC: the resource loan category and its description.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
