/*
 * Walks the box rows with one row per distinct box barcode and, on request, passes only boxes
 * whose copy is a binder; OpenFiles of the dialog relies on both settings.
 */
#include "circfiles/ResourceBoxListView.h"

#include "QORDB32/TableDef.h"
#include "QORDB32/Tables.h"

#include <cstring>

namespace
{
int OwningWidth()
{
    // Without an OWNING field the width is 0, which switches one row per box off.
    for (const SFieldDef& field : CLGroupl::Definition().aFields)
        if (std::strcmp(field.pszName, "OWNING") == 0)
            return field.nWidth;
    return 0;
}
} // namespace

CResourceBoxListView::CResourceBoxListView() = default;

void CResourceBoxListView::SetOwningOnly(bool bOn)
{
    // The box barcode is the key's first term: one row per distinct box.
    SetUnique(bOn ? OwningWidth() : 0);
}

int CResourceBoxListView::PassFilter()
{
    if (!CGrOwning::PassFilter())
        return 0;
    // The conditional binds last: (not binder-only, or a binder) gives 1.
    return !m_bBinderOnly || GetBool("OwningCopyBarcode->BINDER") ? 1 : 0;
}

CDBViewOuter* CResourceBoxListView::NewView()
{
    auto* pView = new CResourceBoxListView;
    pView->m_bBinderOnly = m_bBinderOnly;
    return CopyViewSettings(*this, pView);
}
