// Membership types with the length of a membership period.
// Data file "LMemtype", key CODE; fields, indexes and links are declared in LMemtype.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLMemtype : public CDBViewOuter
{
public:
    CLMemtype();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
