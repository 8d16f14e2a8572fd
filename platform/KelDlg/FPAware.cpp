// The fingerprint registry: who is registered, and which calls are running
// (design notes in FPAware.h).
#include "KelDlg/FPAware.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// One OnFingerprint call in progress.
struct SRunningCall
{
    IFPAware* pWindow;
    std::thread::id idThread;
};

struct SRegistry
{
    std::mutex mutex;                   // guards both vectors
    std::condition_variable cvCallDone; // signalled whenever a running call ends
    std::vector<IFPAware*> vecWindows;  // registered, in order of Add
    std::vector<SRunningCall> vecRunning;
};

SRegistry& Registry()
{
    // Never destroyed: windows of static lifetime may unregister at exit.
    static SRegistry* pRegistry = new SRegistry;
    return *pRegistry;
}

// True while another thread than the caller runs OnFingerprint of pWindow.
bool RunningElsewhere(const SRegistry& reg, IFPAware* pWindow)
{
    const std::thread::id idSelf = std::this_thread::get_id();
    return std::any_of(reg.vecRunning.begin(), reg.vecRunning.end(), [&](const SRunningCall& call) {
        return call.pWindow == pWindow && call.idThread != idSelf;
    });
}

} // namespace

IFPAware::~IFPAware()
{
    Remove(this);
}

void IFPAware::Add(IFPAware* pWindow)
{
    if (!pWindow)
        return;
    SRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    if (std::find(reg.vecWindows.begin(), reg.vecWindows.end(), pWindow) == reg.vecWindows.end())
        reg.vecWindows.push_back(pWindow);
}

void IFPAware::Remove(IFPAware* pWindow)
{
    if (!pWindow)
        return;
    SRegistry& reg = Registry();
    std::unique_lock<std::mutex> lock(reg.mutex);
    reg.vecWindows.erase(std::remove(reg.vecWindows.begin(), reg.vecWindows.end(), pWindow), reg.vecWindows.end());
    // A delivery that marked this window before the erase is still allowed to
    // finish its call; the caller frees the window only after it has.
    reg.cvCallDone.wait(lock, [&] { return !RunningElsewhere(reg, pWindow); });
}

int IFPAware::DeliverFingerprint(const char* pszCode)
{
    const std::string strCode = pszCode ? pszCode : "";
    SRegistry& reg = Registry();
    const std::thread::id idSelf = std::this_thread::get_id();

    std::vector<IFPAware*> vecTargets;
    {
        std::lock_guard<std::mutex> lock(reg.mutex);
        vecTargets = reg.vecWindows;
    }

    int nTold = 0;
    for (IFPAware* pWindow : vecTargets)
    {
        {
            // Checked again under the mutex: the window may have been removed
            // (and freed) since the snapshot, and then it must not be called.
            std::lock_guard<std::mutex> lock(reg.mutex);
            if (std::find(reg.vecWindows.begin(), reg.vecWindows.end(), pWindow) == reg.vecWindows.end())
                continue;
            reg.vecRunning.push_back({pWindow, idSelf});
        }
        // The running mark must go whatever OnFingerprint does, or Remove of
        // this window would wait for ever.
        struct SUnmark
        {
            SRegistry& reg;
            IFPAware* pWindow;
            std::thread::id idSelf;
            ~SUnmark()
            {
                {
                    std::lock_guard<std::mutex> lock(reg.mutex);
                    auto it = std::find_if(reg.vecRunning.begin(), reg.vecRunning.end(), [&](const SRunningCall& call) {
                        return call.pWindow == pWindow && call.idThread == idSelf;
                    });
                    if (it != reg.vecRunning.end())
                        reg.vecRunning.erase(it);
                }
                reg.cvCallDone.notify_all();
            }
        } unmark{reg, pWindow, idSelf};
        pWindow->OnFingerprint(strCode.c_str());
        ++nTold;
    }
    return nTold;
}

int IFPAware::GetRegisteredCount()
{
    SRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    return static_cast<int>(reg.vecWindows.size());
}
