// Roll classes (and staff departments) and the class each moves on to.
// Data file "LRoll", key CODE; fields, indexes and links are declared in LRoll.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLRoll : public CDBViewOuter
{
public:
    CLRoll();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
