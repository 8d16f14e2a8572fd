// CFingerprintEnrolDlg: the fingerprint enrolment dialog (template 7300).
// The operator ticks the fingers to record and starts; then borrower after
// borrower is entered in the lookup edit (by barcode, or found by name),
// and for each the fingerprint saver (component 1022) has the monitor scan
// the ticked fingers one by one while the dialog ticks only the finger
// being scanned.
//
// States: 1 choosing fingers, 3 waiting for a borrower, 2 saving.
//   1 -> 3  Start
//   3 -> 1  Cancel (the earlier selection comes back)
//   3 -> 2  ScanBorrower (the saver started with Invoke on this window)
//   2 -> 3  WM_COMPONENT_DONE from the saver, or a saver that did not start
// Cancel or closing in state 1 closes the dialog. In state 2 they are
// refused with a beep: the saver is still running for this window.
//
// UI thread. The saver runs on a framework thread and reaches the dialog
// only through posted messages (WM_FINGER_SCANNING, WM_COMPONENT_DONE); it
// works on its own copy of the selected fingers. The dialog owns the saver
// from Invoke until its completion message, when it reports a failed run
// and deletes it.
#pragma once

#include "SaveBorrowerFingers.h"

#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"

#include <array>
#include <memory>

class CBorrBarcode;
class CBorrName;
class CFPBorr;
class CQorComponent;

class CFingerprintEnrolDlg : public CQorDlg
{
public:
    enum EState
    {
        StateChoosing = 1,
        StateSaving = 2,
        StateWaiting = 3,
    };

    CFingerprintEnrolDlg(CWnd* pParent, CPermission* pPermission);
    ~CFingerprintEnrolDlg() override;

    // Ticks or clears the box of finger nFinger (0 to 9).
    virtual void SetFingerCheck(int nFinger, bool bCheck);
    virtual bool IsFingerChecked(int nFinger);
    // bEnable: the finger boxes on, the lookup edit and the find button off;
    // otherwise the other way round.
    virtual void EnableFingers(bool bEnable);
    virtual bool AnyFingerChecked();
    // Starts the saver for the borrower in the lookup edit, when there is
    // one and the dialog waits for a borrower. A saver that cannot start is
    // reported and leaves the dialog waiting.
    virtual void ScanBorrower();

    int GetState() const { return m_nState; }
    // The fingers remembered at Start.
    const std::array<bool, kFingerCount>& GetSelectedFingers() const { return m_abSelected; }
    // The saver running for this window, or null.
    CQorComponent* GetRunningSaver() const { return m_pSaver; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    // Button 1: Start.
    void OnOK() override;
    // Button 2, Escape or closing.
    void OnCancel() override;

private:
    void Start();
    void OnFingerClicked(UINT nID);
    void Find();
    LRESULT OnScanBorrower(WPARAM wParam, LPARAM lParam);
    LRESULT OnFingerScanning(WPARAM wParam, LPARAM lParam);
    LRESULT OnSaverFinished(WPARAM wParam, LPARAM lParam);
    // The lookup edit, the find button and the stop button, together.
    void EnableBorrowerEntry(bool bEnable);
    // Back to waiting for a borrower after a run or a failed start.
    void ReadyForBorrower();
    void ShowSelectedFingers();
    void SetStatus(unsigned nText);

    CStatic m_cStatus;
    CQorButton m_btnFind;
    CLookUpEdit m_edBorrower;
    CButton m_btnStart;
    CButton m_btnStop;
    std::array<CButton, kFingerCount> m_aFingerBoxes;
    std::unique_ptr<CFPBorr> m_pFingerprints;
    std::unique_ptr<CBorrBarcode> m_pByBarcode;
    std::unique_ptr<CBorrName> m_pByName;
    // The fingers ticked at Start; the boxes show them again between scans.
    std::array<bool, kFingerCount> m_abSelected{};
    int m_nState = StateChoosing;
    // Owned from a successful Invoke until its WM_COMPONENT_DONE.
    CQorComponent* m_pSaver = nullptr;
};
