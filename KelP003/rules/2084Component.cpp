#include "rules/2084Component.h"

#include "ComponentIds.h"

C2084Component::C2084Component()
    : CQorComponent("2084", 65, false)
{
    m_nDialog = 0;
}

C2084Component::~C2084Component() = default;

void C2084Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
