// The module's entry: GetMenuComponent, through which the host reaches the
// foreign-system import. Index 0 makes the dialog component 228, 1 the
// resource reader 1228; each a new object the caller owns. Any other index
// gives null.
#include "1228Component.h"
#include "1230Component.h"
#include "1231Component.h"
#include "1232Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 1:
        return new (std::nothrow) C1228Component(1);
    case 3:
        return new (std::nothrow) C1230Component(1);
    case 4:
        return new (std::nothrow) C1231Component(1);
    case 5:
        return new (std::nothrow) C1232Component(1);
    default:
        return nullptr;
    }
}
