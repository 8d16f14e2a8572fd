// Documents. Registered so that report layouts can read it.
// Data file "LDoc"; fields, indexes and links are declared in LDoc.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLDoc : public CDBViewOuter
{
public:
    CLDoc();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
