#include "rules/2108Component.h"

#include "ComponentIds.h"

C2108Component::C2108Component()
    : CQorComponent("2108", 65, false)
{
    m_nDialog = 0;
}

C2108Component::~C2108Component() = default;

void C2108Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
