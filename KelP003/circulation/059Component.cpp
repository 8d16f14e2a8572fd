#include "circulation/059Component.h"

#include "ComponentIds.h"

C059Component::C059Component(CQorDlg* pOwner, int n)
    : CDlgComponent("059", 2, pOwner, n, true)
{
    m_nDialog = 1;
}

C059Component::~C059Component() = default;

CQorDlg* C059Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
