// The module's entry: GetMenuComponent, through which the host reaches the
// foreign-system import: index 0 the import dialog's component 228, 1 the
// resource reader 1228, 2 the orchestrator 1229, 3 the periodical reader
// 1230, 4 the borrower reader 1231, 5 the loans reader 1232; each a new
// object the caller owns. Any other index gives null.
#include "1228Component.h"
#include "1229Component.h"
#include "1230Component.h"
#include "1231Component.h"
#include "1232Component.h"
#include "228Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0:
        return new (std::nothrow) C228Component(nullptr, 2);
    case 1:
        return new (std::nothrow) C1228Component(1);
    case 2:
        return new (std::nothrow) C1229Component(1);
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
