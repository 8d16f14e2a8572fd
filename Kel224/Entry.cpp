// The module's entry: GetMenuComponent, through which the host reaches the
// code page map editor (index 0) and the string conversions (index 1).
// Each call makes a new component that the caller owns.
#include "1224Component.h"
#include "224Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0: return new (std::nothrow) C224Component;
    case 1: return new (std::nothrow) C1224Component;
    default: return nullptr;
    }
}
