// CBorrowerCodes: the borrowers a run of the loan statistics has met, by
// their code as stored (LoanStatBorrDlg.cpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The history's borrowers by their code as stored. A million records look
// their borrower up here between reads that pass hundreds of megabytes of
// the library through the cache: each slot holds the code (when it fits,
// as BORRCODE always does) beside the borrower's place and his part of the
// ranges, so that a look-up touches one slot, where a map of nodes went
// through a bucket, a node and its text, each far from the last.
class CBorrowerCodes
{
public:
    struct SFound
    {
        uint32_t nPlace;  // in the run's borrowers
        bool bPasses;
    };

    // The borrower of code str; null when there is none yet. Valid until
    // the next Add.
    const SFound* Find(std::string_view str) const
    {
        if (str.size() > kShortCode)
        {
            const auto it = m_mapLong.find(str);
            return it == m_mapLong.end() ? nullptr : &it->second;
        }
        const uint32_t nHash = Hash(str);
        for (size_t n = nHash & m_nMask;; n = (n + 1) & m_nMask)
        {
            const SSlot& slot = m_aSlots[n];
            if (slot.nLength == kEmpty)
                return nullptr;
            if (slot.nHash == nHash && slot.nLength == str.size() && str.compare(0, str.size(), slot.szCode, slot.nLength) == 0)
                return &slot.borrower;
        }
    }

    // Adds code str, not there yet.
    void Add(std::string_view str, SFound borrower)
    {
        if (str.size() > kShortCode)
        {
            m_mapLong.emplace(str, borrower);
            return;
        }
        if (4 * (m_nCount + 1) > 3 * m_aSlots.size())
            Grow();
        Place(str, Hash(str), borrower);
        ++m_nCount;
    }

private:
    static constexpr size_t kShortCode = 14;
    static constexpr uint8_t kEmpty = 0xFF;
    struct SSlot
    {
        uint32_t nHash = 0;
        SFound borrower{};
        uint8_t nLength = kEmpty;
        char szCode[kShortCode] = {};
    };
    struct SHashText
    {
        using is_transparent = void;
        size_t operator()(std::string_view str) const { return std::hash<std::string_view>{}(str); }
    };

    static uint32_t Hash(std::string_view str)
    {
        const size_t n = std::hash<std::string_view>{}(str);
        return static_cast<uint32_t>(n ^ n >> 32);
    }
    void Place(std::string_view str, uint32_t nHash, SFound borrower)
    {
        size_t n = nHash & m_nMask;
        while (m_aSlots[n].nLength != kEmpty)
            n = (n + 1) & m_nMask;
        SSlot& slot = m_aSlots[n];
        slot.nHash = nHash;
        slot.borrower = borrower;
        slot.nLength = static_cast<uint8_t>(str.size());
        str.copy(slot.szCode, str.size());
    }
    void Grow()
    {
        std::vector<SSlot> aOld(std::max<size_t>(64, 2 * m_aSlots.size()));
        aOld.swap(m_aSlots);
        m_nMask = m_aSlots.size() - 1;
        for (const SSlot& slot : aOld)
            if (slot.nLength != kEmpty)
                Place({slot.szCode, slot.nLength}, slot.nHash, slot.borrower);
    }

    std::vector<SSlot> m_aSlots = std::vector<SSlot>(64);  // a power of two, at most three quarters full
    size_t m_nMask = 63;
    size_t m_nCount = 0;
    std::unordered_map<std::string, SFound, SHashText, std::equal_to<>> m_mapLong;
};
