#include "desk/057Component.h"

#include "ComponentIds.h"

C057Component::C057Component(CQorDlg* pOwner, int n)
    : CDlgComponent("057", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C057Component::~C057Component() = default;

CQorDlg* C057Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
