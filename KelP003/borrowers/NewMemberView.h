// CNewMemberView: the borrowers in barcode order as the new membership
// report sees them ("BORROWER"): with its filter on and a pair of dates
// given, only the borrowers whose initial membership date (MEMBSTART) lies
// in the pair, both ends included (an empty MEMBSTART never does). A view
// made from it by the table layer has no pair and passes every borrower.
// Used on one thread at a time (the dialog's, then the report's).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBorrow.h"

#include <utility>

class CNewMemberView : public CBorrBarcode
{
public:
    using SDateRange = std::pair<CDate, CDate>;

    CNewMemberView();

    virtual void SetFilterOn(bool bOn) { m_bFilterOn = bOn; }
    // The pair is the caller's and must outlive its use here (null: none).
    virtual void SetDateRange(const SDateRange* pRange) { m_pRange = pRange; }

    int PassFilter() override;
    CDBViewOuter* NewView() override;

    bool IsFilterOn() const { return m_bFilterOn; }

private:
    bool m_bFilterOn = false;
    const SDateRange* m_pRange = nullptr; // not owned
};
