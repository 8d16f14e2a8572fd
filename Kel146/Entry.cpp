// The module's entry: GetMenuComponent, through which the host reaches the
// picture folders component. Index 0 makes a new component that the caller
// owns; there is no other.
#include "146Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new (std::nothrow) C146Component : nullptr;
}
