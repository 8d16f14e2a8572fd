#include "circfiles/155Component.h"

#include "ComponentIds.h"

C155Component::C155Component(CQorDlg* pOwner, int n)
    : CDlgComponent("155", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C155Component::~C155Component() = default;

CQorDlg* C155Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
