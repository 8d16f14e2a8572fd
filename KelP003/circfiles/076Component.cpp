#include "circfiles/076Component.h"

#include "ComponentIds.h"

C076Component::C076Component(CQorDlg* pOwner, int n)
    : CDlgComponent("076", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C076Component::~C076Component() = default;

CQorDlg* C076Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
