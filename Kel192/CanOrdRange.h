// CCanOrdRange: the cancelled order items (CLCanOrd) as the cancelled orders
// report walks and purges them ("CANCELEDORDERS"). With its filter on, only
// the items ordered within the date range pass, both ends included; an item
// without an order date never does. While the run is aborted nothing
// passes, so the layout and the purge stop at once. UI thread.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LCanOrd.h"

class CCanOrdRange : public CLCanOrd
{
public:
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    virtual void SetFilter(bool bFilter) { m_bFilter = bFilter; }
    // The order dates that pass while the filter is on.
    virtual void SetDateRange(const CDate& from, const CDate& to);

private:
    bool m_bFilter = false;
    CDate m_dateFrom;
    CDate m_dateTo;
};
