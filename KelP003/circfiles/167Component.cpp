#include "circfiles/167Component.h"

#include "ComponentIds.h"

C167Component::C167Component(CQorDlg* pOwner, int n)
    : CDlgComponent("167", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 546;
}

C167Component::~C167Component() = default;

CQorDlg* C167Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
