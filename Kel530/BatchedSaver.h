// How the two savers write what they take from their queue: copies are
// gathered without holding the library (so that waiting for the load
// source never keeps another desk out), then written in engine
// transactions of about 50 ms. A batch that fails is rolled back and its
// records are written again one by one, each in a transaction of its own,
// so that a bad record costs only itself: the failure it meets then ends
// the saver at that record, with every record before it written, unless it
// is a refusal of the record itself (CRecordRefused), which is rolled back
// and passed over. Records another desk holds, and records refused, are
// counted; the first one's name is kept (a refused one's with the reason).
#pragma once

#include "KELCPNT/Buffer.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Text.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct SHeldRecords
{
    long nCount = 0;
    CText strFirst;
    long nRefused = 0;
    CText strFirstRefused;  // its name, ": ", the reason
};

// Thrown by a save whose record the table refuses (a value it does not
// take): the record is passed over, never tried again.
class CRecordRefused : public CQorException
{
public:
    CRecordRefused(const CText& strReason, const CText& strCaption)
        : CQorException(4, strReason.c_str(), strCaption.c_str())
    {
    }
};

struct SSaverLimits
{
    // A write transaction ends after this long ...
    int nMilliseconds = 50;
    // ... and a gathering of copies after this many, or after as long.
    size_t nGather = 256;
};

// Tests only: every batch ends after exactly nRecords records (0 puts the
// limits back), so that a test knows where batches end. Process-wide.
void SetSaverBatchForTest(int nRecords);
int GetSaverBatchForTest();

// Reads pQueue to its end (or until fnSave throws), saving a copy of each
// entity with fnSave, which answers whether the record was held by another
// desk; fnName names an entity for the count of held records. The reader is
// released on every path. Throws what the record-by-record retry meets.
template <typename T>
SHeldRecords SaveQueueInBatches(CBuffer<T>& queue, const std::function<bool(T&)>& fnSave,
                                const std::function<CText(const T&)>& fnName, const SSaverLimits& limits = {})
{
    using Clock = std::chrono::steady_clock;
    struct CReleaseReader
    {
        CBuffer<T>& queue;
        CBufferPosition& pos;
        ~CReleaseReader() { queue.ReleaseReader(pos); }
    };
    CBufferPosition pos;
    CReleaseReader release{queue, pos};
    SHeldRecords held;
    const int nTestBatch = GetSaverBatchForTest();
    const size_t nGather = nTestBatch > 0 ? static_cast<size_t>(nTestBatch) : limits.nGather;
    std::vector<std::unique_ptr<T>> batch;
    bool bEnd = false;
    while (!bEnd)
    {
        batch.clear();
        Clock::time_point gatherStart;
        while (batch.size() < nGather)
        {
            T* pItem = queue.GetNext(pos);
            if (!pItem)
            {
                bEnd = true;
                break;
            }
            batch.push_back(std::make_unique<T>(pItem));
            if (batch.size() == 1)
                gatherStart = Clock::now();
            else if (nTestBatch == 0 && Clock::now() - gatherStart >= std::chrono::milliseconds(limits.nMilliseconds))
                break;
        }
        size_t i = 0;
        while (i < batch.size())
        {
            const size_t nFirst = i;
            SHeldRecords heldHere;
            bool bWritten = false;
            try
            {
                CDBTransaction transaction;
                const Clock::time_point start = Clock::now();
                do
                {
                    if (fnSave(*batch[i]) && heldHere.nCount++ == 0)
                        heldHere.strFirst = fnName(*batch[i]);
                    ++i;
                } while (i < batch.size() &&
                         (nTestBatch > 0 ? static_cast<int>(i - nFirst) < nTestBatch
                                         : Clock::now() - start < std::chrono::milliseconds(limits.nMilliseconds)));
                transaction.Commit();
                bWritten = true;
            }
            catch (const CException&)
            {
            }
            if (!bWritten)
            {
                // The batch is rolled back: each of its records again, on
                // its own, as far as the one that failed.
                const size_t nFailed = i;
                heldHere = {};
                for (i = nFirst; i <= nFailed && i < batch.size(); ++i)
                {
                    try
                    {
                        CDBTransaction transaction;
                        if (fnSave(*batch[i]) && heldHere.nCount++ == 0)
                            heldHere.strFirst = fnName(*batch[i]);
                        transaction.Commit();
                    }
                    catch (const CRecordRefused& ex)
                    {
                        // Rolled back: nothing of the record stays.
                        if (held.nRefused++ == 0)
                            held.strFirstRefused = fnName(*batch[i]) + ": " + ex.what();
                    }
                }
            }
            if (heldHere.nCount > 0 && held.nCount == 0)
                held.strFirst = heldHere.strFirst;
            held.nCount += heldHere.nCount;
        }
    }
    return held;
}
