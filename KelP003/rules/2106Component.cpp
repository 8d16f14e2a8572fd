#include "rules/2106Component.h"

C2106Component::C2106Component() : CReturnWorker("2106") {}

C2106Component::~C2106Component() = default;

void C2106Component::ApplyRule(bool&, CText&)
{
    // The last of its path: nobody to start.
}
