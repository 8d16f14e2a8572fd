// The module's entry: GetMenuComponent, through which the host reaches the
// borrower list (index 0) and the borrower details export (index 1). Each
// call makes a new component that the caller owns; there is no third.
#include "1256Component.h"
#include "256Component.h"
#include "ReportModule.h"

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0:
        return NewReportComponent<C256Component>();
    case 1:
        return NewReportComponent<C1256Component>();
    default:
        return nullptr;
    }
}
