// Advance bookings of titles for a period.
// Data file "LAdvbook"; fields, indexes and links are declared in LAdvbook.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAdvbook : public CDBViewOuter
{
public:
    CLAdvbook();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // The bookings table's own delete: marks the booking this view stands
    // on deleted together with its segments (LAdvseg, by BOOKNUM), the
    // segments under a change log of their own titled with the booking
    // number; this view's log and record lock are the caller's. One
    // transaction: all or nothing. False, with nothing deleted, when the
    // view stands on no record, the segments' log cannot be opened or a
    // segment is held at another workstation.
    bool Delete();
};

// Advance bookings by booking number. Index 1: BOOKNUM.
class CAdvBooking : public CLAdvbook
{
public:
    CAdvBooking();
    CDBViewOuter* NewView() override;
};

// Advance bookings of a borrower by start date. Index 2: BORRCODE+DTOS(FROM).
class CAdvBorrower : public CLAdvbook
{
public:
    CAdvBorrower();
    CDBViewOuter* NewView() override;
};

// Advance bookings of a title by start date. Index 3: BRLK+DTOS(FROM).
class CAdvBRLK : public CLAdvbook
{
public:
    CAdvBRLK();
    CDBViewOuter* NewView() override;
};
