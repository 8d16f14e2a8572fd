#include "rules/2095Component.h"

#include "ComponentIds.h"

C2095Component::C2095Component()
    : CQorComponent("2095", 65, false)
{
    m_nDialog = 0;
}

C2095Component::~C2095Component() = default;

void C2095Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
