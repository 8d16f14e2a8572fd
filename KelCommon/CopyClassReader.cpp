#include "CopyClassReader.h"

#include <utility>

void CCopyClassReader::Start(CDBViewOuter* pCopies, FGroup fnGroup, std::function<bool()> fnKeepScanning)
{
    m_pCopies = pCopies;
    m_fnGroup = std::move(fnGroup);
    m_fnKeepScanning = std::move(fnKeepScanning);
    m_bWalked = false;
    m_keyGroups.Clear();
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
    const CText strKey = m_pCopies->Key(pszBarcode);
    const int* pGroup = m_keyGroups.Find(strKey.str());
    if (!pGroup && !m_bWalked && m_keyGroups.Size() >= kSoughtBeforeWalk && ReadAll())
        pGroup = m_keyGroups.Find(strKey.str());
    if (pGroup)
        return *pGroup;
    // After the walk every copy on file is in the table.
    if (m_bWalked)
        return GroupOfClass(std::nullopt);
    std::optional<CText> strClass;
    if (m_pCopies->Seek(strKey.c_str()))
        strClass = m_pCopies->GetString("DEWCLASS", 1);
    const int nGroup = GroupOfClass(strClass);
    m_keyGroups[strKey.str()] = nGroup;
    return nGroup;
}

bool CCopyClassReader::ReadAll()
{
    CFixedKeyTable<int> all;
    for (int bOn = m_pCopies->GoTop(); bOn; bOn = m_pCopies->Skip(1))
    {
        // Stopped half-way: what was read is not the whole library.
        if (m_fnKeepScanning && !m_fnKeepScanning())
            return false;
        // Each key once, for the first copy in the key's order: the one a
        // seek by that key finds.
        if (const auto [pGroup, bNew] = all.TryEmplace(m_pCopies->GetKey().str()); bNew)
            *pGroup = GroupOfClass(m_pCopies->GetString("DEWCLASS", 1));
    }
    m_keyGroups = std::move(all);
    m_bWalked = true;
    return true;
}
