#include "circfiles/166Component.h"

#include "ComponentIds.h"

C166Component::C166Component(CQorDlg* pOwner, int n)
    : CDlgComponent("166", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C166Component::~C166Component() = default;

CQorDlg* C166Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
