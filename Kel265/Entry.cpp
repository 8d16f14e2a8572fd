// The module's entry: GetMenuComponent, through which the host reaches the
// accession register component. Index 0 makes a new component that the
// caller owns; there is no other.
#include "265Component.h"
#include "ReportModule.h"

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? NewReportComponent<C265Component>() : nullptr;
}
