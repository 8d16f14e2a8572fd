/*
 * Decides which suppliers, in name order, a run writes to. The setters store the conditions and
 * PassFilter tests the current record against them, the e-mail address first and then a seek in
 * the code views, which HasSupplierCode does for CLateSuppCode as well.
 */
#include "LateSuppName.h"

#include "QORDB32/Tables.h"

bool HasSupplierCode(CDBViewRestrict& view, const CText& strCode)
{
    // The bounds are saved and put back, but the record position is not, so a caller that needs a
    // certain line must seek it again.
    const CText strLower = view.GetRestrictLower();
    const CText strUpper = view.GetRestrictUpper();
    view.SetRestrictTo("", nullptr);
    const bool bFound = view.Seek(view.Key(strCode.c_str()).c_str()) != 0;
    view.SetRestrictLower(strLower.c_str());
    view.SetRestrictUpper(strUpper.c_str());
    return bFound;
}

int CLateSuppName::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    if (m_nEmail == 1 || m_nEmail == 2)
    {
        const bool bEmail = !GetString("EMAIL", 1).IsEmpty();
        // With restriction 2, a supplier with an address compares true with false and is refused.
        if (bEmail != (m_nEmail == 1))
            return 0;
    }
    const CText strCode = GetString("SUPCODE", 0);
    for (CDBViewRestrict* pView : {m_pCodeView, m_pCodeView2})
        if (pView && !HasSupplierCode(*pView, strCode))
            return 0;
    return 1;
}

CDBViewOuter* CLateSuppName::NewView()
{
    auto* pView = new CLateSuppName;
    pView->m_bFilter = m_bFilter;
    pView->m_pCodeView = m_pCodeView;
    pView->m_pCodeView2 = m_pCodeView2;
    pView->m_nEmail = m_nEmail;
    return CopyViewSettings(*this, pView);
}

void CLateSuppName::SetFilter(bool bFilter)
{
    m_bFilter = bFilter;
}

void CLateSuppName::SetCodeView(CDBViewRestrict* pView)
{
    m_pCodeView = pView;
}

void CLateSuppName::SetCodeView2(CDBViewRestrict* pView)
{
    m_pCodeView2 = pView;
}

void CLateSuppName::SetEmailRestriction(int nRestriction)
{
    m_nEmail = nRestriction;
}
