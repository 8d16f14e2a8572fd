#include "circfiles/175Component.h"

#include "ComponentIds.h"

C175Component::C175Component(CQorDlg* pOwner, int n)
    : CDlgComponent("175", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C175Component::~C175Component() = default;

CQorDlg* C175Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
