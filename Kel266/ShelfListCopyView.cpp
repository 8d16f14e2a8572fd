// The shelf list's copy view; see the header.
#include "ShelfListCopyView.h"

#include "QORDB32/Tables.h"

void CShelfListCopyView::SetFilterActive(int bOn)
{
    // Whether anything restricts is decided here, at the call, so the bounds, the GMD list and
    // m_bWithParts must be set first; changing them later doesn't switch the filter on.
    const bool bAny = m_bWithParts || (m_pGmdCodes && !m_pGmdCodes->empty()) || !m_sRefnoFrom.IsEmpty() ||
                      !m_sRefnoTo.IsEmpty() || !m_dtFrom.IsEmpty() || !m_dtTo.IsEmpty();
    m_bFilterActive = bOn && bAny ? 1 : 0;
}

void CShelfListCopyView::SetAccessionDates(const CDate& from, const CDate& to)
{
    m_dtFrom = from;
    m_dtTo = to;
}

void CShelfListCopyView::SetAccessionNumbers(const char* pszFrom, const char* pszTo)
{
    m_sRefnoFrom = pszFrom ? pszFrom : "";
    m_sRefnoTo = pszTo ? pszTo : "";
}

int CShelfListCopyView::PassFilter()
{
    // An abort fails each further copy tested, so a walk in progress finds no more matches.
    if (IsAborting())
        return 0;
    if (!m_bFilterActive)
        return 1;
    if (m_bWithParts && GetString("ResBRLK->MulOwner->Owned", 1).IsEmpty())
        return 0;
    if (m_pGmdCodes && !m_pGmdCodes->empty())
    {
        const CText strGmd = GetString("ResBRLK->GMDCODE", 0);
        bool bListed = false;
        for (auto it = m_pGmdCodes->rbegin(); it != m_pGmdCodes->rend() && !bListed; ++it)
            bListed = *it == strGmd;
        if (!bListed)
            return 0;
    }
    if (!m_dtFrom.IsEmpty() || !m_dtTo.IsEmpty())
    {
        const CDate received = GetDate("RECEIVED");
        // Once either bound is set, a copy without a received date is dropped. Both end dates
        // themselves pass.
        if (received.IsEmpty() || (!m_dtFrom.IsEmpty() && received < m_dtFrom) ||
            (!m_dtTo.IsEmpty() && received > m_dtTo))
            return 0;
    }
    if (!m_sRefnoFrom.IsEmpty() || !m_sRefnoTo.IsEmpty())
    {
        const CText strRefno = GetString("REFNO", 0);
        // With bounds A1 and A5, A57 passes because its first two characters equal the upper
        // bound. An empty bound compares empty text with empty text and so passes.
        if (!(strRefno.Left(m_sRefnoFrom.GetLength()) >= m_sRefnoFrom) ||
            !(strRefno.Left(m_sRefnoTo.GetLength()) <= m_sRefnoTo))
            return 0;
    }
    return 1;
}

CDBViewOuter* CShelfListCopyView::NewView()
{
    auto* pView = new CShelfListCopyView;
    CopyViewSettings(*this, pView);
    return pView;
}
