// Invoices of advance bookings.
// Data file "LAdvinv", key INVNUM; fields, indexes and links are declared in LAdvinv.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAdvinv : public CDBViewOuter
{
public:
    CLAdvinv();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
