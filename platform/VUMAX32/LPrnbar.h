// Barcodes waiting to be printed on labels.
// Data file "LPrnbar"; fields, indexes and links are declared in LPrnbar.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPrnbar : public CDBViewOuter
{
public:
    CLPrnbar();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
