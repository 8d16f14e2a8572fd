#include "circfiles/1001Component.h"

#include "ComponentIds.h"

C1001Component::C1001Component()
    : CQorComponent("1001", 1, false)
{
    m_nDialog = 0;
}

C1001Component::~C1001Component() = default;

void C1001Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
