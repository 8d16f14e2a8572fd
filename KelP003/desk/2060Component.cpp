#include "desk/2060Component.h"

#include "ComponentIds.h"

C2060Component::C2060Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2060", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C2060Component::~C2060Component() = default;

CQorDlg* C2060Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
