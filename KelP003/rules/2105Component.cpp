#include "rules/2105Component.h"

C2105Component::C2105Component() : CReturnWorker("2105") {}

C2105Component::~C2105Component() = default;

void C2105Component::ApplyRule(bool&, CText& strNext)
{
    strNext = "2106";
}
