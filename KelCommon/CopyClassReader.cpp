#include "CopyClassReader.h"

#include <utility>

void CCopyClassReader::Start(CDBViewOuter* pCopies, FGroup fnGroup, std::function<bool()> fnKeepScanning)
{
    m_pCopies = pCopies;
    m_fnGroup = std::move(fnGroup);
    m_fnKeepScanning = std::move(fnKeepScanning);
    m_bWalked = false;
    m_mapKeyGroups.clear();
    m_mapClassGroups.clear();
    m_nMissingGroup.reset();
}

int CCopyClassReader::GroupOfClass(const std::optional<CText>& strClass)
{
    if (!strClass)
    {
        if (!m_nMissingGroup)
            m_nMissingGroup = m_fnGroup(std::nullopt);
        return *m_nMissingGroup;
    }
    auto it = m_mapClassGroups.find(strClass->str());
    if (it == m_mapClassGroups.end())
        it = m_mapClassGroups.emplace(strClass->str(), m_fnGroup(strClass)).first;
    return it->second;
}

int CCopyClassReader::GroupOf(const char* pszBarcode)
{
    if (!m_pCopies)
        return GroupOfClass(std::nullopt);
    std::string strKey = m_pCopies->Key(pszBarcode).str();
    auto it = m_mapKeyGroups.find(strKey);
    if (it == m_mapKeyGroups.end() && !m_bWalked && m_mapKeyGroups.size() >= kSoughtBeforeWalk && ReadAll())
        it = m_mapKeyGroups.find(strKey);
    if (it != m_mapKeyGroups.end())
        return it->second;
    // After the walk every copy on file is in the map.
    if (m_bWalked)
        return GroupOfClass(std::nullopt);
    std::optional<CText> strClass;
    if (m_pCopies->Seek(strKey.c_str()))
        strClass = m_pCopies->GetString("DEWCLASS", 1);
    const int nGroup = GroupOfClass(strClass);
    m_mapKeyGroups.emplace(std::move(strKey), nGroup);
    return nGroup;
}

bool CCopyClassReader::ReadAll()
{
    std::unordered_map<std::string, int> mapAll;
    for (int bOn = m_pCopies->GoTop(); bOn; bOn = m_pCopies->Skip(1))
    {
        // Stopped half-way: what was read is not the whole library.
        if (m_fnKeepScanning && !m_fnKeepScanning())
            return false;
        // Each key once, for the first copy in the key's order: the one a
        // seek by that key finds.
        if (const auto [it, bNew] = mapAll.try_emplace(m_pCopies->GetKey().str(), 0); bNew)
            it->second = GroupOfClass(m_pCopies->GetString("DEWCLASS", 1));
    }
    m_mapKeyGroups = std::move(mapAll);
    m_bWalked = true;
    return true;
}
