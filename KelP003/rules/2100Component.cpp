#include "rules/2100Component.h"

#include "ComponentIds.h"

C2100Component::C2100Component()
    : CQorComponent("2100", 65, false)
{
    m_nDialog = 0;
}

C2100Component::~C2100Component() = default;

void C2100Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
