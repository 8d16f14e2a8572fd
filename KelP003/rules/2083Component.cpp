#include "rules/2083Component.h"

#include "ComponentIds.h"

C2083Component::C2083Component()
    : CQorComponent("2083", 65, false)
{
    m_nDialog = 0;
}

C2083Component::~C2083Component() = default;

void C2083Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
