// Fine schedules: amounts of overdue and membership charges.
// Data file "LFineSch", key FINETYPE+FINECODE; fields, indexes and links are declared in LFineSch.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFineSch : public CDBViewOuter
{
public:
    CLFineSch();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
