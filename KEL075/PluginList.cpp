/*
 * Parses the list text into a map keyed by plug-in name and enumerates it through one shared
 * cursor, so nested First/Next loops over the same list disturb each other.
 */
#include "PluginList.h"

#include <algorithm>

bool CPluginList::IsPluginName(const CText& strName)
{
    const std::string& str = strName.str();
    // all_of is true for an empty string, hence the separate test.
    return !str.empty() && std::all_of(str.begin(), str.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CPluginList::Parse(const CText& strText)
{
    for (const SRecord& r : Records(strText, "PLUGIN"))
    {
        auto pEntry = std::make_unique<CPluginEntry>();
        pEntry->m_strName = GetText(strText, r.nStart, r.nEnd, "PLUGIN");
        pEntry->m_strDescription = GetText(strText, r.nOpen, r.nEnd, "DESC");
        pEntry->m_strFlag = GetText(strText, r.nOpen, r.nEnd, "FLAG");
        if (!IsPluginName(pEntry->m_strName))
        {
            m_vecRejected.push_back(pEntry->m_strName);
            continue;
        }
        // For a duplicate name pEntry is not moved from and is freed at the end of this pass.
        m_mapEntries.try_emplace(pEntry->m_strName.str(), std::move(pEntry));
    }
    m_itNext = m_mapEntries.end();
}

CPluginEntry* CPluginList::First()
{
    m_itNext = m_mapEntries.begin();
    return Next();
}

CPluginEntry* CPluginList::Next()
{
    if (m_itNext == m_mapEntries.end())
        return nullptr;
    return (m_itNext++)->second.get();
}

CPluginEntry* CPluginList::Find(const char* pszName)
{
    // Null searches for "", which IsPluginName keeps out of the map.
    const auto it = m_mapEntries.find(pszName ? pszName : "");
    return it == m_mapEntries.end() ? nullptr : it->second.get();
}
