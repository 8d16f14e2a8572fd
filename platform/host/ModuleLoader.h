// CModuleLoader: the host's module libraries. Loads every "lib*.so" of a
// folder (or one file), finds its GetMenuComponent, enumerates indexes 0, 1,
// 2 ... until null and owns the components it got; registers each entry with
// the component registry so that components can reach each other by number.
// A library without the export (the entity library, the platform itself) is
// kept loaded for the modules that link it and is not an error; a library
// that cannot be loaded is reported by name and skipped.
// UI thread (or the main thread before the application starts).
#pragma once

#include "KELCPNT/MenuComponents.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CQorComponent;

class CModuleLoader
{
public:
    struct Module
    {
        std::string strFile;                // file name, without the folder
        void* hLib = nullptr;               // dlopen handle
        GetMenuComponentFn pfnEntry = nullptr; // null: a library without the export
        std::vector<std::unique_ptr<CQorComponent>> vecComponents; // owned, in index order
    };

    CModuleLoader() = default;
    // Deletes the components and withdraws the entries from the registry.
    // The libraries stay loaded: a detached framework thread or a static
    // object of a module may still run their code until the process ends.
    ~CModuleLoader();
    CModuleLoader(const CModuleLoader&) = delete;
    CModuleLoader& operator=(const CModuleLoader&) = delete;

    // Loads every lib*.so of strFolder in name order; failures are written to
    // err, one line each, naming the file. Returns the number loaded.
    int LoadFolder(const std::string& strFolder, std::ostream& err);
    // Loads one library; false (and one line on err) when it cannot be.
    bool LoadFile(const std::string& strPath, std::ostream& err);

    const std::vector<std::unique_ptr<Module>>& GetModules() const { return m_vecModules; }
    // Every owned component, modules in load order, each in index order.
    std::vector<CQorComponent*> GetComponents() const;

private:
    std::vector<std::unique_ptr<Module>> m_vecModules;
};
