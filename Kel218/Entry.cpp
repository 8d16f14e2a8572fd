// The module's entry: GetMenuComponent. The module offers no menu component
// yet, so every index answers null and the host lists nothing for it.
#include "KELCPNT/MenuComponents.h"

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned)
{
    return nullptr;
}
