// CMenuComponents: components by number, from the catalogues of every loaded
// module. A module registers its GetMenuComponent entry (the host does this
// for each library it loads; a test for the modules it links). The first
// lookup after a registration reads the new catalogues: each index is
// constructed once, its number read and the object deleted, so a number
// maps to (entry, index). A factory registered for a number (an outside
// component's stand-in, a test's fake) takes the place of any catalogue
// entry of that number.
// Any thread may look up and register; the registry is guarded by one lock,
// which is never held while a module's code runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CQorComponent;

// The one C export of every module library: a new component for each index
// the module has, null after the last.
extern "C" {
typedef CQorComponent* (*GetMenuComponentFn)(unsigned nIndex);
}

class CMenuComponents
{
public:
    CMenuComponents() = default;

    // A new component with number pszNumber, or null when no module has it.
    // The caller owns it and deletes it (chain workers delete themselves in
    // Post).
    CQorComponent* GetComponent(const char* pszNumber);

    // Adds a module's catalogue; registering the same entry twice has no
    // further effect. pszModule names it in messages.
    static void RegisterModule(const char* pszModule, GetMenuComponentFn pfnEntry);
    // Removes it again (before its library is unloaded).
    static void UnregisterModule(GetMenuComponentFn pfnEntry);

    using Factory = std::function<CQorComponent*()>;
    // pfnFactory makes the component pszNumber from now on, in place of any
    // module's; an empty factory removes the replacement.
    static void RegisterFactory(const char* pszNumber, Factory pfnFactory);

    // Every number the registered modules and factories offer, in catalogue
    // order (modules in registration order, then factories).
    static std::vector<std::string> GetNumbers();
};
