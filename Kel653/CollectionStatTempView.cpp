/*
 * Makes another class table view with the settings of this one.
 */
#include "CollectionStatTempView.h"

#include "QORDB32/Tables.h"

CDBViewOuter* CCollectionStatTempView::NewView()
{
    return CopyViewSettings(*this, new CCollectionStatTempView);
}
