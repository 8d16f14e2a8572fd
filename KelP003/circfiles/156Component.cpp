#include "circfiles/156Component.h"

#include "ComponentIds.h"

C156Component::C156Component(CQorDlg* pOwner, int n)
    : CDlgComponent("156", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C156Component::~C156Component() = default;

CQorDlg* C156Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
