#include "circfiles/152Component.h"

#include "ComponentIds.h"

C152Component::C152Component(CQorDlg* pOwner, int n)
    : CDlgComponent("152", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C152Component::~C152Component() = default;

CQorDlg* C152Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
