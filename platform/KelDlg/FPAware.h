// IFPAware: the fingerprint notification. A window that wants the borrower
// code of a fingerprint identification registers itself (Add, in its
// constructor) and is told each code through OnFingerprint, on whatever
// thread the fingerprint service delivers on, until it unregisters (Remove).
//
// Design
// - The registry is process-wide and guarded by its own mutex. A delivery
//   marks each window it is about to call as busy (under that mutex), calls
//   OnFingerprint outside the mutex and clears the mark afterwards.
// - Remove takes the window out of the registry, so no new call starts, and
//   then waits until no call to that window is still running on another
//   thread. After Remove returns the window is never called again and may
//   free what OnFingerprint uses (its pending code, its lock).
// - Every fingerprint-aware window therefore calls Remove first in its
//   destructor, before any member it uses in OnFingerprint is destroyed.
//   ~IFPAware also removes, as a last resort against a dangling registration;
//   by then the derived part is gone, so relying on it is a fault.
// - OnFingerprint must not wait for the UI thread (no SendMessage, no modal
//   UI): windows are destroyed on the UI thread, and Remove there waits for
//   running calls. Store the code under the window's lock and post
//   WM_FINGERPRINT_CODE to the window instead.
#pragma once

#include "win/WinTypes.h"

// Posted by a fingerprint-aware window to itself when a code is pending; its
// handler runs on the UI thread. wParam and lParam 0.
constexpr UINT WM_FINGERPRINT_CODE = 0x1062;

class IFPAware
{
public:
    // A borrower code identified by fingerprint. Any thread; may run at the
    // same time as the window's UI-thread work, so guard what it touches.
    virtual void OnFingerprint(const char* pszCode) = 0;

    // Registers a window; registering twice has no further effect. Any thread.
    static void Add(IFPAware* pWindow);
    // Unregisters a window; returns once no OnFingerprint call to it is
    // still running on another thread. A call from inside its own
    // OnFingerprint does not wait for itself. Unknown windows are ignored.
    static void Remove(IFPAware* pWindow);
    // The fingerprint service (and tests): tells every registered window the
    // code, on the calling thread. Returns how many windows were told.
    static int DeliverFingerprint(const char* pszCode);
    // How many windows are registered now (for tests and diagnostics).
    static int GetRegisteredCount();

protected:
    IFPAware() = default;
    virtual ~IFPAware();
    IFPAware(const IFPAware&) = delete;
    IFPAware& operator=(const IFPAware&) = delete;
};
