#include "circulation/1056Component.h"

#include "ComponentIds.h"

C1056Component::C1056Component()
    : CQorComponent("1056", 1, false)
{
    m_nDialog = 0;
}

C1056Component::~C1056Component() = default;

void C1056Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
