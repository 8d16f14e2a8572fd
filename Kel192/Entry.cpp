// The module's entry: GetMenuComponent, through which the host reaches the
// three acquisitions report components. Indexes 0 to 2 make a new component
// that the caller owns; there is no other.
#include "1192Component.h"
#include "1193Component.h"
#include "192Component.h"
#include "ReportModule.h"

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0:
        return NewReportComponent<C192Component>();
    case 1:
        return NewReportComponent<C1192Component>();
    case 2:
        return NewReportComponent<C1193Component>();
    default:
        return nullptr;
    }
}
