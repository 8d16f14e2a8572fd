#include "circulation/1057Component.h"

#include "ComponentIds.h"

C1057Component::C1057Component()
    : CQorComponent("1057", 1, false)
{
    m_nDialog = 0;
}

C1057Component::~C1057Component() = default;

void C1057Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
