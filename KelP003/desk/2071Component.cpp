#include "desk/2071Component.h"

#include "ComponentIds.h"

C2071Component::C2071Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2071", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C2071Component::~C2071Component() = default;

CQorDlg* C2071Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
