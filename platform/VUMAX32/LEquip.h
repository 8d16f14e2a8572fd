// Equipment. Registered so that report layouts can read it.
// Data file "LEquip"; fields, indexes and links are declared in LEquip.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLEquip : public CDBViewOuter
{
public:
    CLEquip();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
