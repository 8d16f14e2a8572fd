// CLateSuppName: the suppliers in name order that a claim run writes to
// ("LATEORDER"). With the filter on, a supplier passes when it meets the
// e-mail restriction and its code is found in each code view that is set;
// the claims set the second code view to their late lines, so only
// suppliers with late lines pass, whatever restriction a layout has left
// on that table. No supplier passes while the run is being cancelled.
#pragma once

#include "VUMAX32/LSupplr.h"

class CLateSuppName : public CSuppName
{
public:
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    virtual void SetFilter(bool bFilter);
    // The views are not owned.
    virtual void SetCodeView(CDBViewRestrict* pView);
    virtual void SetCodeView2(CDBViewRestrict* pView);
    // 0 none, 1 suppliers with an e-mail address, 2 suppliers without one.
    virtual void SetEmailRestriction(int nRestriction);

    bool IsFilterOn() const { return m_bFilter; }

private:
    bool m_bFilter = false;
    CDBViewRestrict* m_pCodeView = nullptr;
    CDBViewRestrict* m_pCodeView2 = nullptr;
    int m_nEmail = 0;
};

// True when pView holds a record whose key begins with the key of strCode,
// whatever restriction the view has; the restriction is put back.
bool HasSupplierCode(CDBViewRestrict& view, const CText& strCode);
