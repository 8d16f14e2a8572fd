// WalkInBatches: a walk over every record of a table that writes some of
// them, in engine transactions of about 50 ms (or a few hundred written
// records), so that a walk over a million records takes seconds and never
// holds the library for long. The abort flag is read between batches; a
// walk stopped there, or killed, keeps the batches committed before it, so
// a worker that only fills what is empty completes the rest on its next run.
#pragma once

#include <functional>

class CDBView;
class IAbortable;

struct SBatchLimits
{
    // A batch ends after this long (bench/history_upgrade chose it) ...
    int nMilliseconds = 50;
    // ... or after this many records written, whichever comes first.
    int nWrites = 500;
};

// Walks view from its first record in its order; fnRecord is called on each
// and answers whether it wrote the record. Returns false when pAbort was
// raised between two batches (the rest is not walked), true at the end.
// A failure in fnRecord rolls back the batch in hand and passes on.
bool WalkInBatches(CDBView& view, IAbortable* pAbort, const std::function<bool()>& fnRecord,
                   const SBatchLimits& limits = {});

// Tests only: every walk's batch ends after exactly nWrites records written
// (and not by time), so that a test knows where batches end; 0 puts the
// callers' limits back. Process-wide.
void SetBatchWritesForTest(int nWrites);
