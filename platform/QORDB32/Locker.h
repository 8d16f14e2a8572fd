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
