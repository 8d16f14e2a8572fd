// CFilteredBorrBarcode: borrowers in barcode order with the candidate
// filter (BorrowerCandidateFilter.h).
#pragma once

#include "borrowers/BorrowerCandidateFilter.h"

class CFilteredBorrBarcode : public TBorrowerCandidateFilter<CBorrBarcode>
{
public:
    CDBViewOuter* NewView() override { return CopyFilterTo(new CFilteredBorrBarcode); }
};
