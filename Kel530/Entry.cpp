// The module's entry: GetMenuComponent, through which the host and the
// import's own components reach the seven components of the periodical
// import. Each index makes a new component that the caller owns.
#include "528Component.h"
#include "529Component.h"
#include "531Component.h"
#include "532Component.h"
#include "534Component.h"
#include "PeriodicalImport.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0: return new (std::nothrow) C528Component(1);
    case 1: return new (std::nothrow) C529Component(1);
    case 2: return new (std::nothrow) C530Component(65);
    case 3: return new (std::nothrow) C531Component(1);
    case 4: return new (std::nothrow) C532Component(1);
    case 5: return new (std::nothrow) C534Component(1);
    case 6: return new (std::nothrow) C536Component(65);
    default: return nullptr;
    }
}
