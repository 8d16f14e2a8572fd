// The registry of dialog templates (format: DlgTemplate.h). Modules register
// while their static objects are built, which may happen on any thread that
// loads a module; dialogs read a copy when they are built.
#include "QORDB32/DlgTemplate.h"

#include <map>
#include <mutex>

namespace
{
// Keeps one process-wide map from template number to dialog template, with a mutex held around
// each access to the map. Register fills it and Unregister empties it, while Find copies an entry
// out so the caller works on it without the lock. The item array is not copied, only pointed to,
// so it must outlive the registration and the copies made from it.
struct CRegistry
{
    std::mutex mutex; // guards mapTemplates
    std::map<UINT, CDlgTemplate> mapTemplates;
};

CRegistry& Registry()
{
    // Built on first use, so static objects that register while a module loads find it ready
    // whatever their order.
    static CRegistry registry;
    return registry;
}
} // namespace

const DLGITEM* CDlgTemplate::FindItem(int nID) const
{
    for (std::size_t i = 0; i < nItems; ++i)
        if (pItems[i].nID == nID)
            return &pItems[i];
    return nullptr;
}

bool CDlgTemplate::IsPlaced() const
{
    for (std::size_t i = 0; i < nItems; ++i)
        if (pItems[i].x >= 0 && pItems[i].y >= 0)
            return true;
    return false;
}

void CDlgTemplate::Register(UINT nID, const char* pszCaption, const DLGITEM* pItems, std::size_t nItems, int cx, int cy)
{
    CDlgTemplate tpl;
    tpl.nID = nID;
    tpl.strCaption = pszCaption ? pszCaption : "";
    tpl.cx = cx;
    tpl.cy = cy;
    tpl.pItems = pItems;
    tpl.nItems = nItems;
    CRegistry& reg = Registry();
    std::lock_guard lock(reg.mutex);
    reg.mapTemplates[nID] = std::move(tpl);
}

void CDlgTemplate::Unregister(UINT nID, const DLGITEM* pItems)
{
    CRegistry& reg = Registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.mapTemplates.find(nID);
    // A later registration under the same number replaces the entry; comparing the item arrays
    // stops the earlier owner from removing its successor's.
    if (it != reg.mapTemplates.end() && it->second.pItems == pItems)
        reg.mapTemplates.erase(it);
}

bool CDlgTemplate::Find(UINT nID, CDlgTemplate& tpl)
{
    CRegistry& reg = Registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.mapTemplates.find(nID);
    if (it == reg.mapTemplates.end())
        return false;
    tpl = it->second;
    return true;
}

std::vector<UINT> CDlgTemplate::RegisteredIds()
{
    CRegistry& reg = Registry();
    std::lock_guard lock(reg.mutex);
    std::vector<UINT> ids;
    for (const auto& [nID, tpl] : reg.mapTemplates)
        ids.push_back(nID);
    return ids;
}
