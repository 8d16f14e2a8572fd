/*
 * Lets the disposal list's class table produce a new view of its own type that takes over its
 * settings.
 */
#include "DisposalListTempView.h"

#include "QORDB32/Tables.h"

CDBViewOuter* CDisposalListTempView::NewView()
{
    return CopyViewSettings(*this, new CDisposalListTempView);
}
