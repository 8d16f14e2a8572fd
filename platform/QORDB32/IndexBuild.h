// CIndexBuild: the indexes of a table that a fill left to build
// (IndexesAfterFill.h), built on a thread of their own while the table is
// read. For a report whose fill has committed and whose printing begins in
// an order kept in step during the fill: the printing need not wait for
// the indexes of the other orders, only a reader of one of those orders
// does (Wait), and by then the build has mostly run beside the printing.
//
// The build opens a view of its own of the table, on its own connection,
// and makes the missing indexes in one write transaction of that
// connection. Readers on other threads read on meanwhile and see the
// indexes once it commits; a reader of an order whose index is not built
// yet waits for the build's write (as a build of its own on first use
// would, CTableFile::EnsureKeySearch), or reads without it, right, only
// slower, when the wait runs out. The table must stay (not erased,
// not filled again) until the build has ended: its owner waits for it, or
// lets it go, first.
#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

class CDBView;
class CDBViewOuter;
struct sqlite3;

class CIndexBuild
{
public:
    // Starts the build of table's missing indexes. table: open, outside
    // any CDBTransaction (its fill committed), on the calling thread.
    explicit CIndexBuild(CDBView& table);
    // Stops a build still running (its transaction rolls back and the
    // indexes stay unbuilt) and joins its thread; a failure is dropped.
    ~CIndexBuild();
    CIndexBuild(const CIndexBuild&) = delete;
    CIndexBuild& operator=(const CIndexBuild&) = delete;

    // Waits until the build has ended. Throws what made it fail, at every
    // call, so that each reader that needed the indexes learns it. Any
    // thread.
    void Wait();

private:
    void Run(std::unique_ptr<CDBViewOuter> pView);

    std::mutex m_mutex;
    std::condition_variable m_cvEnded;
    bool m_bEnded = false;
    bool m_bStop = false;
    sqlite3* m_pDb = nullptr;  // the build's connection while it builds
    std::exception_ptr m_pError;
    std::thread m_thread;
};
