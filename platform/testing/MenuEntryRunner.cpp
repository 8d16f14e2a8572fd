// Opening a component through its menu entry; see MenuEntryRunner.h.
#include "testing/MenuEntryRunner.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorControl.h"
#include "host/HostWindow.h"

CMenuEntryRunner::CMenuEntryRunner(const std::string& strFolder, const char* pszModule, const char* pszRights)
    : m_module(strFolder, pszModule)
{
    // Null counts as no rights. The rights are set before Build, which goes by them.
    CQorControl::SetOperatorRights(pszRights ? pszRights : "");
    m_vecComponents = m_module.MakeComponents();
    std::vector<CQorComponent*> vecComponents;
    for (const auto& pComponent : m_vecComponents)
        vecComponents.push_back(pComponent.get());
    m_vecEntries = CMenuBuilder::Build(vecComponents);
}

CMenuEntryRunner::~CMenuEntryRunner()
{
    // The entries hold plain pointers to the components, so they go first. Both are gone before
    // m_module, destroyed after this body, unregisters the entry function.
    m_vecEntries.clear();
    m_vecComponents.clear();
    CQorControl::SetOperatorRights("");
}

const CMenuEntry* CMenuEntryRunner::Find(const std::string& strMenu, const std::string& strSubmenu,
                                         const std::string& strItem) const
{
    // All three texts must match exactly, and the first match wins. The pointer returned leads
    // into m_vecEntries, so it is good only while the runner lives.
    for (const CMenuEntry& entry : m_vecEntries)
        if (entry.strMenu == strMenu && entry.strSubmenu == strSubmenu && entry.strItem == strItem)
            return &entry;
    return nullptr;
}

bool CMenuEntryRunner::Run(const std::string& strMenu, const std::string& strSubmenu, const std::string& strItem)
{
    const CMenuEntry* pEntry = Find(strMenu, strSubmenu, strItem);
    return pEntry && pEntry->pComponent && RunComponentInteractively(pEntry->pComponent);
}
