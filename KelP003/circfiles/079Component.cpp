#include "circfiles/079Component.h"

#include "ComponentIds.h"

C079Component::C079Component(CQorDlg* pOwner, int n)
    : CDlgComponent("079", 66, pOwner, n, true)
{
    m_nDialog = 1;
}

C079Component::~C079Component() = default;

CQorDlg* C079Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
