// The loan chain's link 2089; see 2089Component.h.
#include "rules/2089Component.h"

C2089Component::C2089Component() : CLoanWorker("2089") {}

C2089Component::~C2089Component() = default;
