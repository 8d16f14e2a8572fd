// The module's entry: GetMenuComponent gives the host the automatic plug-in
// update (751) for index 0 and nothing else; the Plugin Manager (075) is
// exported for a caller that creates it, and is not listed.
#include "751Component.h"

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new C751Component : nullptr;
}
