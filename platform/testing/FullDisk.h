// CFullDisk: a full disk for the library's database, injected where SQLite
// meets the file system, so that a test sees what a desk sees when the disk
// fills: the engine's write or commit fails with SQLITE_FULL and SQLite
// takes the transaction back.
//
// Install puts a layer over SQLite's default file system, once per process;
// it passes everything through, and only the files opened after it through
// it: install it before the test's library is opened (SetUpTestSuite), or
// the connection opened earlier writes past it. While a CFullDisk lives,
// every write to the library's database file, its log or its journal fails
// with SQLITE_FULL; reads go on, and so do other files (temporary tables,
// text files). Test thread only; one CFullDisk at a time.
#pragma once

class CFullDisk
{
public:
    // Puts the layer in place (once); false when SQLite refused it.
    static bool Install();

    // The disk is full from now until the object goes.
    CFullDisk();
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    // Writes refused since the process began.
    [[nodiscard]] static long RefusedWrites();
};
