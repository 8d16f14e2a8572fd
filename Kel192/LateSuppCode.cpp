/*
 * Filters suppliers in code order: PassFilter refuses a supplier while the run is aborting,
 * accepts it when the filter is off, and otherwise requires HasSupplierCode to find it in both
 * code views, passing over one that is null.
 */
#include "LateSuppCode.h"

#include "LateSuppName.h"

#include "QORDB32/Tables.h"

int CLateSuppCode::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    const CText strCode = GetString("SUPCODE", 0);
    for (CDBViewRestrict* pView : {m_pCodeView, m_pCodeView2})
        if (pView && !HasSupplierCode(*pView, strCode))
            return 0;
    return 1;
}

CDBViewOuter* CLateSuppCode::NewView()
{
    // Without these copies the new view would start unfiltered.
    auto* pView = new CLateSuppCode;
    pView->m_bFilter = m_bFilter;
    pView->m_pCodeView = m_pCodeView;
    pView->m_pCodeView2 = m_pCodeView2;
    return CopyViewSettings(*this, pView);
}

void CLateSuppCode::SetFilter(bool bFilter)
{
    m_bFilter = bFilter;
}

void CLateSuppCode::SetCodeView(CDBViewRestrict* pView)
{
    m_pCodeView = pView;
}

void CLateSuppCode::SetCodeView2(CDBViewRestrict* pView)
{
    m_pCodeView2 = pView;
}
