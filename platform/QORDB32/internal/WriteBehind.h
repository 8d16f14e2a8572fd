// The pages a connection writes into its database file, handed to the file
// by a thread of their own while the connection goes on. A run that fills
// a temporary table of millions of records in one transaction writes its
// pages out as its page cache fills: each a write call that copies the page
// into the system's cache of the file, a sixth of the filling thread's
// time. While a CWriteBehind lives, a page written costs the connection a
// copy into memory; a thread writes the pages to the file in their order.
//
// Only the connection's writes wait: anything else it asks of the file (a
// read, its length, a lock, a truncation, a sync or the hint at a commit's
// end) first waits until every page handed over is in the file, so the
// file answers as though each write had gone straight there. A commit in
// rollback-journal mode tells the file before it deletes its journal, so
// no journal goes while pages it vouches for are still on their way; a
// process killed meanwhile loses pages whose journal puts the file back.
// The file is not read through a mapping meanwhile. A write that failed
// fails the next thing the connection asks of the file, and everything it
// asks after (its transaction cannot end well), until the object goes.
//
// For a file that no other connection has open (CConnection::ApartFromLog):
// made and destroyed on the connection's thread, between its statements.
// Private to the engine.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace qordb {

class CWriteBehind
{
public:
    // Writes the main database file of pDb behind from now on; IsOn() false
    // when it cannot (the file untouched).
    explicit CWriteBehind(sqlite3* pDb);
    // Waits for the pages on their way and hands the file back.
    ~CWriteBehind();
    CWriteBehind(const CWriteBehind&) = delete;
    CWriteBehind& operator=(const CWriteBehind&) = delete;

    [[nodiscard]] bool IsOn() const { return m_pState != nullptr; }

    struct SState;

    // Writes handed over and waits for them, of this process: for tests.
    struct SCounts
    {
        long nWrites = 0;
        long nWaits = 0;
    };
    static SCounts Counts();

private:
    std::shared_ptr<SState> m_pState;
};

}  // namespace qordb
