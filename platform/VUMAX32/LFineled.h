// The fine ledger: charges against a borrower's account and what was paid.
// Data file "LFineled", key BORRCODE+DTOS(DATE); fields, indexes and links are declared in LFineled.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFineled : public CDBViewOuter
{
public:
    CLFineled();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // List line BORR_FINES, tab-separated: the date (display format), the
    // amount outstanding (DEBIT - CREDIT, 2 decimals) and the description;
    // the desk's fines list.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
