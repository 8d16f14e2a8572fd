// The delivery sequences of the delivery and collection lists: routes, the
// stops of each route in drop order, and the items of each stop, each an
// entry of a sorted CSequenceArray. The order of routes and stops follows
// two settings shared by the whole module (every list in the process reads
// and writes the same two; the last writer wins): the route order (1: by
// dispatch mode, then route; else by route alone) and the stop order (1: by
// borrower alone; else by drop sequence, then borrower).
#pragma once

#include "KELCPNT/Interfaces.h"
#include "QORDB32/Text.h"

#include <memory>
#include <vector>

// The module-wide order settings; any thread.
int GetRouteOrder701();
void SetRouteOrder701(int nOrder);
int GetStopOrder701();
void SetStopOrder701(int nOrder);

// An entry of a sequence. It answers "IInterface" and its own class name.
class CSequenceEntry : public virtual IInterface
{
public:
    virtual ~CSequenceEntry() = default;
    // Below 0 when this entry goes before other, 0 when both are the same
    // entry, above 0 when it goes after.
    virtual int Compare(const CSequenceEntry& other) const = 0;
    virtual const char* GetClassName() const = 0;
    void* ConvertTo(const char* pszName) override;
};

// Entries kept in the order of their comparison; the array owns them.
class CSequenceArray
{
public:
    // The index of the entry equal to entry, or -1; *pnInsert (when given)
    // receives the place where entry belongs.
    int Find(const CSequenceEntry& entry, int* pnInsert = nullptr) const;
    // Puts pEntry in its place and returns its index; when an equal entry
    // is there already, pEntry is discarded and that entry's index returned.
    int Add(std::unique_ptr<CSequenceEntry> pEntry);
    [[nodiscard]] int GetSize() const { return static_cast<int>(m_aEntries.size()); }
    // The entry at nIndex as T, null when there is none.
    template <typename T>
    T* At(int nIndex) const
    {
        return nIndex >= 0 && nIndex < GetSize() ? dynamic_cast<T*>(m_aEntries[static_cast<size_t>(nIndex)].get())
                                                 : nullptr;
    }
    void RemoveAll() { m_aEntries.clear(); }

private:
    std::vector<std::unique_ptr<CSequenceEntry>> m_aEntries;
};

// One item of a stop. Items keep the order in which they were added: an
// item always compares below any other.
class CBorrowerSequence_701 : public CSequenceEntry
{
public:
    CBorrowerSequence_701(const CText& strBrlk, const CText& strBarcode, long nRecNo)
        : m_strBrlk(strBrlk), m_strBarcode(strBarcode), m_nRecNo(nRecNo)
    {
    }
    int Compare(const CSequenceEntry&) const override { return -1; }
    const char* GetClassName() const override { return "CBorrowerSequence_701"; }

    const CText m_strBrlk;
    const CText m_strBarcode;
    const long m_nRecNo; // its booking
};

// One stop (a borrower) of a route, with the items to deliver, to collect
// and overdue there.
class CDeliverySequence : public CSequenceEntry
{
public:
    CDeliverySequence(const CText& strDropSeq, const CText& strBorrCode, long nRecNo)
        : m_strDropSeq(strDropSeq), m_strBorrCode(strBorrCode), m_nRecNo(nRecNo)
    {
    }
    int Compare(const CSequenceEntry& other) const override;
    const char* GetClassName() const override { return "CDeliverySequence"; }

    const CText m_strDropSeq;
    const CText m_strBorrCode;
    const long m_nRecNo; // the booking that made it
    CSequenceArray m_deliveries;
    CSequenceArray m_collections;
    CSequenceArray m_overdue;
};

// One route, with its stops.
class CRouteSequence : public CSequenceEntry
{
public:
    CRouteSequence(const CText& strRoute, long nRecNo, const CText& strMode)
        : m_strRoute(strRoute), m_nRecNo(nRecNo), m_strMode(strMode)
    {
    }
    int Compare(const CSequenceEntry& other) const override;
    const char* GetClassName() const override { return "CRouteSequence"; }

    const CText m_strRoute;
    const long m_nRecNo; // the booking that made it
    const CText m_strMode; // the dispatch mode of that booking
    CSequenceArray m_stops;
};
