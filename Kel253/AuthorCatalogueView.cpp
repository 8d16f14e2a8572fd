/*
 * Decides which authors a heading view delivers, by the title index when one is set and otherwise
 * by seeking the link view.
 */
#include "AuthorCatalogueView.h"

#include "QORDB32/Tables.h"

int CAuthorCatalogueView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bActive)
        return 1;
    if (m_pIndex)
        return !m_bRequireMatch || !m_pIndex->Lines(GetString("AUTCODE", 0)).empty() ? 1 : 0;
    // Sought even when no match is required, because the seek also positions the link view for
    // this author.
    const bool bFound = m_pLinkView && m_pLinkView->Seek(m_pLinkView->Key(GetString("AUTCODE", 0)));
    return bFound || !m_bRequireMatch ? 1 : 0;
}

CDBViewOuter* CAuthorCatalogueView::NewView()
{
    auto* pView = new CAuthorCatalogueView;
    CopyViewSettings(*this, pView);
    return pView;
}
