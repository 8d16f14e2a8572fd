#include "borrowers/1007Component.h"

#include "ComponentIds.h"

C1007Component::C1007Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1007", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C1007Component::~C1007Component() = default;

CQorDlg* C1007Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
