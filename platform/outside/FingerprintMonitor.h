// IFingerprintMonitor: the fingerprint monitor of outside components "1020"
// and "1025" (the second where the library's FP2 setting is on). It enrols
// and deletes a borrower's fingers, forgets every finger of a borrower, and
// identifies borrowers, whose codes it hands to the fingerprint service
// (IFPAware::DeliverFingerprint).
//
// The stand-in (CFingerprintMonitor) drives no reader. Fingers live in the
// library's finger tables: CLFP (barcode, kind "F", finger, with the
// reader's HINT) for "1020", CLVFFP (barcode, finger) for "1025". The
// simulated reader is off unless the environment variable
// KEL_SIMULATED_FINGERPRINT_READER is set to 1 (or a test turns it on):
// then IsReaderAvailable answers true, an enrolment completes on the
// monitor's own thread (the finger recorded with a hint) and signals the
// completion event whatever its outcome, and SimulateIdentification hands
// a borrower code to the fingerprint-aware windows as a reader would.
//
// The operations keep the slots the callers count on: 3 EnrolFinger,
// 9 SetCancelFlag, 22 GetCompletionEvent, 24 IsReaderAvailable; the
// Reserved operations hold the monitor's slots that nothing here calls.
#pragma once

#include "win/Sync.h"

class IFingerprintMonitor
{
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    // Slot 3. Starts the enrolment of finger nFinger (0 to 9) of the
    // borrower; cKind 'F'. True when started; the completion event is
    // signalled when it ends, however it ends.
    virtual bool EnrolFinger(const char* pszBarcode, char cKind, int nFinger, const char* pszText1, bool bFlag,
                             const char* pszText2) = 0;
    // Forgets one finger of the borrower; true when it was enrolled.
    virtual bool DeleteFinger(const char* pszBarcode, char cKind, int nFinger) = 0;
    // Forgets every finger enrolled under the barcode.
    virtual void RemoveBorrowerFingers(const char* pszBarcode) = 0;
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    // Slot 9. The flag an enrolment in progress watches to stop early
    // (null: none).
    virtual void SetCancelFlag(bool* pbCancel) = 0;
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    // Slot 22. A manual-reset event, signalled when an enrolment ends; it
    // stays signalled until reset.
    virtual CEvent* GetCompletionEvent() = 0;
    virtual void Reserved23() {}
    // Slot 24. Whether a reader answers.
    virtual bool IsReaderAvailable() = 0;

protected:
    virtual ~IFingerprintMonitor() = default;
};
