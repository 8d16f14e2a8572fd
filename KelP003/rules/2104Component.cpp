#include "rules/2104Component.h"

C2104Component::C2104Component() : CReturnWorker("2104") {}

C2104Component::~C2104Component() = default;

void C2104Component::ApplyRule(bool&, CText& strNext)
{
    strNext = "2105";
}
