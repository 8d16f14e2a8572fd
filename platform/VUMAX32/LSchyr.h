// Scholastic years and the year each moves on to.
// Data file "LSchyr", key CODE; fields, indexes and links are declared in LSchyr.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSchyr : public CDBViewOuter
{
public:
    CLSchyr();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
