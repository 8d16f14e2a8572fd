// CLoanHisResTop100: the loan history (CLoanHisRes, by title and copy) as
// the top 100 report counts it ("LOANHISRES"): with its filter on, only the
// records of returned loans (ACTUAL set) that meet the report's
// restrictions (Top100View.h; the loan date is SENT). The dialog sets the
// criteria and switches the filter on before a run, off after it.
// One thread at a time (the dialog's).
#pragma once

#include "Top100View.h"

#include "VUMAX32/LLoanhis.h"

class CLoanHisResTop100 : public CTop100View<CLoanHisRes>
{
public:
    CLoanHisResTop100();
    ~CLoanHisResTop100() override;

    // Nonzero when the record counts; none while the report is aborted.
    int PassFilter() override;
    // A new history view of the same table settings, without criteria.
    CDBViewOuter* NewView() override;
};
