// Title requests from borrowers.
// Data file "LBibreq", key BRLK+BORRCODE; fields, indexes and links are declared in LBibreq.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBibreq : public CDBViewOuter
{
public:
    CLBibreq();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
