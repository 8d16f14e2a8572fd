#include "circfiles/077Component.h"

#include "ComponentIds.h"

C077Component::C077Component(CQorDlg* pOwner, int n)
    : CDlgComponent("077", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C077Component::~C077Component() = default;

CQorDlg* C077Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
