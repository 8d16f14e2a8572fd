#include "circfiles/165Component.h"

#include "ComponentIds.h"

C165Component::C165Component(CQorDlg* pOwner, int n)
    : CDlgComponent("165", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C165Component::~C165Component() = default;

CQorDlg* C165Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
