// The module's entry: GetMenuComponent, through which the host reaches the
// loan history upgrade. Index 0 makes a new component that the caller owns;
// there is no other.
#include "623Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new (std::nothrow) C623Component(1) : nullptr;
}
