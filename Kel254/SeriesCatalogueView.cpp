/*
 * Decides whether a series is printed by looking for a passing title under its code, in the run's
 * index if there is one, else through the link view.
 */
#include "SeriesCatalogueView.h"

#include "QORDB32/Tables.h"

int CSeriesCatalogueView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bActive)
        return 1;
    if (m_pIndex)
        return m_pIndex->Lines(GetString("SUBCODE", 0)).empty() ? 0 : 1;
    return m_pLinkView && m_pLinkView->Seek(m_pLinkView->Key(GetString("SUBCODE", 0))) ? 1 : 0;
}

CDBViewOuter* CSeriesCatalogueView::NewView()
{
    auto* pView = new CSeriesCatalogueView;
    CopyViewSettings(*this, pView);
    return pView;
}
