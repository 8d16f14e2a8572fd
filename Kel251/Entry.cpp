// The module's entry: GetMenuComponent, through which the host reaches the
// subject catalogue (index 0) and its export (index 1). Each call makes a
// new component that the caller owns; there is no third.
#include "251Component.h"
#include "911Component.h"
#include "ReportModule.h"

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0:
        return NewReportComponent<C251Component>();
    case 1:
        return NewReportComponent<C911Component>();
    default:
        return nullptr;
    }
}
