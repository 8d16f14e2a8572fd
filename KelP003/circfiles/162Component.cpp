#include "circfiles/162Component.h"

#include "ComponentIds.h"

C162Component::C162Component(CQorDlg* pOwner, int n)
    : CDlgComponent("162", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C162Component::~C162Component() = default;

CQorDlg* C162Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
