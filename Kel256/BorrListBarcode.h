// CBorrListBarcode: the borrower table in barcode order as the borrower
// list sees it. The dialog sets the criteria before each report and
// switches the filter on; a record that fails them is never delivered.
// Expiry (with the membership length when Calculate is on), membership
// start and contact are read from the full view, which the dialog gives.
// Rules of the criteria: BorrListCriteria.h. One thread at a time.
#pragma once

#include "BorrListView.h"

#include "VUMAX32/LBorrow.h"

class CBorrListBarcode : public CBorrListView<CBorrBarcode>
{
public:
    CBorrListBarcode() = default;

    // The filter is on only when a type is excluded, a group range is set
    // or a category array is given; otherwise every record passes.
    // SetGroupRange's nKind: 1 roll class, 2 scholastic year, 3 borrower
    // category.
    virtual void SetExpiryRange(CDate from, CDate to, int bCalculate);

    int PassFilter() override;
    // A new view of this class with the filter off and no criteria.
    CDBViewOuter* NewView() override;

protected:
    [[nodiscard]] bool IsFilterWanted() const override;
    int PassRecord(CBorrListRecord& record) override;
    [[nodiscard]] bool IsNameClass() const override { return false; }
};
