// Circulation transactions recorded at a satellite for export to the central site.
// Data file "LCIRTRNS"; fields, indexes and links are declared in LCirtrns.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLCirtrns : public CDBViewOuter
{
public:
    CLCirtrns();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
