// Part-day bookings of items by slot.
// Data file "LBooking"; fields, indexes and links are declared in LBooking.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBooking : public CDBViewOuter
{
public:
    CLBooking();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // List line BORR_BOOKING, tab-separated: the item's barcode, the day
    // (display format), the first and the last slot, and the title; the
    // desk's bookings list.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// Bookings of a borrower by day and slot. Index 2: BORRCODE+DTOS(BOOKDATE)+STR(STARTSLOT,3).
class CBookBorrower : public CLBooking
{
public:
    CBookBorrower();
    CDBViewOuter* NewView() override;
};

// Bookings of an item by day, earliest slot first. Index 1:
// BARCODE+DTOS(BOOKDATE)+STR(STARTSLOT,3). The day part of a key is given
// as the display text of the date (Export (-2)).
class CBookBarcode : public CLBooking
{
public:
    CBookBarcode();
    CDBViewOuter* NewView() override;
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
};
