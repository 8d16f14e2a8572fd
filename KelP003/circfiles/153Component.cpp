#include "circfiles/153Component.h"

#include "ComponentIds.h"

C153Component::C153Component(CQorDlg* pOwner, int n)
    : CDlgComponent("153", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C153Component::~C153Component() = default;

CQorDlg* C153Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
