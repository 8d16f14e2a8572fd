// Copies written off.
// Data file "LWritoff"; fields, indexes and links are declared in LWritoff.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLWritoff : public CDBViewOuter
{
public:
    CLWritoff();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
