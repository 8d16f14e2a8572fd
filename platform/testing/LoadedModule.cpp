/*
 * Opens a shared object and looks up its entry function, whose pointer is the one sign of success:
 * registering, unregistering and making components all depend on it being set.
 */
#include "testing/LoadedModule.h"

#include "KELCPNT/QorComponent.h"

#include <dlfcn.h>

CLoadedModule::CLoadedModule(const std::string& strFolder, const char* pszName)
{
    const std::string strPath = strFolder + "/lib" + pszName + ".so";
    void* hLib = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (hLib)
        m_pfnEntry = reinterpret_cast<GetMenuComponentFn>(dlsym(hLib, "GetMenuComponent"));
    // A failed dlopen and a missing symbol both end in the else branch.
    if (m_pfnEntry)
        CMenuComponents::RegisterModule(pszName, m_pfnEntry);
    else if (const char* pszError = dlerror())
        m_strError = pszError;
}

CLoadedModule::~CLoadedModule()
{
    if (m_pfnEntry)
        CMenuComponents::UnregisterModule(m_pfnEntry);
}

std::vector<std::unique_ptr<CQorComponent>> CLoadedModule::MakeComponents() const
{
    std::vector<std::unique_ptr<CQorComponent>> vecComponents;
    if (!m_pfnEntry)
        return vecComponents;
    // Indices must run without a gap, since the first null ends the list.
    for (unsigned nIndex = 0;; ++nIndex)
    {
        CQorComponent* pComponent = m_pfnEntry(nIndex);
        if (!pComponent)
            break;
        vecComponents.emplace_back(pComponent);
    }
    return vecComponents;
}
