#include "circfiles/172Component.h"

#include "ComponentIds.h"

C172Component::C172Component(CQorDlg* pOwner, int n)
    : CDlgComponent("172", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 288;
}

C172Component::~C172Component() = default;

CQorDlg* C172Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
