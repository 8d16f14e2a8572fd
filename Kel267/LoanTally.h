// CLoanTally: the loans and renewals counted per copy over a walk of the
// loan history - a million records over a hundred thousand copies - and
// read back per copy. A copy's key (its title key and barcode at full
// width) has one length for the whole walk, so the table keeps its keys
// side by side in one block and its counts in another, found by open
// addressing: a record costs a probe or two in two flat arrays, where a
// node-based map follows a pointer per record into memory spread over the
// heap. A key of another length is kept apart, in an ordinary map.
// Used on one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CLoanTally
{
public:
    struct SLoans
    {
        long nBorrowed = 0;
        long nRenewed = 0;
    };

    // The counts of the key, made (zero) when it is new. The reference
    // holds until the next key is made.
    SLoans& operator[](std::string_view key);
    // The counts of the key; null when it was never made.
    const SLoans* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Size() const { return m_nUsed + m_mapOther.size(); }
    // Makes room for about nKeys keys at once when the first key comes, so
    // that a walk whose copies are known in number does not grow the table
    // step by step. Kept until Clear.
    void Reserve(size_t nKeys) { m_nReserve = nKeys; }
    void Clear();

private:
    struct SSlot
    {
        uint64_t nHash = 0;  // 0: the slot is free
        SLoans loans;
    };
    static uint64_t Hash(std::string_view key);
    // The slot of the key, or of the free slot where it would go.
    size_t Probe(std::string_view key, uint64_t nHash) const;
    // Twice the slots, every key placed again.
    void Grow();

    size_t m_nKeyLength = 0;  // of the keys in the slots; 0 before the first
    std::vector<SSlot> m_aSlots;
    std::string m_strKeys;  // the key of slot i at i * m_nKeyLength
    size_t m_nUsed = 0;
    size_t m_nReserve = 0;
    std::unordered_map<std::string, SLoans> m_mapOther;  // keys of another length
};
