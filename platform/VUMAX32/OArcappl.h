// Archive application parameters (first record).
// Data file "OArcAppl"; fields, indexes and links are declared in OArcappl.cpp.
#pragma once

#include "QORDB32/DBView.h"

class COArcappl : public CDBViewOuter
{
public:
    COArcappl();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
