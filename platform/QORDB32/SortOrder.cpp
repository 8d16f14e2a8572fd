// The collation key and the compact form; see SortOrder.h for the rules.
#include "QORDB32/SortOrder.h"

#include <algorithm>

CText CSortOrder::ReOrder(const char* pszText, bool, bool)
{
    return CText(pszText).Upper();
}

CText CSortOrder::Compact(const char* pszText, int)
{
    std::string str = pszText ? pszText : "";
    str.erase(std::remove_if(str.begin(), str.end(), [](char c) { return c == ' ' || c == '\t'; }), str.end());
    return CText(std::move(str));
}
