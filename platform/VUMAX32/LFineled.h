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
};
