#include "circulation/1058Component.h"

#include "ComponentIds.h"

C1058Component::C1058Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1058", 2, pOwner, n, true)
{
    m_nDialog = 1;
}

C1058Component::~C1058Component() = default;

CQorDlg* C1058Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
