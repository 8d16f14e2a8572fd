#include "circfiles/1002Component.h"

#include "ComponentIds.h"

C1002Component::C1002Component()
    : CQorComponent("1002", 1, false)
{
    m_nDialog = 0;
}

C1002Component::~C1002Component() = default;

void C1002Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
