#include "desk/2061Component.h"

#include "ComponentIds.h"

C2061Component::C2061Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2061", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C2061Component::~C2061Component() = default;

CQorDlg* C2061Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
