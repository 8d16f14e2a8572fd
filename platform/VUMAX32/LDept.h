// Departments.
// Data file "LDept", key DEPCODE; fields, indexes and links are declared in LDept.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLDept : public CDBViewOuter
{
public:
    CLDept();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
