#include "rules/2102Component.h"

#include "ComponentIds.h"

C2102Component::C2102Component()
    : CQorComponent("2102", 65, false)
{
    m_nDialog = 0;
}

C2102Component::~C2102Component() = default;

void C2102Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
