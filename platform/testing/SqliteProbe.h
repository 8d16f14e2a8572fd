// What tests and benchmarks ask of the library's SQLite files themselves,
// beside the engine: whether a database file is sound, and how many times
// the engine has made its writes durable.
//
// The platform library carries SQLite; these helpers reach it through the
// library already loaded into the process, so that test support needs no
// link of its own. Module code never calls them.
#pragma once

#include <string>
#include <vector>

namespace sqliteprobe {

// Every SQLite database file under strDirectory (any depth), by its header;
// -wal, -shm and journal files are not databases and are left out.
std::vector<std::string> DatabaseFiles(const std::string& strDirectory);

// PRAGMA integrity_check of one database file, on a connection of its own
// (the unsent WAL is read as a reopened library would). "ok" when sound,
// else what SQLite reports.
std::string IntegrityCheck(const std::string& strFile);

// The rows a query answers on one database file, read on a connection of
// its own; each row's columns as text (NULL as an empty text). For tests
// that compute what a report must show from the tables themselves. Throws
// std::runtime_error with SQLite's message when the query cannot run.
std::vector<std::vector<std::string>> Query(const std::string& strFile, const std::string& strSql);

// The SQLite indexes the engine made for a table file's orders (its key
// searches), counted on a connection of their own.
int KeySearchCount(const std::string& strFile);

// Counts the syncs (fsync/fdatasync) that SQLite asks of its files. Install
// puts a counting layer over the default file system as the new default;
// call it before the engine opens its first connection. Safe to call more
// than once.
//
// Count is the syncs of the threads that write (commits); the engine's
// background checkpointer (thread "kel-checkpoint") copies the WAL back off
// the writers' path and is counted apart in BackgroundCount.
class CSyncCounter
{
public:
    static bool Install();
    static long Count();
    static long BackgroundCount();
};

} // namespace sqliteprobe
