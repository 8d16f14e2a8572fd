// Cancelled orders.
// Data file "LCanOrd"; fields, indexes and links are declared in LCanOrd.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLCanOrd : public CDBViewOuter
{
public:
    CLCanOrd();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
