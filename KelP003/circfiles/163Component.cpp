#include "circfiles/163Component.h"

#include "ComponentIds.h"

C163Component::C163Component(CQorDlg* pOwner, int n)
    : CDlgComponent("163", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C163Component::~C163Component() = default;

CQorDlg* C163Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
