#include "circulation/058Component.h"

#include "ComponentIds.h"

C058Component::C058Component(CQorDlg* pOwner, int n)
    : CDlgComponent("058", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C058Component::~C058Component() = default;

CQorDlg* C058Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
