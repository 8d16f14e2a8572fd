// Dissection codes.
// Data file "LDissect", key DISSCODE; fields, indexes and links are declared in LDissect.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLDissect : public CDBViewOuter
{
public:
    CLDissect();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
