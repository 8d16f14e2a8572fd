// The count of a top 100 ranking and the order of its entries.
#include "RankCounter.h"

#include <algorithm>
#include <numeric>

namespace
{

// The slot count must stay a power of two because size - 1 serves as a bit mask: 1024 slots give
// the mask 1023, and Grow doubles the count.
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

CRankCounter::CRankCounter() : m_aSlots(kFirstSlots, SSlot{}) {}

// Finds the key's slot by linear probing or claims the first free one. The search ends because at
// least half of the slots are free between calls. The reference holds only until the next new key,
// which may replace the slots.
CRankCounter::SSlot& CRankCounter::Find(std::string_view strKey, bool& bNew)
{
    const bool bInline = strKey.size() <= kInlineKey;
    const size_t nMask = m_aSlots.size() - 1;
    for (size_t i = Hash(strKey) & nMask;; i = (i + 1) & nMask)
    {
        SSlot& slot = m_aSlots[i];
        if (slot.nEntry == 0)
        {
            bNew = true;
            m_aKeys.emplace_back(strKey);
            m_aFromLoans.push_back(false);
            m_aWhere.emplace_back();
            m_aWhereAt.push_back(0);
            m_aLoanOrder.push_back(0);
            if (bInline)
            {
                std::copy(strKey.begin(), strKey.end(), slot.aKey);
                slot.nLength = static_cast<uint8_t>(strKey.size());
            }
            else
                slot.nLength = kLongKey;
            // Entry numbers start at 1 because 0 marks a free slot. Entry n has its data at index
            // n - 1 of each parallel vector, so these must be extended together.
            slot.nEntry = static_cast<uint32_t>(m_aKeys.size());
            // With 1024 slots, key 512 still fits and key 513 makes the table grow.
            if (m_aKeys.size() * 2 <= m_aSlots.size())
                return slot;
            const uint32_t nEntry = slot.nEntry;
            Grow();
            bool bAgain = false;
            // Grow has replaced the slots, so the old reference is dead and the key is looked up
            // again; bAgain keeps the caller's bNew true.
            return Find(m_aKeys[nEntry - 1], bAgain);
        }
        const bool bSame = bInline ? slot.nLength == strKey.size() && std::equal(strKey.begin(), strKey.end(), slot.aKey)
                                   : slot.nLength == kLongKey && m_aKeys[slot.nEntry - 1] == strKey;
        if (bSame)
        {
            bNew = false;
            return slot;
        }
    }
}

void CRankCounter::Grow()
{
    std::vector<SSlot> aSlots(m_aSlots.size() * 2, SSlot{});
    const size_t nMask = aSlots.size() - 1;
    for (const SSlot& slot : m_aSlots)
    {
        if (slot.nEntry == 0)
            continue;
        // The hash is taken from m_aKeys because a slot does not hold a long key. The keys are all
        // distinct, so a free slot is enough and nothing is compared.
        size_t i = Hash(m_aKeys[slot.nEntry - 1]) & nMask;
        while (aSlots[i].nEntry != 0)
            i = (i + 1) & nMask;
        aSlots[i] = slot;
    }
    m_aSlots.swap(aSlots);
}

void CRankCounter::AddHistory(std::string_view strKey, std::string_view strWhere)
{
    bool bNew = false;
    SSlot& slot = Find(strKey, bNew);
    ++slot.nCount;
    // The history is counted before the current loans: a key's place is
    // the history's whenever it has history. At an equal place the loan met
    // first stays.
    const size_t n = slot.nEntry - 1;
    // Places "0005", "0002", "0002" keep the second record: it is smaller than the first, and the
    // third is not smaller than it.
    if (bNew || strWhere < std::string_view(m_aWhere[n]))
    {
        m_aWhere[n].assign(strWhere);
        m_aWhereAt[n] = m_nHistory;
    }
    ++m_nHistory;
}

void CRankCounter::AddHistoryTitle(std::string_view strKey)
{
    bool bNew = false;
    SSlot& slot = Find(strKey, bNew);
    ++slot.nCount;
    // Every loan of a title has the same place, its key, which no other
    // title has.
    if (bNew)
    {
        m_aWhere[slot.nEntry - 1].assign(strKey);
        m_aWhereAt[slot.nEntry - 1] = m_nHistory;
    }
    ++m_nHistory;
}

void CRankCounter::AddLoan(std::string_view strKey)
{
    bool bNew = false;
    SSlot& slot = Find(strKey, bNew);
    ++slot.nCount;
    // A key that already has history only gains a count here and keeps its history place.
    if (bNew)
    {
        m_aFromLoans[slot.nEntry - 1] = true;
        m_aLoanOrder[slot.nEntry - 1] = m_nLoans;
    }
    ++m_nLoans;
}

std::vector<CRankCounter::SEntry> CRankCounter::Entries() const
{
    std::vector<long> aCounts(m_aKeys.size(), 0);
    // The slots lie in hash order, so the entry number carries each count back to its key.
    for (const SSlot& slot : m_aSlots)
        if (slot.nEntry != 0)
            aCounts[slot.nEntry - 1] = static_cast<long>(slot.nCount);
    std::vector<size_t> aOrder(m_aKeys.size());
    std::iota(aOrder.begin(), aOrder.end(), size_t{0});
    // Keys with history come first, by place and then by record number; keys met only in current
    // loans follow in the order met. Counts play no part. Record numbers differ between keys, so
    // no two entries tie and the order is repeatable.
    std::sort(aOrder.begin(), aOrder.end(), [this](size_t a, size_t b) {
        if (m_aFromLoans[a] != m_aFromLoans[b])
            return !m_aFromLoans[a];
        if (m_aFromLoans[a])
            return m_aLoanOrder[a] < m_aLoanOrder[b];
        if (const int n = m_aWhere[a].compare(m_aWhere[b]); n != 0)
            return n < 0;
        return m_aWhereAt[a] < m_aWhereAt[b];
    });
    std::vector<SEntry> aEntries;
    aEntries.reserve(aOrder.size());
    for (const size_t n : aOrder)
        aEntries.push_back({&m_aKeys[n], aCounts[n]});
    return aEntries;
}
