#include "rules/2101Component.h"

#include "ComponentIds.h"

C2101Component::C2101Component()
    : CQorComponent("2101", 65, false)
{
    m_nDialog = 0;
}

C2101Component::~C2101Component() = default;

void C2101Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
