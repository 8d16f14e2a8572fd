#include "rules/2106Component.h"

#include "ComponentIds.h"

C2106Component::C2106Component()
    : CQorComponent("2106", 65, false)
{
    m_nDialog = 0;
}

C2106Component::~C2106Component() = default;

void C2106Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
