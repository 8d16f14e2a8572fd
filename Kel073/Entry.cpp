// The module's entry: GetMenuComponent, through which the host reaches the
// fingerprint enrolment entry (index 0) and callers by number the
// fingerprint saver (index 1). Each call makes a new component that the
// caller owns.
#include "073Component.h"
#include "1022Component.h"

#include <new>

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0: return new (std::nothrow) C073Component(nullptr, 2);
    case 1: return new (std::nothrow) C1022Component;
    default: return nullptr;
    }
}
