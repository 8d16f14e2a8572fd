// Application parameters of the reports: one record, read from the top, holding the titles of the
// collections (LAWNAME1 to LAWNAME11, six characters each).
// Data file "L5Appl"; fields, indexes and links are declared in L5Appl.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CL5Appl : public CDBViewOuter
{
public:
    CL5Appl();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
