// The loan activity's per-copy tally of the loan history.
#include "LoanTally.h"

#include <cstring>
#include <functional>

uint64_t CLoanTally::Hash(std::string_view key)
{
    return std::hash<std::string_view>()(key);
}

size_t CLoanTally::Probe(std::string_view key, uint64_t nHash) const
{
    // The size is a power of two, so the mask wraps the index: with 1024 slots, 1023 is followed
    // by 0. The table must not be empty here, and the loop ends because Make keeps at least half
    // the slots free.
    const size_t nMask = m_aSlots.size() - 1;
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask)
    {
        const SSlot& slot = m_aSlots[i];
        if (slot.nLength == 0 || (slot.nLength == key.size() && std::memcmp(slot.aKey, key.data(), key.size()) == 0))
            return i;
    }
}

CLoanTally::SSlot& CLoanTally::Make(std::string_view key, uint64_t nHash)
{
    // At most half the slots used: a probe stays short.
    if ((m_nUsed + 1) * 2 > m_aSlots.size())
        Grow();
    // The growing comes before the probe because it moves every slot. Its test does not ask
    // whether the key is new: with 512 of 1024 slots used, 513 * 2 = 1026 is over the size, so the
    // table doubles whichever key comes next.
    SSlot& slot = m_aSlots[Probe(key, nHash)];
    if (slot.nLength == 0)
    {
        std::memcpy(slot.aKey, key.data(), key.size());
        slot.nLength = static_cast<uint8_t>(key.size());
        ++m_nUsed;
    }
    return slot;
}

void CLoanTally::Grow()
{
    std::vector<SSlot> aSlots(m_aSlots.empty() ? kFirstSlots : m_aSlots.size() * 2);
    // Swapped before the copying, because Probe searches m_aSlots, which must be the new, free
    // slots by then. m_nUsed stays as it is: the same keys move over.
    aSlots.swap(m_aSlots);
    // aSlots now holds the old slots.
    for (const SSlot& old : aSlots)
    {
        if (old.nLength == 0)
            continue;
        const std::string_view key(old.aKey, old.nLength);
        m_aSlots[Probe(key, Hash(key))] = old;
    }
}

void CLoanTally::Count(std::string_view key, bool bReturned)
{
    if (!InSlot(key))
    {
        SLoans& loans = m_mapOther[std::string(key)];
        ++(bReturned ? loans.nBorrowed : loans.nRenewed);
        return;
    }
    SWaiting& waiting = m_aWaiting[m_nWaiting++];
    // The batch keeps its own copy of the key, so the caller's text need not outlive the call.
    std::memcpy(waiting.aKey.data(), key.data(), key.size());
    waiting.nLength = static_cast<uint8_t>(key.size());
    waiting.bReturned = bReturned;
    waiting.nHash = Hash(key);
    // Its slot asked for now, read by the time the batch is counted.
    if (!m_aSlots.empty())
        __builtin_prefetch(&m_aSlots[waiting.nHash & (m_aSlots.size() - 1)]);
    if (m_nWaiting == kBatch)
        Flush();
}

void CLoanTally::Flush()
{
    for (size_t n = 0; n < m_nWaiting; ++n)
    {
        const SWaiting& waiting = m_aWaiting[n];
        SLoans& loans = Make(std::string_view(waiting.aKey.data(), waiting.nLength), waiting.nHash).loans;
        ++(waiting.bReturned ? loans.nBorrowed : loans.nRenewed);
    }
    m_nWaiting = 0;
}

CLoanTally::SLoans& CLoanTally::operator[](std::string_view key)
{
    // Without this the counts returned would lack the records still waiting.
    Flush();
    if (!InSlot(key))
        return m_mapOther[std::string(key)];
    return Make(key, Hash(key)).loans;
}

const CLoanTally::SLoans* CLoanTally::Find(std::string_view key) const
{
    if (!InSlot(key))
    {
        const auto it = m_mapOther.find(std::string(key));
        return it == m_mapOther.end() ? nullptr : &it->second;
    }
    // Probe needs at least one slot, and a tally that has made no key has none.
    if (m_aSlots.empty())
        return nullptr;
    const SSlot& slot = m_aSlots[Probe(key, Hash(key))];
    return slot.nLength != 0 ? &slot.loans : nullptr;
}

void CLoanTally::Clear()
{
    m_aSlots.clear();
    m_nUsed = 0;
    m_mapOther.clear();
    // Records still waiting are dropped, not counted.
    m_nWaiting = 0;
}
