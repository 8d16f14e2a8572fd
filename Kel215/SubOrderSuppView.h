// CSubOrderSuppView: the suppliers as the order forms walk them ("SUPPCODE",
// "SUPPCODE_DEL", "SUPPCODE_FIN"). With its filter on and an order view set,
// a supplier passes only when the order table holds a line of its code, so
// a layout's supplier sections are those that have something to order.
// Used on one thread at a time.
#pragma once

#include "VUMAX32/LSupplr.h"

class CSubOrderSuppView : public CLSupplr
{
public:
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    virtual void SetFilter(bool bOn) { m_bFilter = bOn; }
    // Not owned.
    virtual void SetOrderView(CDBViewOuter* pView) { m_pOrderView = pView; }

private:
    bool m_bFilter = false;
    CDBViewOuter* m_pOrderView = nullptr;
};
