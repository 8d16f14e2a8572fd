// Advance bookings that have ended.
// Data file "LAdvhist"; fields, indexes and links are declared in LAdvhist.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAdvhist : public CDBViewOuter
{
public:
    CLAdvhist();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Ended advance bookings of a borrower by start date. Index 1: BORRCODE+DTOS(FROM).
class CAdvHBorrower : public CLAdvhist
{
public:
    CAdvHBorrower();
    CDBViewOuter* NewView() override;
};
