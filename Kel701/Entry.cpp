// The module's entry: GetMenuComponent, through which the host and callers
// by number reach the delivery lists component. Index 0 makes a new
// component that the caller owns; there is no other.
#include "701Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new (std::nothrow) C701Component : nullptr;
}
