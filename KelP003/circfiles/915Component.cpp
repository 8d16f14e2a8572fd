#include "circfiles/915Component.h"

#include "ComponentIds.h"

C915Component::C915Component(CQorDlg* pOwner, int n)
    : CDlgComponent("915", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C915Component::~C915Component() = default;

CQorDlg* C915Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
