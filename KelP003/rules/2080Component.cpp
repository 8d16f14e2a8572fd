#include "rules/2080Component.h"

#include "ComponentIds.h"

C2080Component::C2080Component()
    : CQorComponent("2080", 65, false)
{
    m_nDialog = 0;
}

C2080Component::~C2080Component() = default;

void C2080Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
