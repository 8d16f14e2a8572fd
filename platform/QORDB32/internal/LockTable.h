// The engine's locks: who may hold what, in this process and across the
// desks that share a data directory.
//
// Lock kinds, each a byte of a lock file beside the table ("<table>.lck";
// the numbered application locks use "kellocks.lck" in the data directory):
//
//   byte               taken by                          kind
//   kOpenByte (0)      every open view of the table      shared; exclusive for open modes 2 and 3
//   kTableByte (1)     Lock(mode, -2)                    exclusive
//                      every record lock                 shared (so a table lock and a
//                                                        record lock exclude each other)
//   kLogicalByte (2)   LogicalLock                       exclusive
//   kRecordBase + n    Lock(mode, n)                     exclusive
//   n (kellocks.lck)   CLocker::Lock(n)                  exclusive
//
// An owner is a view (or, for CLocker, the process). Two mechanisms make a
// lock hold everywhere:
//   - an in-process table (this class, one mutex) records which owners hold
//     each byte, so views of one process - on any thread - exclude each other
//     (POSIX file locks cannot: they belong to the process);
//   - one open-file-description lock (F_OFD_SETLK) per byte held by anyone in
//     this process, on one descriptor per lock file, shared or exclusive as
//     the strongest holder needs; it excludes other processes and is released
//     by the kernel when a process dies, so a crashed desk frees its locks.
// Nothing ever waits: a lock is tried once and the caller hears no.
//
// After fork() the child forgets the parent's descriptors and holders (an
// inherited descriptor would share the parent's locks).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace qordb {

class CLockTable
{
public:
    static constexpr std::int64_t kOpenByte = 0;
    static constexpr std::int64_t kTableByte = 1;
    static constexpr std::int64_t kLogicalByte = 2;
    static constexpr std::int64_t kRecordBase = 16;

    static CLockTable& Instance();

    // True when pOwner now holds byte nByte of strLockFile (again, if it
    // held it already in the same or a weaker kind).
    [[nodiscard]] bool TryLock(const std::string& strLockFile, std::int64_t nByte, bool bExclusive, const void* pOwner);
    // Releases one kind of hold: an exclusive hold goes back to shared when
    // the owner holds both (a record lock's shared table byte survives a
    // table lock's release).
    void Unlock(const std::string& strLockFile, std::int64_t nByte, bool bExclusive, const void* pOwner);
    // Everything pOwner holds in strLockFile, or in every file when empty.
    void UnlockAll(const void* pOwner, const std::string& strLockFile = std::string());
    [[nodiscard]] bool Holds(const std::string& strLockFile, std::int64_t nByte, const void* pOwner);
    // The errno of the last attempt to open strLockFile when it could not
    // be opened (its folder missing or not writable), else 0: a refusal of
    // TryLock is then no holder's doing.
    [[nodiscard]] int OpenError(const std::string& strLockFile);

    void ForgetAfterFork();

    // While kept (CKeepTablesOpen, counted), the last view of a table to
    // close leaves the process's shared hold on its open byte in place; the
    // end of the last keeping releases every such hold nobody took again.
    void KeepOpenHolds();
    void EndKeepOpenHolds();

private:
    CLockTable();

    struct SHolders
    {
        std::map<const void*, int> mapShared;  // owner -> count of shared holds
        const void* pExclusive = nullptr;
        int nOfdState = 0;  // 0 none, 1 shared, 2 exclusive: what the kernel holds for us
    };
    struct SFile
    {
        int fd = -1;
        int nOpenErrno = 0;  // why fd could not be opened
        std::map<std::int64_t, SHolders> mapBytes;
    };

    SFile& File(const std::string& strLockFile);
    bool SetOfd(SFile& file, std::int64_t nByte, SHolders& h);  // brings the kernel lock in line
    // SetOfd, but an open byte nobody holds stays held shared while kept.
    void Lower(SFile& file, std::int64_t nByte, SHolders& h);

    std::mutex m_mutex;  // guards m_mapFiles and everything in it
    std::map<std::string, SFile> m_mapFiles;
    int m_nKeepOpen = 0;  // CKeepTablesOpen guards alive
};

}  // namespace qordb
