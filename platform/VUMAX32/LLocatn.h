// Shelf locations.
// Data file "LLocatn", key LOCATION; fields, indexes and links are declared in LLocatn.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLLocatn : public CDBViewOuter
{
public:
    CLLocatn();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
