#include "CopyClassReader.h"

#include <utility>

void CCopyClassReader::Start(CDBViewOuter* pCopies, std::function<bool()> fnKeepScanning)
{
    m_pCopies = pCopies;
    m_fnKeepScanning = std::move(fnKeepScanning);
    m_nAsked = 0;
    m_bWalked = false;
    m_mapKeyClasses.clear();
}

std::optional<CText> CCopyClassReader::ClassOf(const char* pszBarcode)
{
    if (!m_pCopies)
        return std::nullopt;
    if (!m_bWalked && ++m_nAsked > kSoughtBeforeWalk)
        (void)ReadAll();
    const CText strKey = m_pCopies->Key(pszBarcode);
    if (m_bWalked)
    {
        const auto it = m_mapKeyClasses.find(strKey.str());
        if (it == m_mapKeyClasses.end())
            return std::nullopt;
        return it->second;
    }
    if (!m_pCopies->Seek(strKey))
        return std::nullopt;
    return m_pCopies->GetString("DEWCLASS", 1);
}

bool CCopyClassReader::ReadAll()
{
    m_mapKeyClasses.clear();
    for (int bOn = m_pCopies->GoTop(); bOn; bOn = m_pCopies->Skip(1))
    {
        if (m_fnKeepScanning && !m_fnKeepScanning())
        {
            // Stopped half-way: what was read is not the whole library.
            m_mapKeyClasses.clear();
            return false;
        }
        // Each key once, for the first copy in the key's order: the one a
        // seek by that key finds.
        m_mapKeyClasses.emplace(m_pCopies->GetKey().str(), m_pCopies->GetString("DEWCLASS", 1));
    }
    m_bWalked = true;
    return true;
}
