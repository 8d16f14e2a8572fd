// CSubOrderView: the order table of the subscription ordering report
// ("LSUBORD.D", a temporary table, TempView.h): one line per listed
// subscription with its copies and prices, indexed by supplier, periodical
// (its item code in the ordering build, bit 0x200), start and finish, 32
// characters. The dialog fills it before each run (FillOrderTable); the
// layouts walk it by supplier.
//
// Links: "PeriodCode" (the periodical of PERCODE), "BorrBarcode"
// (BORRCODE), "LPersub" (the subscription of PERCODE and SUBNUMBER) and
// "LSubdis" (DISSCODE). GetString of "PERCODE" gives its first six
// characters. Used on one thread at a time.
#pragma once

#include "VUMAX32/TempView.h"

class CSubOrderView : public CTempView
{
public:
    CSubOrderView();

    // The key of the engine (each part padded to its term), except that more
    // than four parts, the key prefixes counted, give an empty key.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    CDBViewOuter* NewView() override;

    // Creates the table and its index for the current build and opens it in
    // index order; false when either cannot be made.
    virtual bool CreateOrderTable();
};
