#include "borrowers/151Component.h"

#include "ComponentIds.h"

C151Component::C151Component(CQorDlg* pOwner, int n)
    : CDlgComponent("151", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C151Component::~C151Component() = default;

CQorDlg* C151Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
