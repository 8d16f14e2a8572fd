// Reservations of titles (or of one copy) by borrowers.
// Data file "LReserve"; fields, indexes and links are declared in LReserve.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLReserve : public CDBViewOuter
{
public:
    CLReserve();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // List lines, tab-separated: BORR_RESERVE (barcode, expiry, "Yes" when
    // a copy is held, title) for the desk's reservations list;
    // BORR_RESERVE_AVAIL (barcode, expiry, call number, title) for the
    // reservations waiting for collection.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// Reservations of a borrower by title. Index 1: BORRCODE+BRLK.
class CRsvBorrower : public CLReserve
{
public:
    CRsvBorrower();
    CDBViewOuter* NewView() override;
};

// Reservations of a title, first reserved first; the second key part is always "N". Index 2:
// BRLK+"N"+DTOS(STARTDATE).
class CRsvResource : public CLReserve
{
public:
    CRsvResource();
    CDBViewOuter* NewView() override;
};
