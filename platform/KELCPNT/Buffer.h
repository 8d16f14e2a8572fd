// CBuffer<T>: the hand-over queue between components on different threads.
// Writers append items (Put) and each says once when it is done
// (ReleaseWriter); every registered reader sees every item in order
// (GetNext with its own position) and says once when it stops
// (ReleaseReader). An item is deleted when the last registered reader has
// passed it, or at once in Put when no reader is registered, or by the
// destructor when still queued.
//
// Users: the report printer ("401", CBuffer<CReportUnit>), the periodical
// import (periodicals and suppliers), and the desk's live borrower load
// (borrower records from a load source to the saver "381").
//
// Batches: a buffer made with a batch size above 1 (the report queue) hands
// its items over that many to an entry: Put gathers them, and the entry is
// queued when it is full or its writer releases; a reader takes the items
// of an entry one by one without a lock or a wait, and the entry (with all
// its items) is freed when every reader has passed its last item: by the
// writer at its next Put that queues an entry (or at its release) while a
// writer is still at work, so that the reader (the report's output, which
// sets the pace) does not pay for deleting what it has read; by the reader
// once every writer has released. An entry
// holds the places of its items: the bound and the counts below are of
// entries. A batch size of 1 (the default) queues each item at its Put.
//
// Bound: while more than the limit (kLimit, unless the buffer sets its
// own: SetLimit) entries are queued, Put waits; so one writer can make the
// list one entry longer than the limit, never longer. A Put
// that waits goes on once an entry is freed, or, in a buffer that says so
// (SetResumeAt), once no more than that many are queued: a writer that
// waits on a reader which sets the pace then costs the reader one wake-up
// for several entries, not one each. A reader
// that stops without ReleaseReader keeps its entries alive and a writer then
// waits for ever: readers and writers must release.
//
// Threads and locks
// - m_csList guards the list's head and tail, every entry's count of
//   readers left, m_nEntries and m_nReaders. m_csCount guards m_nWriters.
//   The only place that holds both takes m_csList first (ReleaseWriter).
// - A reader's position points at an entry it has not yet passed. An entry
//   is freed only when every registered reader has passed or released it,
//   and a reader passes an entry only after it has its successor, so the
//   entry a position names is never freed under it, and frees are always of
//   the list's first entry. Links are read and written under m_csList; items
//   are deleted after m_csList is released. An entry's items never change
//   once it is queued, so a reader walks them without a lock.
// - m_csBatch guards the batch being gathered (m_pGathering); the only place
//   that holds it and m_csList takes m_csBatch first (Publish).
// - Waits are bounded (kWaitStepMs) and repeated. A wake-up is a counted
//   notification under its own lock, so unlike an event pulse it cannot be
//   missed by a waiter that was about to wait; the bound only guards
//   against a writer or reader that is gone without releasing.
#pragma once

#include "win/Sync.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class CBufferBase;

// A reader's place in the buffer: before its first item, at the entry whose
// item it was last given, or at the end. Starts before the first item.
class CBufferPosition
{
public:
    CBufferPosition() = default;
    bool IsAtStart() const { return m_eState == State::Start; }
    bool IsAtEnd() const { return m_eState == State::End; }

private:
    friend class CBufferBase;
    enum class State
    {
        Start,
        Entry,
        End
    };
    State m_eState = State::Start;
    void* m_pEntry = nullptr; // the entry, in State::Entry
    size_t m_nItem = 0;       // the item of that entry last given
};

class CBufferBase
{
public:
    // Most entries queued before a Put waits, in a buffer that does not set
    // its own limit (SetLimit).
    static constexpr unsigned kLimit = 12;
    // One step of a bounded wait for space or for the next item.
    static constexpr unsigned kWaitStepMs = 1000;

    // nBatch: items to an entry (see the file header); 0 counts as 1.
    CBufferBase(std::uint16_t nReaders, std::uint16_t nWriters, unsigned nBatch = 1);
    virtual ~CBufferBase();
    CBufferBase(const CBufferBase&) = delete;
    CBufferBase& operator=(const CBufferBase&) = delete;

    // Ownership of pItem passes to the buffer. Waits while more than the limit
    // entries are queued (in a batch, when its entry is queued). With no
    // reader registered the item is deleted at once (in a batch, when its
    // entry would be queued).
    void PutItem(void* pItem);
    // Once per writer, after its last Put; queues the batch gathered.
    void ReleaseWriter();
    // True when every writer has released.
    bool IsWriteFinished() const;
    // The next item for this reader, or null at the end (no writer left and
    // nothing more queued). Waits while a writer may still put one. The item
    // stays valid until the reader's next GetNext or ReleaseReader (in a
    // batch, until the reader has passed the batch's last item).
    void* GetNextItem(CBufferPosition& pos);
    // Once per reader, when it stops reading (at any position).
    void ReleaseReader(CBufferPosition& pos);
    // The items after the one this reader was last given, up to the end of
    // its batch's entry, without moving and without a lock: their count,
    // and in ppItems where they stand (null when none). Such an item is not
    // the reader's yet, but stays as it was put while the reader holds the
    // entry: a reader that asks for their memory ahead of reading them
    // finds it there when it gets to them.
    size_t ItemsAhead(const CBufferPosition& pos, void* const*& ppItems) const;

    // Entries queued now.
    unsigned GetCount() const;
    unsigned GetBatchSize() const { return m_nBatch; }
    unsigned GetLimit() const { return m_nLimit; }
    // Set while nothing is queued (manual reset).
    CEvent& GetEmptyEvent() { return m_evEmpty; }
    // Set while more than the limit of entries are queued (manual reset).
    CEvent& GetOverLimitEvent() { return m_evOverLimit; }

protected:
    // A Put that waits for room goes on once no more than nEntries are
    // queued (at most the limit, which it is until set). Before the first Put.
    void SetResumeAt(unsigned nEntries) { m_nResumeAt = nEntries < m_nLimit ? nEntries : m_nLimit; }
    // Most entries queued before a Put waits (at least 1); the resume point
    // becomes the limit. Before the first Put and SetResumeAt.
    void SetLimit(unsigned nEntries) { m_nLimit = m_nResumeAt = nEntries > 0 ? nEntries : 1; }
    virtual void DeleteItem(void* pItem) = 0;
    // Deletes every item still queued; the derived destructor calls it while
    // DeleteItem still knows the item type.
    void DeleteAll();

private:
    struct CEntry;

    // Lowers pEntry's count of readers left; when it reaches 0 unlinks the
    // entry and returns it for the caller to delete (DeleteEntry) after it
    // has let go of m_csList (null otherwise). m_csList held.
    CEntry* PassLocked(CEntry* pEntry);
    // Queues pEntry (its items gathered), waiting while the list is over
    // the bound; deletes its items when no reader is registered.
    void Publish(CEntry* pEntry);
    // Deletes the entry's items, then the entry.
    void DeleteEntry(CEntry* pEntry);
    // The successor of pEntry (null: the first entry), waiting while a
    // writer may still add it; null when there is none and no writer left.
    // m_csList held through lock.
    CEntry* WaitForNextLocked(std::unique_lock<std::mutex>& lock, CEntry* pEntry);

    const unsigned m_nBatch;          // items to an entry
    std::mutex m_csBatch;
    CEntry* m_pGathering = nullptr;   // the batch Put fills; guarded by m_csBatch
    std::uint16_t m_nReaders;         // guarded by m_csList
    std::uint16_t m_nWriters;         // guarded by m_csCount
    mutable std::mutex m_csCount;
    mutable std::mutex m_csList;
    CEntry* m_pFirst = nullptr;       // guarded by m_csList
    CEntry* m_pLast = nullptr;        // guarded by m_csList
    std::vector<CEntry*> m_vecPassed; // batches read by all, for a writer to free; guarded by m_csList
    unsigned m_nEntries = 0;          // guarded by m_csList
    unsigned m_nLimit = kLimit;       // fixed before the first Put
    unsigned m_nResumeAt = kLimit;    // fixed before the first Put
    unsigned m_nRoomWaiters = 0;      // Puts waiting for room; guarded by m_csList
    std::condition_variable m_cvItemAdded;  // with m_csList: an item came, or the last writer left
    std::condition_variable m_cvSpaceFreed; // with m_csList: an entry was freed
    CEvent m_evEmpty{TRUE, TRUE};
    CEvent m_evOverLimit{FALSE, TRUE};
};

template <typename T>
class CBuffer : public CBufferBase
{
public:
    CBuffer(std::uint16_t nReaders, std::uint16_t nWriters, unsigned nBatch = 1)
        : CBufferBase(nReaders, nWriters, nBatch)
    {
    }
    ~CBuffer() override { DeleteAll(); }

    void Put(T* pItem) { PutItem(pItem); }
    T* GetNext(CBufferPosition& pos) { return static_cast<T*>(GetNextItem(pos)); }

protected:
    void DeleteItem(void* pItem) override { delete static_cast<T*>(pItem); }
};
