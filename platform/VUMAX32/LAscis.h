// Catalogue exchange numbers, emptied before a rebuild.
// Data file "LAscis"; fields, indexes and links are declared in LAscis.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAscis : public CDBViewOuter
{
public:
    CLAscis();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
