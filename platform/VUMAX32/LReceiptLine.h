// Lines of a receipt: one per fine paid.
// Data file "LReceiptLine", key RECEIPT; fields, indexes and links are declared in LReceiptLine.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLReceiptLine : public CDBViewOuter
{
public:
    CLReceiptLine();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
