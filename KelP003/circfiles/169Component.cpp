#include "circfiles/169Component.h"

#include "ComponentIds.h"

C169Component::C169Component(CQorDlg* pOwner, int n)
    : CDlgComponent("169", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C169Component::~C169Component() = default;

CQorDlg* C169Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
