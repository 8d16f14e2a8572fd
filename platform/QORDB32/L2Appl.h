// Application parameters of the desk (one record).
// Data file "L2Appl"; fields, indexes and links are declared in L2Appl.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CL2Appl : public CDBViewOuter
{
public:
    CL2Appl();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
