// MARC string conversions.
// Data file "LMarconv", key TEXT; fields, indexes and links are declared in LMarconv.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLMarconv : public CDBViewOuter
{
public:
    CLMarconv();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
