// Segments of advance bookings: the days an item is taken.
// Data file "LAdvseg"; fields, indexes and links are declared in LAdvseg.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAdvseg : public CDBViewOuter
{
public:
    CLAdvseg();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Segments of a booking by start date. Index 1: BOOKNUM+DTOS(FROM).
class CSegBookNumFrom : public CLAdvseg
{
public:
    CSegBookNumFrom();
    CDBViewOuter* NewView() override;
};
