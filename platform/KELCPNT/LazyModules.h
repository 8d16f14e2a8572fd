// Modules the component registry knows before their libraries are loaded:
// the host reads a module's catalogue from its menu manifest
// (host/ModuleLoader.h) and registers it here with a way to load it. The
// first lookup of one of its numbers loads the library (fnLoad, outside the
// registry's lock, once) and makes the component from its entry as for any
// module; until then none of its code runs. Any thread.
#pragma once

#include "KELCPNT/MenuComponents.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace menucomponents
{

// Loads the module's library; its GetMenuComponent, or null when it cannot
// be loaded (then its numbers answer null as an unknown number does).
using LoadEntryFn = std::function<GetMenuComponentFn()>;

// Adds a module whose catalogue (number, index) is known without running
// it. pszModule names it, and is how it is withdrawn.
void RegisterLazyModule(const char* pszModule, std::vector<std::pair<std::string, unsigned>> vecNumbers,
                        LoadEntryFn fnLoad);
// Withdraws it again, loaded or not.
void UnregisterLazyModule(const char* pszModule);

} // namespace menucomponents
