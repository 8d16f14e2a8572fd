// The hand-over queue; design and lock rules in Buffer.h.
#include "KELCPNT/Buffer.h"

#include <cassert>
#include <chrono>
#include <vector>

// Carries items from writer threads to reader threads as entries of a singly linked list. PutItem
// gathers items under m_csBatch and gives a full batch to Publish, which waits for room, stamps
// the entry with the present reader count and links it at the tail. GetNextItem walks a batch
// without a lock, and at its end takes the successor through WaitForNextLocked before PassLocked
// gives up the old entry. An unlinked entry is deleted by the reader, or parked in m_vecPassed for
// a writer. Items are deleted with no lock held.
struct CBufferBase::CEntry
{
    std::vector<void*> vecItems;     // fixed once queued
    CEntry* pNext = nullptr;         // guarded by m_csList
    std::uint16_t nReadersLeft = 0;  // registered readers not yet past it; guarded by m_csList
};

namespace {
constexpr auto kWaitStep = std::chrono::milliseconds(CBufferBase::kWaitStepMs);
}

CBufferBase::CBufferBase(std::uint16_t nReaders, std::uint16_t nWriters, unsigned nBatch)
    : m_nBatch(nBatch > 0 ? nBatch : 1), m_nReaders(nReaders), m_nWriters(nWriters)
{
}

CBufferBase::~CBufferBase()
{
    // CBuffer<T> has deleted the items; free what a buffer of another
    // derived class may have left, without its items' destructors.
    std::lock_guard lock(m_csList);
    // DeleteItem is pure virtual here and the derived part is already gone, so only the entries
    // themselves can be freed.
    for (CEntry* p = m_pFirst; p;)
    {
        CEntry* pNext = p->pNext;
        delete p;
        p = pNext;
    }
    m_pFirst = m_pLast = nullptr;
    for (CEntry* p : m_vecPassed)
        delete p;
    m_vecPassed.clear();
    delete m_pGathering;
    m_pGathering = nullptr;
}

void CBufferBase::DeleteEntry(CEntry* pEntry)
{
    for (void* pItem : pEntry->vecItems)
        DeleteItem(pItem);
    delete pEntry;
}

void CBufferBase::DeleteAll()
{
    // Entries are detached under the locks, taken one after the other, and deleted after both are
    // released.
    std::vector<CEntry*> entries;
    {
        std::lock_guard batchLock(m_csBatch);
        if (m_pGathering)
            entries.push_back(m_pGathering);
        m_pGathering = nullptr;
    }
    {
        std::lock_guard lock(m_csList);
        for (CEntry* p = m_pFirst; p;)
        {
            CEntry* pNext = p->pNext;
            entries.push_back(p);
            p = pNext;
        }
        m_pFirst = m_pLast = nullptr;
        m_nEntries = 0;
        entries.insert(entries.end(), m_vecPassed.begin(), m_vecPassed.end());
        m_vecPassed.clear();
    }
    for (CEntry* pEntry : entries)
        DeleteEntry(pEntry);
}

void CBufferBase::Publish(CEntry* pEntry)
{
    std::vector<CEntry*> passed;
    {
        std::unique_lock lock(m_csList);
        // The bound is tested before linking: with a limit of 12, a Put finding 12 entries goes on
        // and makes 13, and the next one waits. With a resume point of 4 it then sleeps until 4
        // are left, not 12.
        if (m_nEntries > m_nLimit)
        {
            ++m_nRoomWaiters;
            while (m_nEntries > m_nResumeAt)
                m_cvSpaceFreed.wait_for(lock, kWaitStep);
            --m_nRoomWaiters;
        }
        // Taken after the wait, so batches that readers passed in the meantime are freed by this
        // call too.
        passed.swap(m_vecPassed);
        if (m_nReaders == 0)
        {
            lock.unlock();
            for (CEntry* p : passed)
                DeleteEntry(p);
            DeleteEntry(pEntry);
            return;
        }
        // ReleaseReader lowers m_nReaders and passes the queued entries under this same lock, so
        // the count stamped here matches the readers that will still come by.
        pEntry->nReadersLeft = m_nReaders;
        if (m_pLast)
            m_pLast->pNext = pEntry;
        else
            m_pFirst = pEntry;
        m_pLast = pEntry;
        ++m_nEntries;
        m_evEmpty.ResetEvent();
        if (m_nEntries > m_nLimit)
            m_evOverLimit.SetEvent();
    }
    // Several readers may be waiting, each for the successor of its own entry, so all are woken.
    m_cvItemAdded.notify_all();
    for (CEntry* p : passed)
        DeleteEntry(p);
}

void CBufferBase::PutItem(void* pItem)
{
    CEntry* pFull = nullptr;
    {
        std::lock_guard batchLock(m_csBatch);
        if (!m_pGathering)
        {
            m_pGathering = new CEntry;
            m_pGathering->vecItems.reserve(m_nBatch);
        }
        m_pGathering->vecItems.push_back(pItem);
        if (m_pGathering->vecItems.size() < m_nBatch)
            return;
        // Detached under the lock, so another writer starts a fresh batch while this one waits in
        // Publish. With a batch size of 3, the first two Puts return above and the third gets
        // here.
        pFull = m_pGathering;
        m_pGathering = nullptr;
    }
    Publish(pFull);
}

void CBufferBase::ReleaseWriter()
{
    CEntry* pRest = nullptr;
    {
        std::lock_guard batchLock(m_csBatch);
        pRest = m_pGathering;
        m_pGathering = nullptr;
    }
    // The rest must be queued before the writer count drops; otherwise a reader could find no
    // successor and no writer, and end without these items.
    if (pRest)
        Publish(pRest);
    std::vector<CEntry*> passed;
    {
        // Holding m_csList here keeps the count from dropping between a reader's check and its
        // wait, which would lose the wake-up. It also means a reader either parks its batch before
        // the swap or sees the writers finished and frees it itself.
        std::lock_guard listLock(m_csList);
        std::lock_guard countLock(m_csCount);
        if (m_nWriters > 0)
            --m_nWriters;
        passed.swap(m_vecPassed);
    }
    m_cvItemAdded.notify_all();
    for (CEntry* p : passed)
        DeleteEntry(p);
}
bool CBufferBase::IsWriteFinished() const
{
    std::lock_guard lock(m_csCount);
    return m_nWriters == 0;
}

unsigned CBufferBase::GetCount() const
{
    std::lock_guard lock(m_csList);
    return m_nEntries;
}

CBufferBase::CEntry* CBufferBase::WaitForNextLocked(std::unique_lock<std::mutex>& lock, CEntry* pEntry)
{
    for (;;)
    {
        // Read afresh after each wait, since Publish sets the link while this thread sleeps with
        // the lock released.
        CEntry* pNext = pEntry ? pEntry->pNext : m_pFirst;
        if (pNext || IsWriteFinished())
            return pNext;
        m_cvItemAdded.wait_for(lock, kWaitStep);
    }
}

CBufferBase::CEntry* CBufferBase::PassLocked(CEntry* pEntry)
{
    assert(pEntry->nReadersLeft > 0);
    // Keeps the unsigned count from wrapping round to 65535 where the assert is compiled out.
    if (pEntry->nReadersLeft > 0)
        --pEntry->nReadersLeft;
    if (pEntry->nReadersLeft > 0)
        return nullptr;
    // Unlink; by the argument in Buffer.h this is the first entry, but the
    // walk keeps the list whole even if it were not.
    CEntry* pPrev = nullptr;
    for (CEntry* p = m_pFirst; p && p != pEntry; p = p->pNext)
        pPrev = p;
    if (pPrev)
        pPrev->pNext = pEntry->pNext;
    else
        m_pFirst = pEntry->pNext;
    if (m_pLast == pEntry)
        m_pLast = pPrev;
    --m_nEntries;
    m_evOverLimit.ResetEvent();
    if (m_nEntries == 0)
        m_evEmpty.SetEvent();
    return pEntry;
}

size_t CBufferBase::ItemsAhead(const CBufferPosition& pos, void* const*& ppItems) const
{
    ppItems = nullptr;
    if (pos.m_eState != CBufferPosition::State::Entry)
        return 0;
    const auto* pEntry = static_cast<const CEntry*>(pos.m_pEntry);
    // With 4 items and item 1 last given, this goes on to return 2, with ppItems at item 2.
    if (pos.m_nItem + 1 >= pEntry->vecItems.size())
        return 0;
    ppItems = pEntry->vecItems.data() + pos.m_nItem + 1;
    return pEntry->vecItems.size() - pos.m_nItem - 1;
}

void* CBufferBase::GetNextItem(CBufferPosition& pos)
{
    if (pos.m_eState == CBufferPosition::State::End)
        return nullptr;
    // The rest of a batch: this reader holds the entry, whose items are fixed.
    if (pos.m_eState == CBufferPosition::State::Entry)
    {
        auto* pEntry = static_cast<CEntry*>(pos.m_pEntry);
        if (pos.m_nItem + 1 < pEntry->vecItems.size())
            return pEntry->vecItems[++pos.m_nItem];
    }
    CEntry* pFreed = nullptr;
    CEntry* pNext = nullptr;
    bool bSpaceFreed = false;
    {
        std::unique_lock lock(m_csList);
        auto* pEntry = pos.m_eState == CBufferPosition::State::Entry ? static_cast<CEntry*>(pos.m_pEntry) : nullptr;
        // The old entry is still held and counted as queued during this wait, so its link stays
        // readable.
        pNext = WaitForNextLocked(lock, pEntry);
        if (pEntry)
            pFreed = PassLocked(pEntry);
        if (pFreed && m_nBatch > 1 && !IsWriteFinished())
        {
            // A writer still at work frees it (Buffer.h); its place is free now.
            m_vecPassed.push_back(pFreed);
            pFreed = nullptr;
            bSpaceFreed = true;
        }
        else if (pFreed)
            bSpaceFreed = true;
        // Only a Put that waits, and only once it may go on, is woken.
        bSpaceFreed = bSpaceFreed && m_nRoomWaiters > 0 && m_nEntries <= m_nResumeAt;
        if (pNext)
        {
            pos.m_eState = CBufferPosition::State::Entry;
            pos.m_pEntry = pNext;
            pos.m_nItem = 0;
        }
        else
        {
            pos.m_eState = CBufferPosition::State::End;
            pos.m_pEntry = nullptr;
            pos.m_nItem = 0;
        }
    }
    if (pFreed)
        DeleteEntry(pFreed);
    if (bSpaceFreed)
        m_cvSpaceFreed.notify_all();
    // The entry stays while this reader is at it, so its items may be read
    // without the lock.
    return pNext ? pNext->vecItems.front() : nullptr;
}

void CBufferBase::ReleaseReader(CBufferPosition& pos)
{
    std::vector<CEntry*> freed;
    {
        std::lock_guard lock(m_csList);
        if (m_nReaders > 0)
            --m_nReaders;
        CEntry* p = nullptr;
        if (pos.m_eState == CBufferPosition::State::Start)
            p = m_pFirst;
        else if (pos.m_eState == CBufferPosition::State::Entry)
            p = static_cast<CEntry*>(pos.m_pEntry);
        // Starts with the entry the reader is at, which it has not passed yet, and gives up its
        // share of each one behind it. At the end position there is nothing to give up.
        while (p)
        {
            CEntry* pNext = p->pNext;
            if (CEntry* pEntry = PassLocked(p))
                freed.push_back(pEntry);
            p = pNext;
        }
        pos.m_eState = CBufferPosition::State::End;
        pos.m_pEntry = nullptr;
        pos.m_nItem = 0;
    }
    for (CEntry* pEntry : freed)
        DeleteEntry(pEntry);
    if (!freed.empty())
        m_cvSpaceFreed.notify_all();
}
