#include "rules/2090Component.h"

#include "ComponentIds.h"

C2090Component::C2090Component()
    : CQorComponent("2090", 65, false)
{
    m_nDialog = 0;
}

C2090Component::~C2090Component() = default;

void C2090Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
