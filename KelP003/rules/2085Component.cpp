#include "rules/2085Component.h"

#include "ComponentIds.h"

C2085Component::C2085Component()
    : CQorComponent("2085", 65, false)
{
    m_nDialog = 0;
}

C2085Component::~C2085Component() = default;

void C2085Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
