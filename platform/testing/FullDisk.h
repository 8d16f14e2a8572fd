// CFullDisk: a full disk for the library's database, injected where SQLite
// meets the file system, so that a test sees what a desk sees when the disk
// fills: the engine's write or commit fails with SQLITE_FULL and SQLite
// takes the transaction back.
//
// Install puts a layer over SQLite's default file system, once per process;
// it passes everything through, and only the files opened after it through
// it: install it before the test's library is opened (SetUpTestSuite), or
// the connection opened earlier writes past it. While a CFullDisk lives,
// every write that would make the library's database file, its log or its
// journal longer fails with SQLITE_FULL, as on a disk with no room left;
// what the files hold can be written over, reads go on, and other files
// (temporary tables, text files) are not touched.
//
// The engine grows the library's log ahead of need, so a full disk would
// let commits go on into that room: the constructor takes it up (a table
// of its own filled until a commit is refused) and holds a reader on an old
// snapshot meanwhile, so that the log cannot start over and the engine's
// next commit must make it longer. Test thread only; one at a time.
#pragma once

#include <string>

struct sqlite3;

class CFullDisk
{
public:
    // Puts the layer in place (once); false when SQLite refused it.
    static bool Install();

    // The disk of strLibraryFile (the library's "library.db") is full from
    // now until the object goes.
    explicit CFullDisk(const std::string& strLibraryFile);
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    // Whether the room ahead was taken up (a commit was refused): the
    // engine's next commit that needs room fails.
    [[nodiscard]] bool IsFull() const { return m_bFull; }

    // Writes refused since the process began.
    [[nodiscard]] static long RefusedWrites();

private:
    static constexpr int kMostFillCommits = 200;  // commits of one size at most
    sqlite3* m_pReader = nullptr;                 // holds the old snapshot
    bool m_bFull = false;
};
