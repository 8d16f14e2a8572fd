/*
 * Creates another link view of the same class and passes this view's settings on through
 * CopyViewSettings.
 */
#include "SubCatFilterView.h"

#include "QORDB32/Tables.h"

CDBViewOuter* CSubCatFilterView::NewView()
{
    auto* pView = new CSubCatFilterView;
    CopyViewSettings(*this, pView);
    return pView;
}
