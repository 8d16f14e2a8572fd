#include "rules/2082Component.h"

#include "ComponentIds.h"

C2082Component::C2082Component()
    : CQorComponent("2082", 65, false)
{
    m_nDialog = 0;
}

C2082Component::~C2082Component() = default;

void C2082Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
