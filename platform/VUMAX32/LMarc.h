// MARC records. Registered so that report layouts can read it.
// Data file "LMarc"; fields, indexes and links are declared in LMarc.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLMarc : public CDBViewOuter
{
public:
    CLMarc();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
