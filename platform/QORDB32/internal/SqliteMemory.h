// The memory SQLite takes for the values it reads: small blocks kept per
// thread for the next statement.
#pragma once

#include <cstddef>

namespace qordb {

// Gives SQLite its memory through the small-block cache below, and stops it
// counting its memory (the count took a process-wide mutex at every
// allocation). Said before SQLite's first use in the process; later SQLite
// refuses both and goes on with the C library's allocator, which changes
// nothing but the cost. Call before every sqlite3_open_v2 of the engine.
void ConfigureSqliteMemory();

// The allocator itself. Every text value a statement reads is copied into a
// block of its own that the statement frees again when it ends: a seek of
// a record of forty fields costs eighty calls, in bursts larger than the C
// library's per-thread cache keeps, so most of them take its slow path.
// Blocks of up to kLargestCached bytes are kept on lists per thread and per
// size class, up to a bound, and taken again from there; larger ones are
// the C library's. A block freed on another thread than took it joins that
// thread's lists. A thread's lists are handed back when it ends.
namespace sqlitememory {

inline constexpr size_t kLargestCached = 1024;
void* Allocate(int nBytes);
void Release(void* p);
void* Reallocate(void* p, int nBytes);
int UsableSize(void* p);
// Blocks this thread holds on its lists (for tests).
size_t CachedBlocks();

}  // namespace sqlitememory

}  // namespace qordb
