#include "circfiles/154Component.h"

#include "ComponentIds.h"

C154Component::C154Component(CQorDlg* pOwner, int n)
    : CDlgComponent("154", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C154Component::~C154Component() = default;

CQorDlg* C154Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
