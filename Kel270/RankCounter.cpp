// The count of a top 100 ranking and the order of its entries.
#include "RankCounter.h"

#include <algorithm>
#include <numeric>

namespace
{

constexpr size_t kFirstSlots = 1024;  // a power of two

uint32_t Hash(std::string_view str)
{
    // FNV-1a: the keys are short codes, and an even spread is all we need.
    uint32_t n = 2166136261u;
    for (const char c : str)
    {
        n ^= static_cast<unsigned char>(c);
        n *= 16777619u;
    }
    return n;
}

}  // namespace

CRankCounter::CRankCounter() : m_aSlots(kFirstSlots, 0), m_aHashes(kFirstSlots, 0) {}

size_t CRankCounter::Find(std::string_view strKey, bool& bNew)
{
    const uint32_t nHash = Hash(strKey);
    const size_t nMask = m_aSlots.size() - 1;
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask)
    {
        const uint32_t nSlot = m_aSlots[i];
        if (nSlot == 0)
        {
            bNew = true;
            m_aKeys.emplace_back(strKey);
            m_aCounts.push_back(0);
            m_aFromLoans.push_back(false);
            m_aWhere.emplace_back();
            m_aLoanOrder.push_back(0);
            m_aSlots[i] = static_cast<uint32_t>(m_aKeys.size());
            m_aHashes[i] = nHash;
            const size_t nEntry = m_aKeys.size() - 1;
            // At most half full, so a probe soon meets a free slot.
            if (m_aKeys.size() * 2 > m_aSlots.size())
                Grow();
            return nEntry;
        }
        if (m_aHashes[i] == nHash && m_aKeys[nSlot - 1] == strKey)
        {
            bNew = false;
            return nSlot - 1;
        }
    }
}

void CRankCounter::Grow()
{
    std::vector<uint32_t> aSlots(m_aSlots.size() * 2, 0);
    std::vector<uint32_t> aHashes(aSlots.size(), 0);
    const size_t nMask = aSlots.size() - 1;
    for (size_t j = 0; j < m_aSlots.size(); ++j)
    {
        if (m_aSlots[j] == 0)
            continue;
        size_t i = m_aHashes[j] & nMask;
        while (aSlots[i] != 0)
            i = (i + 1) & nMask;
        aSlots[i] = m_aSlots[j];
        aHashes[i] = m_aHashes[j];
    }
    m_aSlots.swap(aSlots);
    m_aHashes.swap(aHashes);
}

void CRankCounter::AddHistory(std::string_view strKey, std::string_view strWhere)
{
    bool bNew = false;
    const size_t n = Find(strKey, bNew);
    ++m_aCounts[n];
    // The history is counted before the current loans: a key's place is
    // the history's whenever it has history.
    if (bNew || strWhere < std::string_view(m_aWhere[n]))
        m_aWhere[n].assign(strWhere);
}

void CRankCounter::AddLoan(std::string_view strKey)
{
    bool bNew = false;
    const size_t n = Find(strKey, bNew);
    ++m_aCounts[n];
    if (bNew)
    {
        m_aFromLoans[n] = true;
        m_aLoanOrder[n] = m_nLoans;
    }
    ++m_nLoans;
}

std::vector<CRankCounter::SEntry> CRankCounter::Entries() const
{
    std::vector<size_t> aOrder(m_aKeys.size());
    std::iota(aOrder.begin(), aOrder.end(), size_t{0});
    std::sort(aOrder.begin(), aOrder.end(), [this](size_t a, size_t b) {
        if (m_aFromLoans[a] != m_aFromLoans[b])
            return !m_aFromLoans[a];
        if (m_aFromLoans[a])
            return m_aLoanOrder[a] < m_aLoanOrder[b];
        return m_aWhere[a] < m_aWhere[b];
    });
    std::vector<SEntry> aEntries;
    aEntries.reserve(aOrder.size());
    for (const size_t n : aOrder)
        aEntries.push_back({&m_aKeys[n], m_aCounts[n]});
    return aEntries;
}
