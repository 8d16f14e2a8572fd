// CLateSuppCode: the suppliers in code order ("SUPPLIER CODE ORDER"). With
// the filter on, a supplier passes when its code is found in each code view
// that is set; the claims keep the filter off, so every supplier passes
// unless the run is being cancelled.
#pragma once

#include "VUMAX32/LSupplr.h"

class CLateSuppCode : public CSuppCode
{
public:
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    virtual void SetFilter(bool bFilter);
    // The views are not owned.
    virtual void SetCodeView(CDBViewRestrict* pView);
    virtual void SetCodeView2(CDBViewRestrict* pView);

private:
    bool m_bFilter = false;
    CDBViewRestrict* m_pCodeView = nullptr;
    CDBViewRestrict* m_pCodeView2 = nullptr;
};
