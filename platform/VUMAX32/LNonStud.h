// Addresses of borrowers who are not students, one per borrower barcode.
// Data file "LNonStud", key BARCODE; fields, indexes and links are declared in LNonStud.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLNonStud : public CDBViewOuter
{
public:
    CLNonStud();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
