#include "circulation/1059Component.h"

#include "ComponentIds.h"

C1059Component::C1059Component()
    : CQorComponent("1059", 1, false)
{
    m_nDialog = 0;
}

C1059Component::~C1059Component() = default;

void C1059Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
