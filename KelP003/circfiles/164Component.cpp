#include "circfiles/164Component.h"

#include "ComponentIds.h"

C164Component::C164Component(CQorDlg* pOwner, int n)
    : CDlgComponent("164", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 32;
}

C164Component::~C164Component() = default;

CQorDlg* C164Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
