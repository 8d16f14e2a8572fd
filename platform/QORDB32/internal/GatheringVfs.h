// The file system the library's connections open their database through:
// the default one, except that a write transaction's write-ahead log frames
// go to the log in one write call rather than two a frame.
//
// SQLite appends a commit to the WAL a frame at a time, the frame's header
// and then its page: a loan's commit of some twenty-five pages was fifty
// write calls, each a system call and a trip through the file system. Here
// the writes to the WAL are gathered in memory while they run on from one
// another inside the part of the file that exists, and are handed to the
// file in one call before anything can depend on them being there:
//
// - before SQLite shows a commit to readers. It publishes a commit by
//   writing the WAL-index header twice, the second copy first, with a
//   memory barrier (xShmBarrier of the database file) between the copies;
//   readers take the header only when both copies agree. The barrier
//   writes what was gathered, so no reader, of this process or another, is
//   pointed at a frame that is not in the file; a commit that syncs syncs
//   the log before that, and the sync writes it first;
// - before any lock of the WAL-index changes (the writer's lock ends the
//   transaction: nothing gathered outlives it, a rolled-back one's included);
// - before the WAL is read, measured, truncated, synced or closed, before a
//   write that does not follow on, and past a bound.
//
// Writes are applied in their order (one into a range already gathered
// overwrites it there), so the file ends as it would have without
// gathering, but for its length. Writes are gathered only inside the
// file's length: a log that grows is first grown with zeros a step at a
// time (past its last frame SQLite meets a frame that does not check and
// stops, as at the leftovers of an earlier round of the log), so that a
// full disk fails the write that grows it, where SQLite can still refuse
// the commit. If the write at the barrier fails all the same, the commit
// cannot be shown without its frames: the process stops before it is
// shown, leaving whole transactions only, as a kill does.
//
// The file's length, which bounds the gathering, is asked of the file at a
// write transaction's first write, unless the WAL-index header is still the
// one this connection's own last commit left (nobody has committed, started
// the log over or cut it short since): the length known then bounds the
// frames still, and asking again would stamp the file, whose next sync then
// writes the file's metadata too, a second wait for the disk a commit.
//
// A log is grown ahead of need, off the committing thread: a library
// connection grows it to a step as it opens, and once a commit's frames
// come within half a step of the file's end, the file system asks
// (SetLogGrowthAhead) for the log to be made a step longer than the write,
// and the one asked does it on a thread of its own (GrowLogAhead) before
// the log is full. It grows the log only while it holds the database's
// write lock, a megabyte at a time, as a committing thread grows it: no
// frame can be written into the part being grown meanwhile, by any
// process. Each hold's zeros are on disk, by its own sync, before the lock
// is let go, so that no commit, the one that asked, one between two holds
// or a later one, writes or syncs them: the quarter-second pause of a
// commit that grew the log itself. A growth that failed (a full disk, a
// busy library) is asked for again by the commits that come near the end
// after it, and tried again by the one asked until it is done, so that
// the log is grown ahead of need once there is room. A commit that finds
// the log still too short grows it itself, as before.
//
// The database file, the WAL-index and every other file keep the default
// file system's behaviour. The database file is the default's own object,
// its reads and mapped pages going straight there; only its close, its
// WAL-index locks and its barrier pass through here first.
#pragma once

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qordb {

// The bytes of the WAL-index header's first copy, which every commit
// rewrites (CConnection::ReadCommitMark).
inline constexpr size_t kCommitMarkSize = 48;

// The header's first copy at pIndex (region 0 of a mapped WAL index) into
// aMark, as SQLite's own readers read it: without a lock, after a fence, in
// words (the region is page-aligned shared memory). A copy caught
// half-written differs from any mark taken before it. Inline: a walk reads
// it at every step.
inline void ReadWalIndexHeader(const volatile unsigned char* pIndex, unsigned char* aMark)
{
    static_assert(kCommitMarkSize % sizeof(std::uint64_t) == 0);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const volatile std::uint64_t* pWords = reinterpret_cast<const volatile std::uint64_t*>(pIndex);
#pragma GCC unroll 8
    for (size_t i = 0; i < kCommitMarkSize / sizeof(std::uint64_t); ++i)
    {
        const std::uint64_t n = pWords[i];
        std::memcpy(aMark + i * sizeof n, &n, sizeof n);
    }
}

// The header's first copy at pIndex is aMark still, read as
// ReadWalIndexHeader reads it and compared in place.
inline bool WalIndexHeaderIs(const volatile unsigned char* pIndex, const unsigned char* aMark)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const volatile std::uint64_t* pWords = reinterpret_cast<const volatile std::uint64_t*>(pIndex);
    std::uint64_t nDiffer = 0;
#pragma GCC unroll 8
    for (size_t i = 0; i < kCommitMarkSize / sizeof(std::uint64_t); ++i)
    {
        std::uint64_t n;
        std::memcpy(&n, aMark + i * sizeof n, sizeof n);
        nDiffer |= pWords[i] ^ n;
    }
    return nDiffer == 0;
}

// The file system's name (registered on first use, over the default one of
// that moment), or null when it cannot be registered: the default serves.
const char* GatheringVfsName();

// How much a growing log is grown by at a time: some forty loans' commits.
inline constexpr sqlite3_int64 kLogGrowStep = sqlite3_int64{4} << 20;

// Write calls that reached the WAL files of this process's connections
// through it, the writes SQLite asked of them, the frames (pages) those
// writes held, the bytes of zeros that grew the logs: by a committing
// thread itself (nGrownInline) and ahead of need (nGrownAhead), how often
// a write transaction asked a log's length of its file (nSizeAsked), and
// the growths ahead of need that failed (nAheadFailed), and those that
// began to write and that ended (nAheadBegun, nAheadEnded: a growth ran
// during a stretch of time when those begun by its end outnumber those
// ended by its start). For tests and benchmarks.
struct SGatheringCounts
{
    long nCalls = 0;
    long nAsked = 0;
    long nFrames = 0;
    long long nGrownInline = 0;
    long long nGrownAhead = 0;
    long nSizeAsked = 0;
    long nAheadFailed = 0;
    long nAheadBegun = 0;
    long nAheadEnded = 0;
};
SGatheringCounts GatheringCounts();

// Called, on the committing thread and inside its commit, when the log of
// database pszDatabase should be made nSize bytes long ahead of need: it
// must only note the wish and return at once. Null: nobody is asked.
using FGrowLogAhead = void (*)(const char* pszDatabase, sqlite3_int64 nSize);
void SetLogGrowthAhead(FGrowLogAhead pfn);

// Makes the log of pDb's main database at least nSize bytes long with
// zeros, a megabyte at a time, each under the database's write lock (taken
// with pDb's busy handling) and synced before the lock is let go. For a
// connection with no transaction open: the checkpointer's, or a library
// connection as it opens. False when the log could not be grown (busy, a
// full disk): counted (nAheadFailed), so that the commits that come near
// the log's end ask again; the caller may try again later.
bool GrowLogAhead(sqlite3* pDb, sqlite3_int64 nSize);

// A connection's hold of its database's WAL write lock, as its main
// database file (SQLITE_FCNTL_FILE_POINTER) saw it: whether it holds it
// now, how often it has let go of it, and the WAL-index header's first
// copy as it stood the last time it let go (bMark false: no index mapped
// then). While the lock is held nobody else can commit, so that header is
// the one the connection's own commit left when the lock ended a write
// transaction that committed. False when the file is not one of this file
// system's.
struct SWriteLockEnds
{
    bool bHeld = false;
    unsigned long nEnds = 0;
    bool bMark = false;
    std::array<unsigned char, kCommitMarkSize> mark{};
};
bool WriteLockEnds(sqlite3_file* pFile, SWriteLockEnds& ends);

}  // namespace qordb
