// The module's entry: GetMenuComponent, through which the host reaches the
// translation maintenance. Index 0 makes a new CZ11Component that the
// caller owns; there is no other.
#include "Z11Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new (std::nothrow) CZ11Component() : nullptr;
}
