// The module's entry: GetMenuComponent, through which the host reaches the
// borrower file load (index 0). Each call makes a new component that the
// caller owns.
#include "307Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new (std::nothrow) C307Component(nullptr, 2) : nullptr;
}
