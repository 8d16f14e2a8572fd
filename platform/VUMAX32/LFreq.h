// Time units: days, weeks, months, years.
// Data file "LFreq", key UNIT; fields, indexes and links are declared in LFreq.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFreq : public CDBViewOuter
{
public:
    CLFreq();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
