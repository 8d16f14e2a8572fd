#include "circfiles/893Component.h"

#include "ComponentIds.h"

C893Component::C893Component(CQorDlg* pOwner, int n)
    : CDlgComponent("893", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 2;
}

C893Component::~C893Component() = default;

CQorDlg* C893Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
