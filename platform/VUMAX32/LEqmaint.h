// Equipment maintenance. Registered so that report layouts can read it.
// Data file "LEqmaint"; fields, indexes and links are declared in LEqmaint.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLEqmaint : public CDBViewOuter
{
public:
    CLEqmaint();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
