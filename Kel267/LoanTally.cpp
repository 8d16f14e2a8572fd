// The loan counts per copy of a walk of the loan history.
#include "LoanTally.h"

#include <cstring>
#include <functional>

namespace
{

constexpr size_t kFirstSlots = 1024;  // a power of two, as every size after it

} // namespace

uint64_t CLoanTally::Hash(std::string_view key)
{
    const uint64_t nHash = std::hash<std::string_view>()(key);
    return nHash ? nHash : 1;
}

size_t CLoanTally::Probe(std::string_view key, uint64_t nHash) const
{
    const size_t nMask = m_aSlots.size() - 1;
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask)
    {
        const SSlot& slot = m_aSlots[i];
        if (slot.nHash == 0 ||
            (slot.nHash == nHash && std::memcmp(m_strKeys.data() + i * m_nKeyLength, key.data(), m_nKeyLength) == 0))
            return i;
    }
}

void CLoanTally::Grow()
{
    size_t nSlots = m_aSlots.size() * 2;
    if (m_aSlots.empty())
    {
        // At most half the slots used: twice the keys reserved.
        nSlots = kFirstSlots;
        while (nSlots < m_nReserve * 2 && nSlots < (size_t{1} << 40))
            nSlots *= 2;
    }
    std::vector<SSlot> aSlots(nSlots);
    std::string strKeys(aSlots.size() * m_nKeyLength, '\0');
    aSlots.swap(m_aSlots);
    strKeys.swap(m_strKeys);
    // aSlots and strKeys now hold the old table.
    for (size_t i = 0; i < aSlots.size(); ++i)
    {
        if (aSlots[i].nHash == 0)
            continue;
        const std::string_view key(strKeys.data() + i * m_nKeyLength, m_nKeyLength);
        const size_t nSlot = Probe(key, aSlots[i].nHash);
        m_aSlots[nSlot] = aSlots[i];
        std::memcpy(m_strKeys.data() + nSlot * m_nKeyLength, key.data(), m_nKeyLength);
    }
}

CLoanTally::SLoans& CLoanTally::operator[](std::string_view key)
{
    if (m_nKeyLength == 0 && !key.empty())
        m_nKeyLength = key.size();
    if (key.size() != m_nKeyLength || key.empty())
        return m_mapOther[std::string(key)];
    // At most half the slots used: a probe stays short.
    if ((m_nUsed + 1) * 2 > m_aSlots.size())
        Grow();
    const uint64_t nHash = Hash(key);
    const size_t nSlot = Probe(key, nHash);
    SSlot& slot = m_aSlots[nSlot];
    if (slot.nHash == 0)
    {
        slot.nHash = nHash;
        std::memcpy(m_strKeys.data() + nSlot * m_nKeyLength, key.data(), m_nKeyLength);
        ++m_nUsed;
    }
    return slot.loans;
}

const CLoanTally::SLoans* CLoanTally::Find(std::string_view key) const
{
    if (key.size() != m_nKeyLength || key.empty())
    {
        const auto it = m_mapOther.find(std::string(key));
        return it == m_mapOther.end() ? nullptr : &it->second;
    }
    if (m_aSlots.empty())
        return nullptr;
    const SSlot& slot = m_aSlots[Probe(key, Hash(key))];
    return slot.nHash == 0 ? nullptr : &slot.loans;
}

void CLoanTally::Clear()
{
    m_nKeyLength = 0;
    m_aSlots.clear();
    m_strKeys.clear();
    m_nUsed = 0;
    m_nReserve = 0;
    m_mapOther.clear();
}
