#include "rules/2088Component.h"

#include "ComponentIds.h"

C2088Component::C2088Component()
    : CQorComponent("2088", 65, false)
{
    m_nDialog = 0;
}

C2088Component::~C2088Component() = default;

void C2088Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
