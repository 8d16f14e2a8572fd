// Booking slots reserved while a booking is worked out.
// Data file "LBkpend", key BRLK+DTOS(FROM); fields, indexes and links are declared in LBkpend.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBkpend : public CDBViewOuter
{
public:
    CLBkpend();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
