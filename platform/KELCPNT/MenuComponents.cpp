// The component registry. Catalogues are read lazily: RegisterModule only
// queues the entry, and the next lookup constructs each of its indexes once
// (outside the lock, since a constructor may itself look components up),
// reads the number and deletes the object again.
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/LazyModules.h"

#include "KELCPNT/QorComponent.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct CatalogueEntry
{
    GetMenuComponentFn pfnEntry;
    unsigned nIndex;
    std::string strLazy;                // a lazy module not loaded yet: its name
    menucomponents::LoadEntryFn fnLoad; // and its loader
};

struct Module
{
    std::string strName;
    GetMenuComponentFn pfnEntry;             // null while a lazy module is not loaded
    bool bRead = false;                      // catalogue below is complete
    std::vector<std::pair<std::string, unsigned>> vecNumbers; // number, index
    menucomponents::LoadEntryFn fnLoad;      // a lazy module's loader (LazyModules.h)
};

struct Registry
{
    std::mutex mutex; // guards everything below
    std::vector<Module> vecModules;
    std::vector<std::pair<std::string, CMenuComponents::Factory>> vecFactories;
};

Registry& TheRegistry()
{
    static Registry* pRegistry = new Registry; // used by threads until exit
    return *pRegistry;
}

// The numbers of one module's catalogue; an index whose constructor throws
// ends the catalogue there, as null does.
std::vector<std::pair<std::string, unsigned>> ReadCatalogue(GetMenuComponentFn pfnEntry)
{
    std::vector<std::pair<std::string, unsigned>> vec;
    for (unsigned nIndex = 0;; ++nIndex)
    {
        std::unique_ptr<CQorComponent> pComp;
        try
        {
            pComp.reset(pfnEntry(nIndex));
        }
        catch (...)
        {
            break;
        }
        if (!pComp)
            break;
        vec.emplace_back(pComp->GetID(), nIndex);
    }
    return vec;
}

// Reads every queued catalogue. Called without the lock held.
void ReadPendingCatalogues()
{
    Registry& reg = TheRegistry();
    std::vector<GetMenuComponentFn> vecPending;
    {
        std::lock_guard lock(reg.mutex);
        for (const Module& mod : reg.vecModules)
            if (!mod.bRead)
                vecPending.push_back(mod.pfnEntry);
    }
    for (GetMenuComponentFn pfn : vecPending)
    {
        auto vecNumbers = ReadCatalogue(pfn);
        std::lock_guard lock(reg.mutex);
        for (Module& mod : reg.vecModules)
            if (mod.pfnEntry == pfn && !mod.bRead)
            {
                mod.vecNumbers = std::move(vecNumbers);
                mod.bRead = true;
            }
    }
}

} // namespace

CQorComponent* CMenuComponents::GetComponent(const char* pszNumber)
{
    if (!pszNumber || !*pszNumber)
        return nullptr;
    const std::string strNumber = pszNumber;
    Registry& reg = TheRegistry();
    ReadPendingCatalogues();

    Factory factory;
    CatalogueEntry found{nullptr, 0, {}, {}};
    bool bFound = false;
    {
        std::lock_guard lock(reg.mutex);
        auto it = std::find_if(reg.vecFactories.begin(), reg.vecFactories.end(),
                               [&](const auto& f) { return f.first == strNumber; });
        if (it != reg.vecFactories.end())
            factory = it->second;
        else
            for (const Module& mod : reg.vecModules)
                for (const auto& [strNum, nIndex] : mod.vecNumbers)
                    if (!bFound && strNum == strNumber)
                    {
                        bFound = true;
                        found = {mod.pfnEntry, nIndex, mod.pfnEntry ? std::string() : mod.strName, mod.fnLoad};
                    }
    }
    if (bFound && !found.pfnEntry && found.fnLoad)
    {
        // The module's first use: its library loads now, outside the lock.
        found.pfnEntry = found.fnLoad();
        std::lock_guard lock(reg.mutex);
        for (Module& mod : reg.vecModules)
            if (mod.fnLoad && mod.strName == found.strLazy && !mod.pfnEntry)
                mod.pfnEntry = found.pfnEntry;
    }
    // A component comes with the operator's rights for its number, as the
    // menu would give them, so a page or button that carries its permission
    // shows what the operator may do.
    CQorComponent* pComponent = nullptr;
    if (factory)
        pComponent = factory();
    else if (found.pfnEntry)
        pComponent = found.pfnEntry(found.nIndex);
    if (pComponent)
        (void)pComponent->LoadPermissions();
    return pComponent;
}

void CMenuComponents::RegisterModule(const char* pszModule, GetMenuComponentFn pfnEntry)
{
    if (!pfnEntry)
        return;
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    for (const Module& mod : reg.vecModules)
        if (mod.pfnEntry == pfnEntry)
            return;
    reg.vecModules.push_back(Module{pszModule ? pszModule : "", pfnEntry, false, {}});
}

void CMenuComponents::UnregisterModule(GetMenuComponentFn pfnEntry)
{
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    std::erase_if(reg.vecModules, [&](const Module& mod) { return !mod.fnLoad && mod.pfnEntry == pfnEntry; });
}

void menucomponents::RegisterLazyModule(const char* pszModule, std::vector<std::pair<std::string, unsigned>> vecNumbers,
                                        LoadEntryFn fnLoad)
{
    if (!pszModule || !fnLoad)
        return;
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    for (const Module& mod : reg.vecModules)
        if (mod.fnLoad && mod.strName == pszModule)
            return;
    reg.vecModules.push_back(Module{pszModule, nullptr, true, std::move(vecNumbers), std::move(fnLoad)});
}

void menucomponents::UnregisterLazyModule(const char* pszModule)
{
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    std::erase_if(reg.vecModules,
                  [&](const Module& mod) { return mod.fnLoad && mod.strName == (pszModule ? pszModule : ""); });
}

void CMenuComponents::RegisterFactory(const char* pszNumber, Factory pfnFactory)
{
    if (!pszNumber)
        return;
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    std::erase_if(reg.vecFactories, [&](const auto& f) { return f.first == pszNumber; });
    if (pfnFactory)
        reg.vecFactories.emplace_back(pszNumber, std::move(pfnFactory));
}

std::vector<std::string> CMenuComponents::GetNumbers()
{
    Registry& reg = TheRegistry();
    ReadPendingCatalogues();
    std::vector<std::string> vec;
    std::lock_guard lock(reg.mutex);
    for (const Module& mod : reg.vecModules)
        for (const auto& entry : mod.vecNumbers)
            vec.push_back(entry.first);
    for (const auto& f : reg.vecFactories)
        vec.push_back(f.first);
    return vec;
}
