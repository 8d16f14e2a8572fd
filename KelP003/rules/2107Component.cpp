#include "rules/2107Component.h"

#include "ComponentIds.h"

C2107Component::C2107Component()
    : CQorComponent("2107", 65, false)
{
    m_nDialog = 0;
}

C2107Component::~C2107Component() = default;

void C2107Component::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    SetReason(NotAvailableReason(GetID()));
}
