// CLoanTally: the loans and renewals counted per copy over a walk of the
// loan history - a million records over a hundred thousand copies - and
// read back per copy. A copy's key (its title key and barcode at full
// width, 21 characters) is kept in its slot beside its counts, found by
// open addressing: a record costs one slot read, in one cache line, where a
// table that keeps its keys apart reads a second line to compare the key.
// The history comes in the order its records lie in, so every record
// touches a slot far from the last: Count takes the records in batches and
// asks for each batch's slots before it counts any, so that their reads
// from memory overlap rather than follow one another. A key longer than a
// slot holds (or empty) is kept apart in an ordinary map, so any key is
// answered. Used on one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CLoanTally
{
public:
    // A copy's records in one walk: far fewer than 2^31.
    struct SLoans
    {
        int32_t nBorrowed = 0;
        int32_t nRenewed = 0;
    };

    // Counts one record of the key: a returned loan (bReturned) or a
    // renewal. The record may wait in the batch: the readers below see it
    // after Flush (or after the next operator[]).
    void Count(std::string_view key, bool bReturned);
    // Counts the records waiting in the batch.
    void Flush();
    // The counts of the key, made (zero) when it is new; the batch is
    // counted first. The reference holds until the next key is made.
    SLoans& operator[](std::string_view key);
    // The counts of the key; null when it was never made.
    const SLoans* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Size() const { return m_nUsed + m_mapOther.size(); }
    void Clear();

private:
    static constexpr size_t kSlotKey = 23;    // the longest key a slot holds
    static constexpr size_t kFirstSlots = 1024;  // a power of two, as every size after it
    static constexpr size_t kBatch = 32;      // records counted together

    // Half a cache line, aligned so that it never spans two.
    struct alignas(32) SSlot
    {
        char aKey[kSlotKey];
        uint8_t nLength = 0;  // of the key; 0: the slot is free
        SLoans loans;
    };
    struct SWaiting
    {
        std::array<char, kSlotKey> aKey;
        uint8_t nLength;
        bool bReturned;
        uint64_t nHash;
    };

    static uint64_t Hash(std::string_view key);
    static bool InSlot(std::string_view key) { return !key.empty() && key.size() <= kSlotKey; }
    // The slot of the key, or the free slot where it would go.
    size_t Probe(std::string_view key, uint64_t nHash) const;
    // The key's slot, made when it is new (the slots may grow).
    SSlot& Make(std::string_view key, uint64_t nHash);
    void Grow();

    std::vector<SSlot> m_aSlots;
    size_t m_nUsed = 0;
    std::unordered_map<std::string, SLoans> m_mapOther;  // keys no slot holds
    std::array<SWaiting, kBatch> m_aWaiting{};
    size_t m_nWaiting = 0;
};
