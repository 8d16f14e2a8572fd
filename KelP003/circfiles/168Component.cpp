#include "circfiles/168Component.h"

#include "ComponentIds.h"

C168Component::C168Component(CQorDlg* pOwner, int n)
    : CDlgComponent("168", 66, pOwner, n, true)
{
    m_nDialog = 1;
    m_nBuildMask = 32;
}

C168Component::~C168Component() = default;

CQorDlg* C168Component::NewDialog()
{
    SetReason(NotAvailableReason(GetID()));
    return nullptr;
}
