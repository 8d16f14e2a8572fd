#include "rules/2081Component.h"

#include "ComponentIds.h"

C2081Component::C2081Component()
    : CQorComponent("2081", 65, false)
{
    m_nDialog = 0;
}

C2081Component::~C2081Component() = default;

void C2081Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
