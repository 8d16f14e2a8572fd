// The module entry of Kel402: its one component, the layout processor.
#include "402Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    if (nIndex != 0)
        return nullptr;
    return new (std::nothrow) C402Component;
}
