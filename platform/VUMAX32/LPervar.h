// Variables of issue description formulas.
// Data file "LPervar", key CODE; fields, indexes and links are declared in LPervar.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPervar : public CDBViewOuter
{
public:
    CLPervar();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
