#include "rules/2103Component.h"

C2103Component::C2103Component() : CReturnWorker("2103") {}

C2103Component::~C2103Component() = default;

void C2103Component::ApplyRule(bool&, CText& strNext)
{
    strNext = "2104";
}
