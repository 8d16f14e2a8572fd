// CLoanTally: the loans and renewals counted per copy over a walk of the
// loan history - a million records over a hundred thousand copies - and
// read back per copy. A copy's key (its title key and barcode at full
// width) has one length for the whole walk, so the counts are kept in a
// fixed-key table (FixedKeyTable.h): a record costs a probe or two in two
// flat arrays, where a node-based map follows a pointer per record into
// memory spread over the heap. A key of another length is answered too.
// Used on one thread at a time.
#pragma once

#include "FixedKeyTable.h"

#include <cstdint>
#include <string_view>

class CLoanTally
{
public:
    // A copy's records in one walk: far fewer than 2^31.
    struct SLoans
    {
        int32_t nBorrowed = 0;
        int32_t nRenewed = 0;
    };

    // The counts of the key, made (zero) when it is new. The reference
    // holds until the next key is made.
    SLoans& operator[](std::string_view key) { return m_table[key]; }
    // The counts of the key; null when it was never made.
    const SLoans* Find(std::string_view key) const { return m_table.Find(key); }
    bool Contains(std::string_view key) const { return m_table.Contains(key); }
    size_t Size() const { return m_table.Size(); }
    // Makes room for about nKeys keys at once when the first key comes, so
    // that a walk whose copies are known in number does not grow the table
    // step by step. Kept until Clear.
    void Reserve(size_t nKeys) { m_table.Reserve(nKeys); }
    void Clear() { m_table.Clear(); }

private:
    CFixedKeyTable<SLoans> m_table;
};
