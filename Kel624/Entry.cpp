// The module's entry: GetMenuComponent, through which the host reaches the
// two fix-ups. Index 0 makes the loan history fix, index 1 the receipt
// layout fix; the caller owns what it gets.
#include "624Component.h"
#include "626Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    if (nIndex == 0)
        return new (std::nothrow) C624Component(1);
    if (nIndex == 1)
        return new (std::nothrow) C626Component(1);
    return nullptr;
}
