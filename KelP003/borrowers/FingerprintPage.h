// CFingerprintPage: the Other page's "Identification" sub-page: which of
// the borrower's ten fingers (0 the left little finger to 9 the right
// little finger) have an enrolled fingerprint, with the hint stored for
// each, and, while the frame edits, the scan (enrolment) or removal of one
// finger by a click on its icon, in Add or Delete mode.
//
// The fingerprint monitor, component "1020" or "1025" (the library's FP2
// setting), does the scanning, storing and removing; it is bound afresh for
// every call and never kept. The page only reads the finger tables: CLFP
// (barcode, "F", finger) or, with FP2, CLVFFP (barcode, finger).
//
// A scan waits on the UI thread, without dispatching messages, for the
// monitor's completion event, which the monitor signals from its own
// thread however the enrolment ends. UI thread.
#pragma once

#include "borrowers/BorrowerSubPage.h"

#include "QORDB32/Controls.h"
#include "QORDB32/QorStaticLink.h"

#include <memory>

class CFPBorr;
class CVFFPBarcode;

class CFingerprintPage : public CBorrowerSubPage
{
public:
    static constexpr int kFingers = 10;
    static constexpr int IDC_ADD_MODE = 2000;
    static constexpr int IDC_DELETE_MODE = 2001;
    static constexpr int IDC_LEFT_HAND = 1190;
    static constexpr int IDC_RIGHT_HAND = 1191;
    // The six controls of each finger.
    static int IconId(int nFinger) { return 1192 + nFinger; }
    static int HintId(int nFinger) { return 1028 + nFinger; }
    static int CaptionId(int nFinger) { return 1207 + nFinger; }
    static int ScanTextId(int nFinger) { return nFinger < 5 ? 1217 + nFinger : 1222 + nFinger; }
    static int RemoveTextId(int nFinger) { return nFinger < 5 ? 1222 + nFinger : 1227 + nFinger; }
    static int NameId(int nFinger) { return 1237 + nFinger; }

    CFingerprintPage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton);
    ~CFingerprintPage() override;

    // ---- own operations, in this order ------------------------------------
    virtual void ScanFinger(int nFinger);
    virtual void RemoveFinger(int nFinger);
    // pTo shows the caption of pFrom's text ("caption\ntip") and takes its
    // tip as the tooltip.
    virtual void CopyCaption(CWnd* pTo, CWnd* pFrom);
    void Refresh() override;
    void SetEditable(bool bEditable) override;

    void OnFingerClicked(int nFinger);
    void OnAddMode();
    void OnDeleteMode();

    bool IsFP2() const { return m_bFP2; }
    bool IsReaderAvailable() const { return m_bReaderAvailable; }
    bool IsDeleteMode() const { return m_btnDelete.GetCheck() == BST_CHECKED; }
    // The component number of the monitor this page binds.
    const char* MonitorNumber() const { return m_bFP2 ? "1025" : "1020"; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    // Whether the active finger view holds the finger of the borrower the
    // views are restricted to; the view stands on it when it does.
    bool SeekFinger(int nFinger);
    void ShowIcon(int nFinger, bool bEnrolled);
    void CaptionsFrom(int (*pfnSource)(int));
    CText Barcode() const;

    CQorStaticLink m_aIcons[kFingers];
    CEdit m_aHints[kFingers];
    CButton m_btnAdd, m_btnDelete;
    std::unique_ptr<CFPBorr> m_pFingers;
    std::unique_ptr<CVFFPBarcode> m_pVeins;
    CText m_strViewBarcode; // the barcode the views are restricted to
    bool m_bReaderAvailable = false;
    bool m_bFP2 = false;
};
