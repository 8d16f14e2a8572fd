/*
 * Walks a view through a callback, cutting the work into transactions that end by time or by the
 * number of records written, and looks for an abort only after a commit.
 */
#include "BatchedWalk.h"

#include "KELCPNT/Interfaces.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<int> g_nTestWrites{0};
} // namespace

void SetBatchWritesForTest(int nWrites)
{
    g_nTestWrites = nWrites > 0 ? nWrites : 0;
}

bool WalkInBatches(CDBView& view, IAbortable* pAbort, const std::function<bool()>& fnRecord,
                   const SBatchLimits& limits)
{
    const std::chrono::milliseconds batchTime{limits.nMilliseconds};
    const int nTestWrites = g_nTestWrites;
    const int nMaxWrites = nTestWrites > 0 ? nTestWrites : limits.nWrites;
    int bOn = view.GoTop();
    while (bOn)
    {
        CDBTransaction batch("walk the records in batches");
        const auto tStart = std::chrono::steady_clock::now();
        int nWrites = 0;
        while (bOn)
        {
            if (fnRecord())
                ++nWrites;
            // The view moves on before the limits are tested, so the next batch starts on a fresh
            // record and each batch handles at least one.
            bOn = view.Skip(1);
            if (nWrites >= nMaxWrites || (nTestWrites == 0 && std::chrono::steady_clock::now() - tStart >= batchTime))
                break;
        }
        batch.Commit();
        // An abort raised during the last batch still returns true, as nothing is left to walk.
        if (bOn && pAbort && pAbort->IsAborting())
            return false;
    }
    return true;
}
