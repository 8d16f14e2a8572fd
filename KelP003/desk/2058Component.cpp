#include "desk/2058Component.h"

#include "ComponentIds.h"

C2058Component::C2058Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2058", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C2058Component::~C2058Component() = default;

CQorDlg* C2058Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
