/*
 * Arbitrates shared and exclusive locks on single bytes of lock files, between owners in this
 * process and with other processes. All owners share one descriptor per lock file, and OFD locks
 * belong to the open file, so the kernel sees no conflict between them: the table compares owners
 * first, then SetOfd adjusts the one kernel lock. The public lock, release and query calls take
 * the mutex; File, SetOfd and Lower rely on their caller holding it.
 */
#include "QORDB32/internal/LockTable.h"

#include "QORDB32/KeepTablesOpen.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace qordb {

namespace {

void ForgetInChild() { CLockTable::Instance().ForgetAfterFork(); }

}  // namespace

CLockTable& CLockTable::Instance()
{
    static CLockTable* s_pTable = new CLockTable;  // never destroyed: views may unlock during exit
    return *s_pTable;
}

CLockTable::CLockTable() { pthread_atfork(nullptr, nullptr, &ForgetInChild); }

void CLockTable::ForgetAfterFork()
{
    // The child's copy of the mutex may have been held by another thread of
    // the parent; start over with a fresh one.
    new (&m_mutex) std::mutex;
    // Closed, not unlocked: parent and child share the open file after a fork, so an explicit
    // unlock here would drop the parent's locks too.
    for (auto& [strPath, file] : m_mapFiles)
        if (file.fd >= 0)
            ::close(file.fd);
    m_mapFiles.clear();
    // A scope copied from the parent may still end in the child; EndKeepOpenHolds then meets zero
    // and returns.
    m_nKeepOpen = 0;
}

CLockTable::SFile& CLockTable::File(const std::string& strLockFile)
{
    // The entry stays even when the open fails, so that OpenError can report its errno; the next
    // call tries the open again.
    SFile& file = m_mapFiles[strLockFile];
    if (file.fd < 0)
    {
        file.fd = ::open(strLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        file.nOpenErrno = file.fd < 0 ? errno : 0;
    }
    return file;
}

// Brings the kernel lock to what the holders need: 2 exclusive, 1 shared, 0 none. The first shared
// owner moves it from 0 to 1; a second finds 1 already and costs no system call. The request does
// not wait, and a failure leaves nOfdState as it was, so TryLock must take back the hold it had
// recorded.
bool CLockTable::SetOfd(SFile& file, std::int64_t nByte, SHolders& h)
{
    const int nWant = h.pExclusive ? 2 : h.mapShared.empty() ? 0 : 1;
    if (nWant == h.nOfdState)
        return true;
    if (file.fd < 0)
        return false;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = static_cast<short>(nWant == 2 ? F_WRLCK : nWant == 1 ? F_RDLCK : F_UNLCK);
    fl.l_whence = SEEK_SET;
    fl.l_start = nByte;
    fl.l_len = 1;
    fl.l_pid = 0;  // required for OFD locks
    if (::fcntl(file.fd, F_OFD_SETLK, &fl) != 0)
        return false;
    h.nOfdState = nWant;
    return true;
}

void CLockTable::Lower(SFile& file, std::int64_t nByte, SHolders& h)
{
    // The last shared holder leaves, but the kernel's shared lock stays, and with it the entry at
    // state 1: the next shared TryLock needs no system call.
    if (m_nKeepOpen > 0 && nByte == kOpenByte && !h.pExclusive && h.mapShared.empty() && h.nOfdState == 1)
        return;
    // Lowering a lock cannot fail for want of access; a failure would leave
    // the kernel lock stronger than needed, which is safe.
    (void)SetOfd(file, nByte, h);
}

void CLockTable::KeepOpenHolds()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_nKeepOpen;
}

void CLockTable::EndKeepOpenHolds()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_nKeepOpen == 0 || --m_nKeepOpen > 0)
        return;
    for (auto& [strPath, file] : m_mapFiles)
    {
        auto it = file.mapBytes.find(kOpenByte);
        if (it == file.mapBytes.end())
            continue;
        // With holders left the state already matches and nothing changes; with none, this drops
        // the lock that Lower kept.
        SHolders& h = it->second;
        (void)SetOfd(file, kOpenByte, h);
        if (!h.pExclusive && h.mapShared.empty() && h.nOfdState == 0)
            file.mapBytes.erase(it);
    }
}

bool CLockTable::TryLock(const std::string& strLockFile, std::int64_t nByte, bool bExclusive, const void* pOwner)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    SFile& file = File(strLockFile);
    if (file.fd < 0)
        return false;
    SHolders& h = file.mapBytes[nByte];
    if (h.pExclusive && h.pExclusive != pOwner)
        return false;
    if (bExclusive)
    {
        // The owner's own shared holds do not stand in its way: the kernel lock goes from 1 to 2,
        // and back to 1 when the exclusive hold ends.
        for (const auto& [pHolder, n] : h.mapShared)
            if (pHolder != pOwner)
                return false;
        // Exclusive holds are not counted: taken twice, they end with one Unlock, while shared
        // holds need one each.
        if (h.pExclusive == pOwner)
            return true;
        h.pExclusive = pOwner;
        if (!SetOfd(file, nByte, h))
        {
            h.pExclusive = nullptr;
            return false;
        }
        return true;
    }
    ++h.mapShared[pOwner];
    if (!SetOfd(file, nByte, h))
    {
        if (--h.mapShared[pOwner] == 0)
            h.mapShared.erase(pOwner);
        return false;
    }
    return true;
}

void CLockTable::Unlock(const std::string& strLockFile, std::int64_t nByte, bool bExclusive, const void* pOwner)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto itFile = m_mapFiles.find(strLockFile);
    if (itFile == m_mapFiles.end())
        return;
    auto it = itFile->second.mapBytes.find(nByte);
    if (it == itFile->second.mapBytes.end())
        return;
    SHolders& h = it->second;
    if (bExclusive)
    {
        if (h.pExclusive == pOwner)
            h.pExclusive = nullptr;
    }
    else
    {
        auto itShared = h.mapShared.find(pOwner);
        if (itShared != h.mapShared.end() && --itShared->second == 0)
            h.mapShared.erase(itShared);
    }
    Lower(itFile->second, nByte, h);
    if (!h.pExclusive && h.mapShared.empty() && h.nOfdState == 0)
        itFile->second.mapBytes.erase(it);
}

void CLockTable::UnlockAll(const void* pOwner, const std::string& strLockFile)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A view closing names its file: that one alone, found, not walked to.
    auto itFirst = strLockFile.empty() ? m_mapFiles.begin() : m_mapFiles.find(strLockFile);
    // An empty name spans every file; a name the table does not know gives an empty range.
    auto itEnd = strLockFile.empty() || itFirst == m_mapFiles.end() ? m_mapFiles.end() : std::next(itFirst);
    for (auto itFile = itFirst; itFile != itEnd; ++itFile)
    {
        SFile& file = itFile->second;
        for (auto it = file.mapBytes.begin(); it != file.mapBytes.end();)
        {
            SHolders& h = it->second;
            if (h.pExclusive == pOwner)
                h.pExclusive = nullptr;
            h.mapShared.erase(pOwner);
            Lower(file, it->first, h);
            if (!h.pExclusive && h.mapShared.empty() && h.nOfdState == 0)
                it = file.mapBytes.erase(it);
            else
                ++it;
        }
    }
}

// Answers for either kind of hold from the owners recorded in the table, without asking the
// kernel.
bool CLockTable::Holds(const std::string& strLockFile, std::int64_t nByte, const void* pOwner)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto itFile = m_mapFiles.find(strLockFile);
    if (itFile == m_mapFiles.end())
        return false;
    auto it = itFile->second.mapBytes.find(nByte);
    return it != itFile->second.mapBytes.end() &&
           (it->second.pExclusive == pOwner || it->second.mapShared.count(pOwner) != 0);
}

int CLockTable::OpenError(const std::string& strLockFile)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_mapFiles.find(strLockFile);
    return it == m_mapFiles.end() || it->second.fd >= 0 ? 0 : it->second.nOpenErrno;
}

}  // namespace qordb

// Scopes may overlap: they are counted, and the kept locks go when the last one ends.
CKeepTablesOpen::CKeepTablesOpen() { qordb::CLockTable::Instance().KeepOpenHolds(); }

CKeepTablesOpen::~CKeepTablesOpen() { qordb::CLockTable::Instance().EndKeepOpenHolds(); }
