// Family addresses, shared by the students of one family.
// Data file "LFamily", key FAMCODE; fields, indexes and links are declared in LFamily.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFamily : public CDBViewOuter
{
public:
    CLFamily();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
