#include "circfiles/892Component.h"

#include "ComponentIds.h"

C892Component::C892Component(CQorDlg* pOwner, int n)
    : CDlgComponent("892", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C892Component::~C892Component() = default;

CQorDlg* C892Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
