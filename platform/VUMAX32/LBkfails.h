// Advance bookings that could not be picked or despatched.
// Data file "LBkfails"; fields, indexes and links are declared in LBkfails.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBkfails : public CDBViewOuter
{
public:
    CLBkfails();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Booking failures by borrower. Index 1: MASTER+TYPE.
class CBkFailsMaster : public CLBkfails
{
public:
    CBkFailsMaster();
    CDBViewOuter* NewView() override;
};
