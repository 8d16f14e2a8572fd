// CFixedKeyTable: a value per key for a report's walk of the library - a
// group per copy, a title's class bucket, a borrower met - filled from
// tens of thousands of records and asked a million times. The keys of a
// walk are field values at full width, so they have one length: the table
// keeps them side by side, without gaps, in one block, and the values in
// slots found by open addressing, each with the number of its key and a
// part of the key's hash. A look-up costs a probe or two in the slots and
// one key compared, and a new key no allocation of its own, where a
// node-based map allocates a node per key and follows a pointer per look-up
// into memory spread over the heap; the table is small enough that fresh
// memory (a page fault a page) costs little. A key of another length than
// the first is kept apart, in an ordinary map, so any key is answered.
// Used on one thread at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

template <class T>
class CFixedKeyTable
{
public:
    // The value of the key, made (T{}) when it is new; true when it was
    // made. The pointer holds until the next key is made.
    std::pair<T*, bool> TryEmplace(std::string_view key)
    {
        if (m_nKeyLength == 0 && !key.empty())
            m_nKeyLength = key.size();
        if (key.size() != m_nKeyLength || key.empty() || m_nUsed >= kMostKeys)
        {
            const auto [it, bNew] = m_mapOther.try_emplace(std::string(key));
            return {&it->second, bNew};
        }
        // At most half the slots used: a probe stays short.
        if ((m_nUsed + 1) * 2 > m_aSlots.size())
            Grow();
        const uint64_t nHash = Hash(key);
        SSlot& slot = m_aSlots[Probe(key, nHash)];
        if (slot.nKey != 0)
            return {&slot.value, false};
        slot.nTag = Tag(nHash);
        slot.nKey = static_cast<uint32_t>(++m_nUsed);
        m_strKeys.append(key.data(), m_nKeyLength);
        return {&slot.value, true};
    }
    T& operator[](std::string_view key) { return *TryEmplace(key).first; }
    // The value of the key; null when it was never made.
    const T* Find(std::string_view key) const
    {
        if (key.size() == m_nKeyLength && !key.empty() && !m_aSlots.empty())
        {
            const SSlot& slot = m_aSlots[Probe(key, Hash(key))];
            if (slot.nKey != 0)
                return &slot.value;
        }
        if (m_mapOther.empty())
            return nullptr;
        const auto it = m_mapOther.find(std::string(key));
        return it == m_mapOther.end() ? nullptr : &it->second;
    }
    T* Find(std::string_view key) { return const_cast<T*>(std::as_const(*this).Find(key)); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Size() const { return m_nUsed + m_mapOther.size(); }
    bool IsEmpty() const { return Size() == 0; }
    // Makes room for about nKeys keys at once when the first key comes, so
    // that a walk whose records are known in number does not grow the
    // table step by step. Kept until Clear.
    void Reserve(size_t nKeys) { m_nReserve = nKeys; }
    void Clear()
    {
        m_nKeyLength = 0;
        m_aSlots.clear();
        m_strKeys.clear();
        m_nUsed = 0;
        m_nReserve = 0;
        m_mapOther.clear();
    }

private:
    static constexpr size_t kFirstSlots = 1024;  // a power of two, as every size after it
    static constexpr size_t kMostKeys = UINT32_MAX - 1;  // numbered in a slot; more go to the map

    struct SSlot
    {
        uint32_t nTag = 0;  // the high half of the key's hash
        uint32_t nKey = 0;  // the key's number from 1, in m_strKeys; 0: the slot is free
        T value{};
    };

    static uint64_t Hash(std::string_view key) { return std::hash<std::string_view>()(key); }
    static uint32_t Tag(uint64_t nHash) { return static_cast<uint32_t>(nHash >> 32); }
    const char* KeyOf(const SSlot& slot) const { return m_strKeys.data() + (slot.nKey - 1) * m_nKeyLength; }
    // The slot of the key, or of the free slot where it would go.
    size_t Probe(std::string_view key, uint64_t nHash) const
    {
        const size_t nMask = m_aSlots.size() - 1;
        const uint32_t nTag = Tag(nHash);
        for (size_t i = nHash & nMask;; i = (i + 1) & nMask)
        {
            const SSlot& slot = m_aSlots[i];
            if (slot.nKey == 0 || (slot.nTag == nTag && std::memcmp(KeyOf(slot), key.data(), m_nKeyLength) == 0))
                return i;
        }
    }
    // Twice the slots (or room for the reserve), every value placed again
    // by its key's hash; the keys stay where they are.
    void Grow()
    {
        size_t nSlots = m_aSlots.size() * 2;
        if (m_aSlots.empty())
        {
            nSlots = kFirstSlots;
            while (nSlots < m_nReserve * 2 && nSlots < (size_t{1} << 40))
                nSlots *= 2;
            m_strKeys.reserve(m_nReserve * m_nKeyLength);
        }
        std::vector<SSlot> aSlots(nSlots);
        aSlots.swap(m_aSlots);
        // aSlots now holds the old slots.
        for (SSlot& old : aSlots)
        {
            if (old.nKey == 0)
                continue;
            const std::string_view key(KeyOf(old), m_nKeyLength);
            m_aSlots[Probe(key, Hash(key))] = std::move(old);
        }
    }

    size_t m_nKeyLength = 0;  // of the keys in the slots; 0 before the first
    std::vector<SSlot> m_aSlots;
    std::string m_strKeys;  // key n (from 1) at (n - 1) * m_nKeyLength, in the order they were made
    size_t m_nUsed = 0;
    size_t m_nReserve = 0;
    std::unordered_map<std::string, T> m_mapOther;  // keys of another length
};
