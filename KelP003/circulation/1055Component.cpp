#include "circulation/1055Component.h"

#include "ComponentIds.h"

C1055Component::C1055Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1055", 2, pOwner, n, true)
{
    m_nDialog = 1;
}

C1055Component::~C1055Component() = default;

CQorDlg* C1055Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
