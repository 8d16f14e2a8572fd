// The module's entry: GetMenuComponent, through which the host reaches the
// twelve lookup file components. Indexes 0 to 11 make a new component that
// the caller owns; there is no other.
#include "LookupComponents.h"

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return NewLookupComponent(nIndex);
}
