// Cost types of charges.
// Data file "LCostType", key COSTTYPE; fields, indexes and links are declared in LCostType.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLCostType : public CDBViewOuter
{
public:
    CLCostType();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
