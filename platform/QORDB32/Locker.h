// CLocker: numbered application locks that hold across the desks sharing a
// data directory (197 booking slots, 257 claims for late orders). A lock
// belongs to the process: any thread may release it, and no thread - of
// this process or another desk - can take it while it is held. Bytes of
// "kellocks.lck" in the data directory; see internal/LockTable.h.
#pragma once

class CLocker
{
public:
    // True when this process now holds lock nNumber; false while it is held
    // anywhere (here included). nWait is accepted; nothing waits.
    [[nodiscard]] static bool Lock(long nNumber, int nWait = 0);
    static void Unlock(long nNumber);
    // Releases every numbered lock of this process.
    static void Close();
};

// CHeldLocker: numbered lock nNumber for a scope, released however the
// scope ends. Lock never waits, while another desk holds such a lock only
// for the moment it works under it (a walk over the booking slots): the
// holder retries for a bounded time, and on the UI thread keeps windows
// painted meanwhile (nothing else runs), as the engine's wait for another
// desk's write does. IsHeld says whether it got the lock; the caller decides
// what a refusal means and does nothing that needs the lock without it.
class CHeldLocker
{
public:
    // How long a taker waits for another desk's hold, in milliseconds: the
    // engine's bound for another desk's write.
    static constexpr unsigned kDefaultWaitMs = 2000;

    explicit CHeldLocker(long nNumber, unsigned nWaitMs = kDefaultWaitMs);
    ~CHeldLocker() { Release(); }
    CHeldLocker(const CHeldLocker&) = delete;
    CHeldLocker& operator=(const CHeldLocker&) = delete;

    [[nodiscard]] bool IsHeld() const { return m_bHeld; }
    // Gives the lock up before the scope ends.
    void Release();

private:
    long m_nNumber;
    bool m_bHeld = false;
};
