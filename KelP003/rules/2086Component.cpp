#include "rules/2086Component.h"

#include "ComponentIds.h"

C2086Component::C2086Component()
    : CQorComponent("2086", 65, false)
{
    m_nDialog = 0;
}

C2086Component::~C2086Component() = default;

void C2086Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
