#include "rules/2103Component.h"

#include "ComponentIds.h"

C2103Component::C2103Component()
    : CQorComponent("2103", 65, false)
{
    m_nDialog = 0;
}

C2103Component::~C2103Component() = default;

void C2103Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
