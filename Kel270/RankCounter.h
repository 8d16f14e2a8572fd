// CRankCounter: the loans of one top 100 ranking counted per key (a title
// or a borrower) as the dialog's count walks them (Top100Dlg.h), and the
// order in which the ranking table must receive the entries. The ranking
// lists equal counts in the order their entries were appended, and that
// order is the one of a walk of the history by title and copy (the
// history's index BRLK+BARCODE, then record number) followed by the current
// loans in their own walk. The count reads the history in record order
// instead, so each key remembers where that walk would first have met it:
// the smallest title and copy key of its loans, and of the loans with that
// key the one met first in record order (the lowest record number, which
// the walk by title and copy meets first too). A key first met in the
// current loans follows every history key, in the order the loans were
// walked. The history must be counted in record order, before the loans.
//
// Kept flat (one slot array, the keys and counts side by side) because it
// is asked once per history record: a million lookups spread over tens of
// thousands of keys. One thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CRankCounter
{
public:
    CRankCounter();

    // Counts a history loan of strKey whose title and copy key is strWhere.
    void AddHistory(std::string_view strKey, std::string_view strWhere);
    // Counts a history loan of a title, strKey being its title key (which
    // leads the title and copy key, so it orders titles alike).
    void AddHistoryTitle(std::string_view strKey);
    // Counts a current loan of strKey.
    void AddLoan(std::string_view strKey);

    struct SEntry
    {
        const std::string* pKey;
        long nCount;
    };
    // Every key counted with its loans, in the order the ranking table
    // receives them.
    [[nodiscard]] std::vector<SEntry> Entries() const;
    [[nodiscard]] size_t Size() const { return m_aKeys.size(); }

private:
    // A key of up to this many bytes lives in its slot, so that counting a
    // loan touches one slot and nothing else.
    static constexpr size_t kInlineKey = 15;
    struct SSlot
    {
        char aKey[kInlineKey];  // the key when it fits, padded with NULs
        uint8_t nLength;        // its length; kLongKey: in m_aKeys only
        uint32_t nEntry;        // entry + 1; 0 for a free slot
        uint32_t nCount;        // loans counted
    };
    static constexpr uint8_t kLongKey = 0xff;

    // The slot of strKey, made (with no loans) when it is new; bNew says so.
    SSlot& Find(std::string_view strKey, bool& bNew);
    void Grow();

    // Open addressing, linear probing, at most half full.
    std::vector<SSlot> m_aSlots;
    // Per entry: its key and where it was first met.
    std::vector<std::string> m_aKeys;
    // Where each entry was first met: bLoans false with the title and copy
    // key in the history, true with the number of the current loan.
    std::vector<bool> m_aFromLoans;
    std::vector<std::string> m_aWhere;
    std::vector<long> m_aWhereAt;  // the history loan (in counting order) met there
    std::vector<long> m_aLoanOrder;
    long m_nHistory = 0;  // history loans counted so far
    long m_nLoans = 0;    // current loans counted so far
};
