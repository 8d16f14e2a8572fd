// Contract ledger of a borrower.
// Data file "LContled", key BORRCODE+DTOS(DATE); fields, indexes and links are declared in LContled.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLContled : public CDBViewOuter
{
public:
    CLContled();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
