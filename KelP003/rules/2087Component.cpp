#include "rules/2087Component.h"

#include "ComponentIds.h"

C2087Component::C2087Component()
    : CQorComponent("2087", 65, false)
{
    m_nDialog = 0;
}

C2087Component::~C2087Component() = default;

void C2087Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
