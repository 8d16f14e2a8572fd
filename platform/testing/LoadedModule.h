// A module library loaded by a test as the host loads it: the shared object
// "lib<name>.so" from a folder, its GetMenuComponent registered with the
// component registry for the object's life. The library itself stays
// loaded, since components it registered may outlive the object.
#pragma once

#include "KELCPNT/MenuComponents.h"

#include <memory>
#include <string>
#include <vector>

class CLoadedModule
{
public:
    CLoadedModule(const std::string& strFolder, const char* pszName);
    ~CLoadedModule();
    CLoadedModule(const CLoadedModule&) = delete;
    CLoadedModule& operator=(const CLoadedModule&) = delete;

    bool IsLoaded() const { return m_pfnEntry != nullptr; }
    // Why it did not load (the loader's message); empty when it did.
    const std::string& GetError() const { return m_strError; }
    // The module's components as the host gets them: GetMenuComponent for
    // 0, 1, 2 ... until null; the caller owns them. Empty when not loaded.
    std::vector<std::unique_ptr<CQorComponent>> MakeComponents() const;

private:
    GetMenuComponentFn m_pfnEntry = nullptr;
    std::string m_strError;
};
