#include "host/MenuBuilder.h"

#include "KELCPNT/DlgComponent.h"
#include "QORDB32/QorException.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace
{
// More aliases than any component has; a bound on a component that answers
// texts for every index.
constexpr unsigned kMaxAliases = 16;

// Whether the component is offered: one whose own checks fail (a reader
// that cannot be asked, a setting that cannot be read) is not, and the
// rest of the menu is built as if it were not there.
bool IsOffered(CQorComponent* pComp, bool bByRights)
{
    std::string strWhy;
    try
    {
        return !(bByRights && pComp->IsBanned()) && pComp->IsRunnable();
    }
    catch (CException* pEx)
    {
        strWhy = pEx->what();
        pEx->Delete();
    }
    catch (const std::exception& ex)
    {
        strWhy = ex.what();
    }
    catch (...)
    {
    }
    std::cerr << "kel: component " << pComp->GetID() << " is left out of the menu: it could not say whether it runs here"
              << (strWhy.empty() ? "" : ": ") << strWhy << '\n';
    return false;
}
} // namespace

std::vector<CMenuEntry> CMenuBuilder::Build(const std::vector<CQorComponent*>& vecComponents, bool bByRights)
{
    std::vector<CMenuEntry> vec;
    for (CQorComponent* pComp : vecComponents)
    {
        auto* pDlgComp = dynamic_cast<CDlgComponent*>(pComp);
        // A component that cannot run here (a satellite's entry at a central
        // site) is not offered at all.
        if (!pDlgComp || !IsOffered(pComp, bByRights))
            continue;
        // The aliases run until one has neither a position nor texts: an
        // alias whose position is -1 (NoPosition) but that has its texts is
        // an entry at the end of its submenu.
        for (unsigned nIndex = 0; nIndex < kMaxAliases; ++nIndex)
        {
            const unsigned nPosition = pDlgComp->GetAliasPosition(nIndex);
            const CText strMenu = pDlgComp->GetAliasPart(nIndex, 0);
            if (nPosition == CDlgComponent::NoPosition && strMenu.IsEmpty())
                break;
            CMenuEntry entry;
            entry.strMenu = strMenu.c_str();
            if (entry.strMenu == HiddenMenu)
                continue;
            entry.strSubmenu = pDlgComp->GetAliasPart(nIndex, 1).c_str();
            entry.strItem = pDlgComp->GetAliasPart(nIndex, 2).c_str();
            entry.nPosition = nPosition;
            entry.strNumber = pComp->GetID();
            entry.pComponent = pComp;
            vec.push_back(std::move(entry));
        }
    }
    std::stable_sort(vec.begin(), vec.end(),
                     [](const CMenuEntry& a, const CMenuEntry& b) { return a.nPosition < b.nPosition; });
    return vec;
}

void CMenuBuilder::Print(const std::vector<CMenuEntry>& vecEntries, std::ostream& out)
{
    for (const CMenuEntry& e : vecEntries)
        out << e.strMenu << '\t' << e.strSubmenu << '\t' << e.strItem << '\t' << e.nPosition << '\t'
            << e.strNumber << '\n';
}
