#include "rules/2107Component.h"

C2107Component::C2107Component() : CReturnWorker("2107") {}

C2107Component::~C2107Component() = default;

void C2107Component::ApplyRule(bool&, CText&)
{
    // The last of its path: nobody to start.
}
