// ISaveBorrowerFingers: what the fingerprint saver (component 1022) offers
// its caller, and the message it posts while it runs. The caller sets the
// borrower and the fingers, then runs the component with Invoke(window):
// the window hears which finger is being scanned (WM_FINGER_SCANNING) and,
// at the end, WM_COMPONENT_DONE.
#pragma once

#include "win/WinTypes.h"

// Posted to the window given to Invoke before each selected finger is
// handed to the monitor: wParam 0, lParam the finger number (0 to 9).
constexpr UINT WM_FINGER_SCANNING = 2022;

// Fingers, counted from 0: left pinky, left ring, left middle, left index,
// left thumb, right thumb, right index, right middle, right ring, right
// pinky.
constexpr int kFingerCount = 10;

class ISaveBorrowerFingers
{
public:
    // Slot 0. The borrower's barcode and the ten finger flags, indexed by
    // finger; both are copied, so the caller's array may go away at once.
    virtual void SetBorrowerFingers(const char* pszBarcode, bool* pbFingers) = 0;
    // Slot 1. The abort flag kept for callers; the run does not read it.
    virtual void SetAbort(bool bAbort) = 0;
    // Slot 2.
    virtual bool GetAbort() = 0;

protected:
    virtual ~ISaveBorrowerFingers() = default;
};
