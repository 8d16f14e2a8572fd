// C1022Component: the fingerprint saver. It enrols the selected fingers of
// one borrower through the fingerprint monitor ("1020", or "1025" under
// FP2): finger by finger it tells its caller's window which finger is being
// scanned (WM_FINGER_SCANNING), asks the monitor to enrol it and waits,
// without a time limit, until the monitor signals that the finger is done.
// A worker without a menu entry; the enrolment dialog (component 073) runs
// one per borrower with Invoke(window) and deletes it at WM_COMPONENT_DONE.
//
// Threads: the caller sets the borrower and fingers before Invoke; Run
// executes on a framework thread and reaches the caller only by posted
// messages. The monitor it asks for is its own and is deleted when Run
// ends. The abort flag is guarded by m_lock; the monitor's cancel flag is a
// local of Run that the monitor may set from its own thread.
#pragma once

#include "SaveBorrowerFingers.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"
#include "win/Sync.h"

#include <array>

class C1022Component : public CQorComponent, public virtual ISaveBorrowerFingers
{
public:
    C1022Component();
    ~C1022Component() override;

    void* ConvertTo(const char* pszName) override;
    // Remembers the window the run reports to, then starts as the
    // framework does.
    bool Invoke(HWND hWnd) override;
    using CQorComponent::Invoke;

    // Enrols the fingers; a failure clears the success flag with its reason
    // and returns normally.
    void Run() override;
    void Post() override;

    // ISaveBorrowerFingers
    void SetBorrowerFingers(const char* pszBarcode, bool* pbFingers) override;
    void SetAbort(bool bAbort) override;
    bool GetAbort() override;

    // The finger the monitor is asked for; fixed by the monitor's interface.
    static constexpr char kEnrolKind = 70; // 'F'

private:
    bool m_bAbort = false;   // guarded by m_lock
    CCriticalSection m_lock;
    CText m_strBarcode;
    // The caller's selection, copied: the caller may close its window, and
    // free its flags, while the run still reads them.
    std::array<bool, kFingerCount> m_abFingers{};
    HWND m_hWndCaller = nullptr; // the window given to Invoke
};
