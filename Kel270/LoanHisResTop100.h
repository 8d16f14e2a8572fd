// CLoanHisResTop100: the loan history (CLoanHisRes, by title and copy) as
// the top 100 report counts it ("LOANHISRES"): with its filter on, only the
// records of returned loans (ACTUAL set) that meet the report's
// restrictions (Top100View.h; the loan date is SENT). The dialog sets the
// criteria and switches the filter on before a run, off after it.
// One thread at a time (the dialog's).
#pragma once

#include "Top100View.h"

#include "VUMAX32/LLoanhis.h"

#include <functional>
#include <string_view>
#include <vector>

class CLoanHisResTop100 : public CTop100View<CLoanHisRes>
{
public:
    CLoanHisResTop100();
    ~CLoanHisResTop100() override;

    // Nonzero when the record counts; none while the report is aborted.
    int PassFilter() override;
    // A new history view of the same table settings, without criteria.
    CDBViewOuter* NewView() override;
    // Whether ReadPassing reads what a walk of this view in record order
    // would: the view is of this class (PassFilter is this one), and no key
    // range, prefix or unique setting limits the walk (the dialog sets no
    // record-number range).
    [[nodiscard]] bool CanReadPassing();
    // The records a walk in record order would stop at, read in nParts
    // parts (CDBView::ReadFieldsOfAllInParts) with only the fields the
    // filter needs, each part judging its own records: fn then gets each
    // one's values of aKeys (as GetString(name, 0) answers them, without
    // the blanks that pad them), in record order, on this thread; while
    // the parts read, this thread calls fnWaiting now and then (false
    // stops the read). False when fn or fnWaiting answered false or the
    // run was aborted.
    using FPassing = std::function<bool(const std::string_view* aKeys)>;
    bool ReadPassing(const std::vector<const char*>& aKeys, int nParts, const FPassing& fn,
                     const std::function<bool()>& fnWaiting);
};
