#include "circfiles/1030Component.h"

#include "ComponentIds.h"

C1030Component::C1030Component()
    : CQorComponent("1030", 1, false)
{
    m_nDialog = 0;
}

C1030Component::~C1030Component() = default;

void C1030Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
