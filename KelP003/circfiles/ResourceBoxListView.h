// CResourceBoxListView: the list of boxes of the resource box dialog, one
// row per box (the box rows walked by box barcode with one row per distinct
// OWNING), and, when binder-only, only the boxes whose copy is a binder.
// NewView makes a view with both settings.
#pragma once

#include "VUMAX32/LGroupl.h"

class CResourceBoxListView : public CGrOwning
{
public:
    CResourceBoxListView();

    // One row per box (the first row of each).
    void SetOwningOnly(bool bOn);
    bool IsOwningOnly() const { return GetUnique() > 0; }
    virtual void SetBinderOnly(bool bOn) { m_bBinderOnly = bOn; }
    bool IsBinderOnly() const { return m_bBinderOnly; }

    int PassFilter() override;
    CDBViewOuter* NewView() override;

private:
    bool m_bBinderOnly = false;
};
