#include "desk/2073Component.h"

#include "ComponentIds.h"

C2073Component::C2073Component(CQorDlg* pOwner, int n)
    : CDlgComponent("2073", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 512;
}

C2073Component::~C2073Component() = default;

CQorDlg* C2073Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
