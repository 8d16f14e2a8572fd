// CMenuBuilder: the host's menu, from the aliases of the dialog components.
// Each dialog component gives entries by index (0, 1 ... until its position
// is 0xFFFFFFFF), each three texts (menu, submenu, item) and a position; an
// entry whose menu text is "{HIDDEN}" is not shown. Entries are ordered by
// position, ties in the order the components came. A component the
// operator is banned from (IsBanned: no view right) gives no entries, nor
// does one that cannot run here (IsRunnable) or whose checks throw. Build
// masks do not hide entries: every build shows the whole menu.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class CQorComponent;

struct CMenuEntry
{
    std::string strMenu;
    std::string strSubmenu;
    std::string strItem;
    unsigned nPosition = 0;
    std::string strNumber;             // component number
    CQorComponent* pComponent = nullptr; // not owned
};

class CMenuBuilder
{
public:
    static constexpr const char* HiddenMenu = "{HIDDEN}";

    // bByRights false: the whole menu, whatever the operator's rights.
    static std::vector<CMenuEntry> Build(const std::vector<CQorComponent*>& vecComponents, bool bByRights = true);
    // One line per entry: menu, submenu, item, position, number, tab-separated.
    static void Print(const std::vector<CMenuEntry>& vecEntries, std::ostream& out);
};
