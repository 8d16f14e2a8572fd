#include "circulation/1005Component.h"

#include "ComponentIds.h"

C1005Component::C1005Component()
    : CQorComponent("1005", 1, false)
{
    m_nDialog = 0;
}

C1005Component::~C1005Component() = default;

void C1005Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
