#include "rules/2108Component.h"

C2108Component::C2108Component() : CReturnWorker("2108") {}

C2108Component::~C2108Component() = default;

void C2108Component::ApplyRule(bool&, CText&)
{
    // The last of its path: nobody to start.
}
