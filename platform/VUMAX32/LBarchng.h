// Changes of copies. Registered so that report layouts can read it.
// Data file "LBarchng"; fields, indexes and links are declared in LBarchng.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBarchng : public CDBViewOuter
{
public:
    CLBarchng();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
