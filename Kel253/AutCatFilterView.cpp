/*
 * Makes further author-title link views with this view's settings copied.
 */
#include "AutCatFilterView.h"

#include "QORDB32/Tables.h"

CDBViewOuter* CAutCatFilterView::NewView()
{
    auto* pView = new CAutCatFilterView;
    CopyViewSettings(*this, pView);
    return pView;
}
