// General material designations: what kind of item a title is.
// Data file "LGMD", key GMDCODE; fields, indexes and links are declared in LGMD.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLGMD : public CDBViewOuter
{
public:
    CLGMD();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
