#include "desk/2059Component.h"

#include "ComponentIds.h"

C2059Component::C2059Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2059", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C2059Component::~C2059Component() = default;

CQorDlg* C2059Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
