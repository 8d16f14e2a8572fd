#include "circfiles/078Component.h"

#include "ComponentIds.h"

C078Component::C078Component(CQorDlg* pOwner, int n)
    : CDlgComponent("078", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C078Component::~C078Component() = default;

CQorDlg* C078Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
