#include "borrowers/1006Component.h"

#include "ComponentIds.h"

C1006Component::C1006Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1006", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C1006Component::~C1006Component() = default;

CQorDlg* C1006Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
