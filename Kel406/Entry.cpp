// The module's entry: GetMenuComponent, through which the host and the
// component registry reach the two printer outputs. Each index makes a new
// object that the caller owns.
#include "406Component.h"
#include "412Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0:
        return new (std::nothrow) C406Component("406");
    case 1:
        return new (std::nothrow) C412Component();
    default:
        return nullptr;
    }
}
