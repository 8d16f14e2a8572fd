#include "rules/2105Component.h"

#include "ComponentIds.h"

C2105Component::C2105Component()
    : CQorComponent("2105", 65, false)
{
    m_nDialog = 0;
}

C2105Component::~C2105Component() = default;

void C2105Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
