// The checkpointer: one thread a process that copies a library's WAL back
// into its database and grows the WAL ahead of need, each with a
// connection of its own, so that no commit waits for either. Library
// connections ask from inside their commits (CConnection::OnWalCommit, and
// the WAL layer through AskLogGrowth); the asks only note the wish and
// return. Design notes: Checkpointer.cpp. Private to the engine.
#pragma once

#include <sqlite3.h>

namespace qordb {

// Asked from inside a commit of pDb, whose database pszDb's WAL holds
// nFrames frames now: the thread copies the WAL back once it has grown by
// a good part of the limit since it was last asked. SQLITE_OK always.
int AskCheckpoint(sqlite3* pDb, const char* pszDb, int nFrames);

// The WAL layer's wish (FGrowLogAhead, GatheringVfs.h): the log of
// database pszDatabase to be nSize bytes long, grown by the thread.
void AskLogGrowth(const char* pszDatabase, sqlite3_int64 nSize);

// Tests: waits, a minute at most, until no growth of a library's WAL asked
// ahead of need (GatheringVfs.h) waits or runs; false when one still does.
// A growth that failed and waits to be tried again later does not count
// until its turn comes.
bool WaitForLogGrowth();

}  // namespace qordb
