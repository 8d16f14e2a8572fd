#include "rules/2104Component.h"

#include "ComponentIds.h"

C2104Component::C2104Component()
    : CQorComponent("2104", 65, false)
{
    m_nDialog = 0;
}

C2104Component::~C2104Component() = default;

void C2104Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
