// User-defined borrower data: one record per borrower with twenty free fields.
// Data file "LUdborr", key BARCODE; fields, indexes and links are declared in LUdborr.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLUdborr : public CDBViewOuter
{
public:
    CLUdborr();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
