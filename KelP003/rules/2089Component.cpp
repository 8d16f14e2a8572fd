#include "rules/2089Component.h"

#include "ComponentIds.h"

C2089Component::C2089Component()
    : CQorComponent("2089", 65, false)
{
    m_nDialog = 0;
}

C2089Component::~C2089Component() = default;

void C2089Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
