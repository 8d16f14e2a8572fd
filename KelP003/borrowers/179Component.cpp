#include "borrowers/179Component.h"

#include "ComponentIds.h"

C179Component::C179Component(CQorDlg* pOwner, int n)
    : CDlgComponent("179", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C179Component::~C179Component() = default;

CQorDlg* C179Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
