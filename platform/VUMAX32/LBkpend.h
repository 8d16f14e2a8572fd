// Booking slots reserved while a booking is worked out: a fixed number of
// records, each free (BRLK empty) or holding the title a desk is booking.
// Every search and change of the slots happens under the numbered lock 197
// (CLocker); the number of records is the number of bookings that can be
// in progress at once.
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

    // The slots a new library starts with.
    static constexpr int kNewLibrarySlots = 10;
    // A new library's slots: when the table holds no record, appends
    // kNewLibrarySlots free ones in one transaction, under a change log
    // titled "Booking slots". The caller holds lock 197 and this view open
    // for update. Returns the number of slots the table holds; the view's
    // position is left anywhere.
    long MakeNewLibrarySlots();
};
