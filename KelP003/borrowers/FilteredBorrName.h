// CFilteredBorrName: borrowers in name order with the candidate filter
// (BorrowerCandidateFilter.h).
#pragma once

#include "borrowers/BorrowerCandidateFilter.h"

class CFilteredBorrName : public TBorrowerCandidateFilter<CBorrName>
{
public:
    CDBViewOuter* NewView() override { return CopyFilterTo(new CFilteredBorrName); }
};
