#include "circfiles/176Component.h"

#include "ComponentIds.h"

C176Component::C176Component(CQorDlg* pOwner, int n)
    : CDlgComponent("176", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 34;
}

C176Component::~C176Component() = default;

CQorDlg* C176Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
