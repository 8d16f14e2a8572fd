// CLoanWorksheetTemp: the worksheet table of the loan activity worksheet,
// LLASW_218.D in the process's temporary folder. Twelve rows (the hundreds
// "000" to "900", "Other", "Total") of a label CLASSIF and the counts CAT1
// to CAT12; no index, no change log.
#pragma once

#include "VUMAX32/TempView.h"

class CLoanWorksheetTemp : public CTempView
{
public:
    CLoanWorksheetTemp();

    CDBViewOuter* NewView() override;
    // Creates the empty table; nonzero on success, 0 on any failure of the
    // engine (it never throws).
    virtual int CreateWorksheet();
};
