// CMenuEntryRunner: opens a component through its menu entry as kel does,
// for tests. The module library is loaded from its folder (CLoadedModule),
// its components enumerated, the menu built from their aliases
// (CMenuBuilder::Build, by the operator's rights) and the entry found by its
// three texts; Run runs it as the host's menu does
// (RunComponentInteractively) on the UI thread. The operator's rights are
// set in the KEL_OPERATOR_RIGHTS form for the runner's life and cleared
// after. A dialog component's modal dialog goes through the user service:
// the test drives it with the scripted user (OnModal on its template).
#pragma once

#include "host/MenuBuilder.h"
#include "testing/LoadedModule.h"

#include <memory>
#include <string>
#include <vector>

class CQorComponent;

class CMenuEntryRunner
{
public:
    // pszRights: the operator's rights words ("31", "31 151=23").
    CMenuEntryRunner(const std::string& strFolder, const char* pszModule, const char* pszRights);
    ~CMenuEntryRunner();
    CMenuEntryRunner(const CMenuEntryRunner&) = delete;
    CMenuEntryRunner& operator=(const CMenuEntryRunner&) = delete;

    bool IsLoaded() const { return m_module.IsLoaded(); }
    const std::string& GetError() const { return m_module.GetError(); }

    // The menu as the operator sees it.
    const std::vector<CMenuEntry>& GetEntries() const { return m_vecEntries; }
    // The entry with these three texts; null when the menu has none.
    const CMenuEntry* Find(const std::string& strMenu, const std::string& strSubmenu,
                           const std::string& strItem) const;
    // Runs the entry as the menu does; false when there is no such entry or
    // the component could not run (the host's message is shown).
    bool Run(const std::string& strMenu, const std::string& strSubmenu, const std::string& strItem);

private:
    CLoadedModule m_module;
    std::vector<std::unique_ptr<CQorComponent>> m_vecComponents;
    std::vector<CMenuEntry> m_vecEntries;
};
