// The module's entry: GetMenuComponent, through which callers reach the
// change-log applier. Index 0 makes a new component that the caller owns;
// there is no other.
#include "355Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new (std::nothrow) C355Component(1) : nullptr;
}
