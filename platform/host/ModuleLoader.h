// CModuleLoader: the host's module libraries. Loads every "lib*.so" of a
// folder (or one file), finds its GetMenuComponent, enumerates indexes 0, 1,
// 2 ... until null and owns the components it got; registers each entry with
// the component registry so that components can reach each other by number.
// A library without the export (the entity library, the platform itself) is
// kept loaded for the modules that link it and is not an error; a library
// that cannot be loaded is reported by name and skipped. With a manifest, a
// library without the export is not loaded at start at all: the modules
// that link it bring it, and listing every text to translate loads it.
//
// A module with a current menu manifest beside it ("libX.so.menu", written
// by the build with WriteManifest) is not loaded at start: its menu entries
// come from the manifest (stand-in components that answer the menu's
// questions as the module's would), its numbers are registered with the
// registry as a lazy module, and the library loads the first time one of its
// components is run or looked up by number (or when every text there is to
// translate is listed: CStringTableRegistration::SetLoadAll). The manifest
// holds the menu texts untranslated; the stand-ins show them in the
// library's language. A manifest names the size and
// time of the library it describes; any other library, or a manifest that
// cannot be read, loads the module as before. A module whose components
// decide at run time whether they are offered (their own IsRunnable or
// IsBanned) is marked to load at start; one offered only with a library
// setting or a device (CDlgComponent's conditions) is not: the stand-ins
// ask the condition as the module's components would. One that runs processes at start or
// shutdown is marked as such: it loads at start where the processes run
// (the main window), and a listing of the menu takes it from its manifest.
// UI thread (or the main thread before the application starts); a lazy
// module may be loaded from any thread through the registry.
#pragma once

#include "KELCPNT/MenuComponents.h"

#include <memory>
#include <mutex>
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
        std::string strPath;                // the library itself
        void* hLib = nullptr;               // dlopen handle; null while a lazy module waits
        GetMenuComponentFn pfnEntry = nullptr; // null: a library without the export, or not loaded
        bool bLazy = false;                 // known from its manifest, loaded on first use
        std::mutex mutex;                   // guards the loading of a lazy module
        std::vector<std::unique_ptr<CQorComponent>> vecComponents; // owned, in index order
    };

    CModuleLoader() = default;
    // Deletes the components and withdraws the entries from the registry.
    // The libraries stay loaded: a framework thread or a static object of a
    // module may still run their code until the process ends.
    ~CModuleLoader();
    CModuleLoader(const CModuleLoader&) = delete;
    CModuleLoader& operator=(const CModuleLoader&) = delete;

    // Loads every lib*.so of strFolder in name order (lazily where its
    // manifest allows); failures are written to err, one line each, naming
    // the file. Returns the number loaded or known from a manifest.
    // bWithProcesses false: the start and shutdown processes will not run
    // (the menu is only listed), so the modules that have them need not load.
    int LoadFolder(const std::string& strFolder, std::ostream& err, bool bWithProcesses = true);
    // Loads one library; false (and one line on err) when it cannot be.
    bool LoadFile(const std::string& strPath, std::ostream& err);

    // Writes the menu manifest of the library strPath (loading it) to
    // strOut; false (one line on err) when it cannot be loaded or written.
    static bool WriteManifest(const std::string& strPath, const std::string& strOut, std::ostream& err);

    const std::vector<std::unique_ptr<Module>>& GetModules() const { return m_vecModules; }
    // Every owned component, modules in load order, each in index order; a
    // lazy module's dialog components by their stand-ins.
    std::vector<CQorComponent*> GetComponents() const;
    // Loads every lazy module not loaded yet (their string tables register
    // as they load); any thread. The string-table registry calls it before
    // it lists the texts of every table, while this loader lives.
    void LoadAllLazy();

private:
    // A module from its manifest when there is a current one; false when the
    // module is to be loaded now.
    bool LoadFromManifest(const std::string& strPath, bool bWithProcesses);
    // Opens a lazy module's library; its entry, or null when it cannot be
    // loaded (reported on stderr). Any thread.
    static GetMenuComponentFn LoadLazy(Module& module);

    std::vector<std::unique_ptr<Module>> m_vecModules;
};
