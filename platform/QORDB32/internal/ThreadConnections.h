// What the framework's pool of threads (KELCPNT/QorComponent.cpp) asks of the
// engine: a pooled thread that has ended its work gives up its library
// connections as a thread that ends would, so that the next run it takes
// gets one from the engine's pool, checked there against layouts another
// workstation may have changed meanwhile (internal/Connection.cpp); a run
// works on the library connection of the thread that started it, lent for
// the run; and a run's reads of the library share one read transaction
// (CRunReadScope).
#pragma once

#include <memory>

namespace qordb {

class CConnection;

// ---- a library connection lent to a run -----------------------------------
//
// SQLite drops a connection's whole page cache when it begins a read after
// another connection committed. A window that starts chain after chain
// (import circulation, a desk) and writes between them (a loan's record)
// would have its connection and the runs' connections each find the other's
// commit at almost every read, and read their pages again. So the thread
// that starts a run lends the run its library connection: the run's work,
// and the starter's work between runs, go through one connection and one
// page cache, handed from thread to thread, used by one at a time.
//
//   - The starter lends it only at rest: no transaction, no read open or
//     kept (a walk's), no statement part-way. Otherwise, or when it is lent
//     already (a second run started meanwhile), the run uses a connection
//     of its own thread as before.
//   - The run takes it only while the layouts it keeps are current: the
//     schema has not moved since they were read, but by the connection's
//     own changes (CConnection::nFetchedSchema). Once another connection
//     changed a layout (another workstation, another thread), the starter
//     goes on with the layouts it read, as it would without loans, and its
//     runs read the layouts afresh on connections of their own.
//   - While it is lent, a view of the starter that reads or writes binds to
//     a stand-in, another connection of the starter's thread (taken from
//     the engine's pool, or opened).
//   - The run hands it back when it and the successors handed on to it are
//     over, before the window or event that waits for it learns so; the
//     starter takes it back at its next use of the library once its
//     stand-in is at rest, and its views bind to it again. A run that left
//     it open (a transaction, a read) loses it: the starter takes another.
// What each transaction writes, when it commits and what every reader sees
// stay as with a connection of each thread's own.

// On the thread that starts a run: its library connection, lent to the run,
// or null when it has none at rest to lend.
std::shared_ptr<CConnection> LendLibraryConnection();
// On the lending thread: a loan whose run never started comes home.
void CancelLoan(const std::shared_ptr<CConnection>& pLent);
// RAII, on the run's thread around the run and its successors: the thread
// uses pLent (which may be null: nothing lent) as its library connection.
class CBorrowedConnection
{
public:
    explicit CBorrowedConnection(std::shared_ptr<CConnection> pLent);
    ~CBorrowedConnection();
    CBorrowedConnection(const CBorrowedConnection&) = delete;
    CBorrowedConnection& operator=(const CBorrowedConnection&) = delete;
};
// Hands back what the calling thread borrowed (ends the run's read kept on
// it first); nothing when it borrowed nothing. The scope's end does the
// same; a run calls it early to hand back before it reports its end.
void ReturnBorrowedConnection();

// The calling thread's kept library connections go to the engine's pool
// once no view holds them any more, and the engine takes the thread for a
// new one: a view still bound to one of them binds again before it reads.
// Any thread; acts on its own.
void ReleaseThreadConnections();

// RAII, around a framework run: while one lives on a thread, a read of the
// library on the thread's connection stays open after the seek that began
// it, and the run's next seeks go on in it. A rule worker's run of twenty
// seeks so pays for one read transaction (its locks, and the page cache
// that another connection's commit made stale), not for one a seek.
//
// A reader still sees every commit made before it reads: before each read
// the engine looks at the WAL index (no statement, no lock) and, when
// anything was committed since the kept read began, ends it and begins a
// new one. A write on the connection and a CDBTransaction end the read
// first, as for a walk (DBWalk.h). The read also ends
//   - when it has been open kRunReadMs, at the next read;
//   - before the thread blocks waiting for another thread (an event, a
//     SendMessage's answer: win/Sync.h's block hook), so that an operator's
//     prompt never holds a read open, nor keeps the checkpointer from the
//     WAL; the next read begins another;
//   - when the scope ends, also by an exception.
// Nested scopes join the outer one. The thread's own; not for the UI
// thread, whose reads between messages would stay open while it idles.
class CRunReadScope
{
public:
    CRunReadScope();
    ~CRunReadScope();
    CRunReadScope(const CRunReadScope&) = delete;
    CRunReadScope& operator=(const CRunReadScope&) = delete;
};

// The longest a run's read stays open (ms): a run that reads on for longer
// begins a new one at its next read.
constexpr long long kRunReadMs = 100;

// Ends the read a CRunReadScope of this thread keeps open, when no read is
// under way; the scope goes on, and the next read begins a new one.
void EndRunRead();

// For the scope's guard (CReadTransaction): keeps pConn's reads open while
// a scope lives on this thread; nothing otherwise.
void KeepForRun(const std::shared_ptr<CConnection>& pConn);

}  // namespace qordb
