// CFingerprintMonitor: the stand-in of the outside fingerprint monitor,
// components "1020" (fingers in CLFP) and "1025" (the FP2 monitor, fingers
// in CLVFFP), answering IFingerprintMonitor (FingerprintMonitor.h). No
// reader is driven. The simulated reader is off unless the environment
// variable KEL_SIMULATED_FINGERPRINT_READER is 1 or SetSimulatedReader
// turned it on; then an enrolment completes on the monitor's own thread
// (the finger recorded with a hint, replacing the same finger), the
// completion event is signalled on every outcome, and
// SimulateIdentification hands a code to the fingerprint-aware windows as
// a reader's identification would. Forgetting a borrower's fingers clears
// both tables. The owner deletes the object; its destructor waits for an
// enrolment still running.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "outside/FingerprintMonitor.h"

#include <atomic>
#include <thread>

class CFingerprintMonitor : public CQorComponent, public IFingerprintMonitor
{
public:
    explicit CFingerprintMonitor(const char* pszNumber);
    ~CFingerprintMonitor() override;

    // Registers "1020" and "1025" with the component registry (done when
    // the platform is loaded).
    static void Register();

    // The simulated reader (tests, demonstrations); any thread.
    static void SetSimulatedReader(bool bOn);
    static bool IsSimulatedReaderOn();
    // With the simulated reader on: tells the fingerprint-aware windows the
    // borrower code, on the calling thread; answers how many were told.
    static int SimulateIdentification(const char* pszBarcode);

    void* ConvertTo(const char* pszName) override;

    bool EnrolFinger(const char* pszBarcode, char cKind, int nFinger, const char* pszText1, bool bFlag,
                     const char* pszText2) override;
    bool DeleteFinger(const char* pszBarcode, char cKind, int nFinger) override;
    void RemoveBorrowerFingers(const char* pszBarcode) override;
    void SetCancelFlag(bool* pbCancel) override;
    CEvent* GetCompletionEvent() override;
    bool IsReaderAvailable() override;

    // Whether the last enrolment recorded the finger (after its event).
    bool WasLastEnrolled() const { return m_bLastEnrolled.load(); }

private:
    const bool m_bVeinTable; // "1025": CLVFFP
    CEvent m_evCompletion;   // manual reset
    std::atomic<bool*> m_pbCancel{nullptr};
    std::atomic<bool> m_bLastEnrolled{false};
    std::thread m_enrolment;
};
