// Changes of titles. Registered so that report layouts can read it.
// Data file "LBibchng"; fields, indexes and links are declared in LBibchng.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBibchng : public CDBViewOuter
{
public:
    CLBibchng();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
