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
#include <unordered_map>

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
    // Each number's first module (its place in vecModules) and index there,
    // as a scan of the modules in order finds it. Chains look a component
    // up at every step, so the scan is made once; any change of the modules
    // or their catalogues drops it (Changed).
    std::unordered_map<std::string, std::pair<size_t, unsigned>> mapNumbers;
    bool bNumbersValid = false;

    void Changed() { bNumbersValid = false; }

    // The module and index of strNumber, or null; with the mutex held.
    const std::pair<size_t, unsigned>* FindNumber(const std::string& strNumber)
    {
        if (!bNumbersValid)
        {
            mapNumbers.clear();
            for (size_t i = 0; i < vecModules.size(); ++i)
                for (const auto& [strNum, nIndex] : vecModules[i].vecNumbers)
                    (void)mapNumbers.try_emplace(strNum, i, nIndex);
            bNumbersValid = true;
        }
        auto it = mapNumbers.find(strNumber);
        return it == mapNumbers.end() ? nullptr : &it->second;
    }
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
                reg.Changed();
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
        else if (const auto* pAt = reg.FindNumber(strNumber))
        {
            const Module& mod = reg.vecModules[pAt->first];
            bFound = true;
            found = {mod.pfnEntry, pAt->second, mod.pfnEntry ? std::string() : mod.strName, mod.fnLoad};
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
    reg.vecModules.push_back(Module{pszModule ? pszModule : "", pfnEntry, false, {}, {}});
    reg.Changed();
}

void CMenuComponents::UnregisterModule(GetMenuComponentFn pfnEntry)
{
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    std::erase_if(reg.vecModules, [&](const Module& mod) { return !mod.fnLoad && mod.pfnEntry == pfnEntry; });
    reg.Changed();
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
    reg.Changed();
}

void menucomponents::UnregisterLazyModule(const char* pszModule)
{
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    std::erase_if(reg.vecModules,
                  [&](const Module& mod) { return mod.fnLoad && mod.strName == (pszModule ? pszModule : ""); });
    reg.Changed();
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
