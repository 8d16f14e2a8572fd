// The check of a component whose dialog needs a database of version 3: on
// version 2 the component is prevented and its dialog (template nTemplate)
// does not open; on version 3 it runs and the dialog opens once. The
// version in use before is restored. Runs on a library of its own.
#pragma once

#include "KELCPNT/MenuComponents.h"

void CheckVersionGate(GetMenuComponentFn pfnEntry, unsigned nEntryIndex, unsigned nTemplate);
