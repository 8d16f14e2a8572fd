// CCommitBatch: a long run of small transactions shares its syncs. While
// one lives in the process, a transaction on the library commits without
// waiting for the disk unless nIntervalMs have passed since the last commit
// that did: the commits of each such period become durable together, by
// the sync of the one that closes it, and the guard's end makes the rest
// durable before it returns. Each transaction stays whole or absent and
// fails alone; a commit is visible to every desk at once, and survives the
// process being killed (it is in the library's write-ahead log when Commit
// returns); only a machine that loses power within the period may lose the
// period's commits. Without a batch every commit makes one sync, as before.
//
// The batch is the process's: commits of any thread (a run's rule workers
// run on the framework's threads) share it; guards may nest or overlap, and
// the last to end makes the rest durable; the first one's period holds
// while any lives. Temporary tables never sync.
#pragma once

class CCommitBatch
{
public:
    // About as long as a library may go without a sync in a long run.
    static constexpr int kDefaultIntervalMs = 50;

    explicit CCommitBatch(int nIntervalMs = kDefaultIntervalMs);
    ~CCommitBatch();
    CCommitBatch(const CCommitBatch&) = delete;
    CCommitBatch& operator=(const CCommitBatch&) = delete;

    // Ends the guard now (its end then does nothing more) and makes every
    // commit so far durable, also while another guard lives on; false when
    // the disk would not sync them.
    [[nodiscard]] bool End();

    // True while a batch lives in the process.
    [[nodiscard]] static bool IsActive();

private:
    bool m_bEnded = false;
};
