// Contract ledger lines.
// Data file "LContlin", key BORRCODE+DTOS(DATE); fields, indexes and links are declared in LContlin.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLContlin : public CDBViewOuter
{
public:
    CLContlin();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
