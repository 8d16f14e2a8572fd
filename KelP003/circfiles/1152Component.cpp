#include "circfiles/1152Component.h"

#include "ComponentIds.h"

C1152Component::C1152Component(CQorDlg* pOwner, int n)
    : CDlgComponent("1152", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C1152Component::~C1152Component() = default;

CQorDlg* C1152Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
