// The suppliers of the order forms.
#include "SubOrderSuppView.h"

#include "QORDB32/Tables.h"

int CSubOrderSuppView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter || !m_pOrderView)
        return 1;
    // The engine pads the code to its term, so "AB" does not find "ABC".
    const CText strCode = GetString("SUPCODE").AllTrim();
    return m_pOrderView->Seek(m_pOrderView->Key(strCode)) ? 1 : 0;
}

CDBViewOuter* CSubOrderSuppView::NewView()
{
    auto* pView = new CSubOrderSuppView;
    CopyViewSettings(*this, pView);
    pView->m_bFilter = m_bFilter;
    pView->m_pOrderView = m_pOrderView;
    return pView;
}
