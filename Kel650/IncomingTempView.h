// CIncomingTempView: the batch table of the incoming resource registration
// (LTMP_650.D, "INCOMINGRESOURCE"): one row per acquisition batch with its
// accession date, invoice, copy count, first and last reference numbers,
// cost and the copies of each of the 22 classes (CLASSA ... CLASSZ; CLASSN
// here counts class N). Read in batch-number order. UI thread.
#pragma once

#include "VUMAX32/TempView.h"

class CIncomingTempView : public CTempView
{
public:
    CIncomingTempView();

    // Creates the table and its index and opens it; false when either fails.
    virtual bool CreateTempTable();
    CDBViewOuter* NewView() override;
};
