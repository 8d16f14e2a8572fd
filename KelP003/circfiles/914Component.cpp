#include "circfiles/914Component.h"

#include "ComponentIds.h"

C914Component::C914Component(CQorDlg* pOwner, int n)
    : CDlgComponent("914", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 32;
}

C914Component::~C914Component() = default;

CQorDlg* C914Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
