/*
 * Keeps numbered locks for the whole process: the set of numbers held here is asked first, then
 * the lock table on the data directory's file. One mutex spans both steps, so set and table change
 * together. CHeldLocker polls Lock until its deadline and gives back only what it got.
 */
#include "QORDB32/Locker.h"

#include "QORDB32/internal/LockTable.h"
#include "QORDB32/internal/Paths.h"
#include "win/Repaint.h"

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace {

std::mutex s_mutex;     // guards s_setHeld and s_strFile
std::set<long> s_setHeld;  // numbers this process holds
std::string s_strFile;     // the lock file they were taken in
const char s_owner = 0;    // the process, as the lock table's owner

}  // namespace

bool CLocker::Lock(long nNumber, int)
{
    std::lock_guard<std::mutex> guard(s_mutex);
    // Refused even to the thread that holds it: holds are not counted, so after a second success
    // the first Unlock would end both.
    if (s_setHeld.count(nNumber))
        return false;
    const std::string strFile = qordb::DataDirectory() + "kellocks.lck";
    if (!qordb::CLockTable::Instance().TryLock(strFile, nNumber, true, &s_owner))
        return false;
    s_strFile = strFile;
    s_setHeld.insert(nNumber);
    return true;
}

void CLocker::Unlock(long nNumber)
{
    std::lock_guard<std::mutex> guard(s_mutex);
    if (!s_setHeld.erase(nNumber))
        return;
    qordb::CLockTable::Instance().Unlock(s_strFile, nNumber, true, &s_owner);
}

void CLocker::Close()
{
    std::lock_guard<std::mutex> guard(s_mutex);
    for (long n : s_setHeld)
        qordb::CLockTable::Instance().Unlock(s_strFile, n, true, &s_owner);
    s_setHeld.clear();
}

CHeldLocker::CHeldLocker(long nNumber, unsigned nWaitMs) : m_nNumber(nNumber)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWaitMs);
    while (!(m_bHeld = CLocker::Lock(nNumber)))
    {
        if (std::chrono::steady_clock::now() >= until)
            return;
        KeepWindowsPainted();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CHeldLocker::Release()
{
    if (m_bHeld)
        CLocker::Unlock(m_nNumber);
    // The destructor calls Release again; without this it could free a number taken meanwhile by
    // other code of the process.
    m_bHeld = false;
}
