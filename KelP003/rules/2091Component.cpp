#include "rules/2091Component.h"

#include "ComponentIds.h"

C2091Component::C2091Component()
    : CQorComponent("2091", 65, false)
{
    m_nDialog = 0;
}

C2091Component::~C2091Component() = default;

void C2091Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
