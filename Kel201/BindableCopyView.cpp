/*
 * Narrows a resource's copies to those that are not binders and whose barcode is in neither group
 * view.
 */
#include "BindableCopyView.h"

#include "QORDB32/Tables.h"

CDBViewOuter* CBindableCopyView::NewView() { return CopyViewSettings(*this, new CBindableCopyView); }

int CBindableCopyView::PassFilter()
{
    if (GetBool("BINDER"))
        return 0;
    // If a group view cannot be opened, the copy is left out instead of being offered unchecked.
    if ((!m_owned.IsOpen() && !m_owned.Use(0, 1)) || (!m_owning.IsOpen() && !m_owning.Use(0, 1)))
        return 0;
    const CText strBarcode = GetString("BARCODE", 0);
    return m_owned.Seek(m_owned.Key(strBarcode.c_str())) || m_owning.Seek(m_owning.Key(strBarcode.c_str())) ? 0 : 1;
}
