// The delivery sequences; see SequenceArray.h.
#include "SequenceArray.h"

#include <atomic>
#include <cstring>

namespace
{
// Keeps entries sorted while they are added: Add asks Find for a place by binary search, and Find
// leaves the order to each entry's Compare. Routes and stops read the shared settings at every
// comparison. Changing a setting does not re-sort an array already filled, so set the order before
// adding entries.
std::atomic<int> s_nRouteOrder{0};
std::atomic<int> s_nStopOrder{2};

int CompareTexts(const CText& a, const CText& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int GetRouteOrder701() { return s_nRouteOrder.load(); }
void SetRouteOrder701(int nOrder) { s_nRouteOrder.store(nOrder); }
int GetStopOrder701() { return s_nStopOrder.load(); }
void SetStopOrder701(int nOrder) { s_nStopOrder.store(nOrder); }

void* CSequenceEntry::ConvertTo(const char* pszName)
{
    if (pszName && (std::strcmp(pszName, "IInterface") == 0 || std::strcmp(pszName, GetClassName()) == 0))
        return this;
    return nullptr;
}

int CSequenceArray::Find(const CSequenceEntry& entry, int* pnInsert) const
{
    // The entries in the array are asked, so that an entry that always
    // answers "below" (an item) goes after every one already there.
    int nLow = 0;
    int nHigh = GetSize();
    while (nLow < nHigh)
    {
        const int nMid = nLow + (nHigh - nLow) / 2;
        const int n = m_aEntries[static_cast<size_t>(nMid)]->Compare(entry);
        if (n == 0)
        {
            if (pnInsert)
                *pnInsert = nMid;
            return nMid;
        }
        if (n < 0)
            nLow = nMid + 1;
        else
            nHigh = nMid;
    }
    if (pnInsert)
        *pnInsert = nLow;
    return -1;
}

int CSequenceArray::Add(std::unique_ptr<CSequenceEntry> pEntry)
{
    if (!pEntry)
        return -1;
    int nInsert = 0;
    const int nFound = Find(*pEntry, &nInsert);
    if (nFound >= 0)
        return nFound;
    // Inserting at the place Find gave keeps the array sorted, which the next binary search relies
    // on.
    m_aEntries.insert(m_aEntries.begin() + nInsert, std::move(pEntry));
    return nInsert;
}

int CDeliverySequence::Compare(const CSequenceEntry& other) const
{
    const auto* pOther = dynamic_cast<const CDeliverySequence*>(&other);
    if (!pOther)
        return -1;
    if (GetStopOrder701() == 1)
        return CompareTexts(m_strBorrCode, pOther->m_strBorrCode);
    // Drop sequences compare as text, so "10" goes before "2"; the borrower decides between equal
    // ones.
    const int n = CompareTexts(m_strDropSeq, pOther->m_strDropSeq);
    return n != 0 ? n : CompareTexts(m_strBorrCode, pOther->m_strBorrCode);
}

int CRouteSequence::Compare(const CSequenceEntry& other) const
{
    const auto* pOther = dynamic_cast<const CRouteSequence*>(&other);
    if (!pOther)
        return -1;
    // With order 1, route A under modes Q and V makes two entries. Otherwise the two compare
    // equal, and Add keeps the first with its mode and booking.
    if (GetRouteOrder701() == 1)
    {
        const int n = CompareTexts(m_strMode, pOther->m_strMode);
        if (n != 0)
            return n;
    }
    return CompareTexts(m_strRoute, pOther->m_strRoute);
}
