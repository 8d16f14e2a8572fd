// The fingerprint enrolment dialog, its template and its borrower find
// list; see FingerprintEnrolDlg.h.
#include "FingerprintEnrolDlg.h"

#include "Kel073Ids.h"

#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/QorComponent.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFP.h"
#include "win/User.h"

namespace
{
// Records the same chosen fingers for one borrower after another. Start copies the ticked boxes
// into m_abSelected and swaps the boxes for the borrower edit; Find then leads to ScanBorrower,
// which hands the barcode and that copy to component 1022 and invokes it on this window. The
// saver's posted messages return to OnFingerScanning, which moves the tick, and to
// OnSaverFinished, which deletes the saver and goes back to waiting. m_nState decides which of
// these steps is allowed, so a handler that changes it must also bring the enabled controls into
// line.
constexpr const char* kLeftHand = "Left hand";
constexpr const char* kRightHand = "Right hand";

// Placed: the two hands side by side, as the operator looks at them, with
// the borrower below them.
const DLGITEM s_aItems7300[] = {
    {.nKind = DLG_GROUPBOX, .pszText = kLeftHand, .x = 4, .y = 4, .cx = 150, .cy = 82},
    {.nID = IDC_073_FINGER + 0, .nKind = DLG_CHECK, .pszText = "Pinky", .pszTip = "Scan the left pinky fingerprint",
     .x = 14, .y = 16, .cx = 120, .cy = 11, .pszGroup = kLeftHand},
    {.nID = IDC_073_FINGER + 1, .nKind = DLG_CHECK, .pszText = "Ring", .pszTip = "Scan the left ring fingerprint",
     .x = 14, .y = 29, .cx = 120, .cy = 11, .pszGroup = kLeftHand},
    {.nID = IDC_073_FINGER + 2, .nKind = DLG_CHECK, .pszText = "Middle", .pszTip = "Scan the left middle fingerprint",
     .x = 14, .y = 42, .cx = 120, .cy = 11, .pszGroup = kLeftHand},
    {.nID = IDC_073_FINGER + 3, .nKind = DLG_CHECK, .pszText = "Index", .pszTip = "Scan the left index fingerprint",
     .x = 14, .y = 55, .cx = 120, .cy = 11, .pszGroup = kLeftHand},
    {.nID = IDC_073_FINGER + 4, .nKind = DLG_CHECK, .pszText = "Thumb", .pszTip = "Scan the left thumbprint",
     .x = 14, .y = 68, .cx = 120, .cy = 11, .pszGroup = kLeftHand},
    {.nKind = DLG_GROUPBOX, .pszText = kRightHand, .x = 158, .y = 4, .cx = 150, .cy = 82},
    {.nID = IDC_073_FINGER + 5, .nKind = DLG_CHECK, .pszText = "Thumb", .pszTip = "Scan the right thumbprint",
     .x = 168, .y = 16, .cx = 120, .cy = 11, .pszGroup = kRightHand},
    {.nID = IDC_073_FINGER + 6, .nKind = DLG_CHECK, .pszText = "Index", .pszTip = "Scan the right index fingerprint",
     .x = 168, .y = 29, .cx = 120, .cy = 11, .pszGroup = kRightHand},
    {.nID = IDC_073_FINGER + 7, .nKind = DLG_CHECK, .pszText = "Middle", .pszTip = "Scan the right middle fingerprint",
     .x = 168, .y = 42, .cx = 120, .cy = 11, .pszGroup = kRightHand},
    {.nID = IDC_073_FINGER + 8, .nKind = DLG_CHECK, .pszText = "Ring", .pszTip = "Scan the right ring fingerprint",
     .x = 168, .y = 55, .cx = 120, .cy = 11, .pszGroup = kRightHand},
    {.nID = IDC_073_FINGER + 9, .nKind = DLG_CHECK, .pszText = "Pinky", .pszTip = "Scan the right pinky fingerprint",
     .x = 168, .y = 68, .cx = 120, .cy = 11, .pszGroup = kRightHand},
    {.nID = IDC_073_BORROWER, .nKind = DLG_EDIT, .pszText = "Borrower", .pszTip = "Borrower", .dwStyle = ES_AUTOHSCROLL,
     .x = 44, .y = 93, .cx = 242, .cy = 13, .nLabelCx = 38},
    {.nID = IDC_073_FIND, .nKind = DLG_BUTTON, .pszText = "", .pszTip = "Find", .x = 290, .y = 92, .cx = 18, .cy = 15},
    {.nID = IDC_073_STATUS, .nKind = DLG_STATIC, .pszText = "", .x = 4, .y = 112, .cx = 304, .cy = 10},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Start scanning borrowers, using the selected fingers",
     .pszTip = "Start recording fingerprints", .dwStyle = BS_DEFPUSHBUTTON, .x = 4, .y = 128, .cx = 222, .cy = 16},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Stop recording fingerprints", .x = 230,
     .y = 128, .cx = 38, .cy = 16},
    {.nID = IDC_073_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help", .x = 272, .y = 128, .cx = 36,
     .cy = 16},
};

// The size encloses the placed items: the right group box ends at x 158 + 150 = 308 and the button
// row at y 128 + 16 = 144.
const CDlgTemplateReg s_reg7300(IDD_FINGERPRINT_ENROL, "Fingerprints: File: Circulation: Kel", s_aItems7300, 312,
                                150);

// The borrower find list; about five lines high.
const DLGITEM s_aItems7301[] = {
    {.nID = IDC_073_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the borrower from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL, .cy = 50},
    {.nID = IDC_073_FIND_BAR, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_073_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg7301(IDD_FINGERPRINT_FIND, "Find Borrower: Fingerprints: Circulation: Kel", s_aItems7301);

// The saver could not be started or its run failed: reason and title.
CQorException SaverFailure(const CText& strReason, unsigned nTitle)
{
    return CQorException(4, strReason.c_str(), CText(nTitle, true).c_str());
}
} // namespace

// The three views are only created here. InitDialog opens them, so a failure to open shows there
// and not in the constructor.
CFingerprintEnrolDlg::CFingerprintEnrolDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_FINGERPRINT_ENROL, pParent, 1, pPermission), m_pFingerprints(std::make_unique<CFPBorr>()),
      m_pByBarcode(std::make_unique<CBorrBarcode>()), m_pByName(std::make_unique<CBorrName>())
{
    // The range includes both ends: 7300 to 7309 for ten fingers. The next id, 7310, is already
    // the borrower edit.
    MapCommandRange(IDC_073_FINGER, IDC_073_FINGER + kFingerCount - 1, BN_CLICKED,
                    &CFingerprintEnrolDlg::OnFingerClicked);
    MapCommand(IDC_073_FIND, BN_CLICKED, &CFingerprintEnrolDlg::Find);
    // An edit control sends EN_UPDATE to its parent, so the dialog passes it back for the lookup
    // edit to act on its own change.
    AddCommand(IDC_073_BORROWER, IDC_073_BORROWER, EN_UPDATE, [this](UINT) { m_edBorrower.OnUpdate(this); });
    MapMessage(WM_SCAN_BORROWER, &CFingerprintEnrolDlg::OnScanBorrower);
    MapMessage(WM_FINGER_SCANNING, &CFingerprintEnrolDlg::OnFingerScanning);
    MapMessage(WM_COMPONENT_DONE, &CFingerprintEnrolDlg::OnSaverFinished);
}

// Closing is refused while a saver runs, so none is left here on an
// operator's close. One still running when the dialog goes some other way
// finds the window gone: its completion message is dropped and the object
// cannot be deleted safely before its run ends.
CFingerprintEnrolDlg::~CFingerprintEnrolDlg() = default;

void CFingerprintEnrolDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_073_STATUS, m_cStatus);
    DDX_Control(pDX, IDC_073_FIND, m_btnFind);
    DDX_Control(pDX, IDC_073_BORROWER, m_edBorrower);
    DDX_Control(pDX, IDOK, m_btnStart);
    DDX_Control(pDX, IDCANCEL, m_btnStop);
    // Box n is bound to id 7300 + n, which keeps the array index, the control id and the finger
    // number in step.
    for (int n = 0; n < kFingerCount; ++n)
        DDX_Control(pDX, IDC_073_FINGER + n, m_aFingerBoxes[static_cast<size_t>(n)]);
}

int CFingerprintEnrolDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_btnFind.SetIconName("IDI_SEARCH");
    for (int n = 0; n < kFingerCount; ++n)
        SetFingerCheck(n, false);
    // The tests stop at the first view that cannot be opened, and the 0 returned tells the caller
    // that the dialog is not ready.
    if (!m_pFingerprints->Use(1, 1) || !m_pByBarcode->Use(0, 1) || !m_pByName->Use(0, 1))
        return 0;
    m_edBorrower.SetDescField("BORROWER_NAME_ROLLCLASS");
    m_edBorrower.SetCodeField("BARCODE");
    // The edit receives plain pointers while the dialog's unique_ptr members keep ownership, so
    // neither view may be replaced while the edit can still look something up.
    m_edBorrower.SetCodeView(m_pByBarcode.get());
    m_edBorrower.SetCodeView2(m_pByName.get());
    m_edBorrower.SetButton(IDC_073_FIND);
    m_edBorrower.SetFindTemplate(IDD_FINGERPRINT_FIND);
    m_edBorrower.SetFindHeadings(CText(IDS_073_FIND_HEADINGS, true).c_str());
    m_edBorrower.SetOption1(1);
    m_edBorrower.SetOption2(0);
    SetStatus(IDS_073_SELECT_FINGERS);
    EnableFingers(true);
    // No finger is ticked yet, so Start stays off until OnFingerClicked finds one. m_nState is
    // already StateChoosing from its initializer.
    m_btnStart.EnableWindow(FALSE);
    return 1;
}

void CFingerprintEnrolDlg::SetFingerCheck(int nFinger, bool bCheck)
{
    // The range test keeps a wrong number away from other controls: finger 10 would address id
    // 7310, the borrower edit.
    if (nFinger >= 0 && nFinger < kFingerCount)
        CheckDlgButton(IDC_073_FINGER + nFinger, bCheck ? BST_CHECKED : BST_UNCHECKED);
}

bool CFingerprintEnrolDlg::IsFingerChecked(int nFinger)
{
    return nFinger >= 0 && nFinger < kFingerCount && IsDlgButtonChecked(IDC_073_FINGER + nFinger) == BST_CHECKED;
}

void CFingerprintEnrolDlg::EnableFingers(bool bEnable)
{
    for (CButton& box : m_aFingerBoxes)
        box.EnableWindow(bEnable ? TRUE : FALSE);
    // The borrower controls take the opposite state, so the selection cannot change while
    // borrowers are entered. The start and stop buttons are left to the caller.
    m_edBorrower.EnableWindow(bEnable ? FALSE : TRUE);
    m_btnFind.EnableWindow(bEnable ? FALSE : TRUE);
}

bool CFingerprintEnrolDlg::AnyFingerChecked()
{
    for (int n = 0; n < kFingerCount; ++n)
        if (IsFingerChecked(n))
            return true;
    return false;
}

void CFingerprintEnrolDlg::OnFingerClicked(UINT)
{
    // Counts afresh on each click, because clearing the last ticked box has to turn Start off
    // again.
    m_btnStart.EnableWindow(AnyFingerChecked() ? TRUE : FALSE);
}

void CFingerprintEnrolDlg::OnOK()
{
    // The base OnOK is not called, since OK begins borrower entry and must not end the dialog.
    Start();
}

void CFingerprintEnrolDlg::Start()
{
    // A repeated OK, or one without a ticked finger, changes nothing. OnCancel relies on this:
    // StateWaiting is reached with at least one finger selected.
    if (m_nState != StateChoosing || !AnyFingerChecked())
        return;
    m_nState = StateWaiting;
    SetStatus(IDS_073_ENTER_BORROWER);
    // The copy is needed because OnFingerScanning overwrites the boxes during a run;
    // ShowSelectedFingers restores them from it.
    for (int n = 0; n < kFingerCount; ++n)
        m_abSelected[static_cast<size_t>(n)] = IsFingerChecked(n);
    EnableFingers(false);
    m_btnStart.EnableWindow(FALSE);
    // Comes after EnableFingers(false), which enables the edit; a disabled control cannot take the
    // focus.
    GotoDlgCtrl(&m_edBorrower);
    // Enter now presses Find instead of the disabled Start button. OnCancel gives the default back
    // to IDOK.
    SendMessage(DM_SETDEFID, static_cast<WPARAM>(IDC_073_FIND));
}

void CFingerprintEnrolDlg::OnCancel()
{
    switch (m_nState)
    {
    case StateWaiting:
        m_nState = StateChoosing;
        ShowSelectedFingers();
        EnableFingers(true);
        // Needs no check of the boxes, as Start let the dialog into this state only with a finger
        // ticked.
        m_btnStart.EnableWindow(TRUE);
        SetStatus(IDS_073_SELECT_FINGERS);
        SendMessage(DM_SETDEFID, static_cast<WPARAM>(IDOK));
        break;
    // The stop button is disabled in this state, but Escape or closing the window can still arrive
    // here.
    case StateSaving:
        // The saver still posts to this window; the dialog closes once its
        // completion has brought it back to waiting.
        ::MessageBeep(MB_OK);
        break;
    default:
        CQorDlg::OnCancel();
        break;
    }
}

// A typed code that is found is scanned within this call. Empty text or an unknown code goes on to
// the edit's own find button handling, and a borrower found that way is scanned from a posted
// message, after this handler has returned.
void CFingerprintEnrolDlg::Find()
{
    const CText strText = CText(m_edBorrower.GetWindowTextString()).AllTrim();
    if (!strText.IsEmpty())
    {
        m_edBorrower.SetCode(strText.c_str());
        if (m_edBorrower.IsFound())
        {
            ScanBorrower();
            return;
        }
    }
    m_edBorrower.SetWindowText(strText);
    m_edBorrower.OnButton(this);
    // A borrower chosen from the list is scanned as one typed would be.
    if (m_edBorrower.IsFound())
        PostMessage(WM_SCAN_BORROWER);
}

LRESULT CFingerprintEnrolDlg::OnScanBorrower(WPARAM, LPARAM)
{
    ScanBorrower();
    return 0;
}

void CFingerprintEnrolDlg::ScanBorrower()
{
    // The state test also absorbs a second request: a WM_SCAN_BORROWER handled while a saver runs
    // finds StateSaving and does nothing.
    if (m_edBorrower.GetWindowTextLength() == 0 || m_nState != StateWaiting)
        return;
    m_nState = StateSaving;
    SetStatus(IDS_073_SCANNING);
    EnableBorrowerEntry(false);
    try
    {
        // The unique_ptr owns the component until Invoke has succeeded, so each throw below
        // deletes it on the way out.
        std::unique_ptr<CQorComponent> pSaver(CMenuComponents().GetComponent("1022"));
        if (!pSaver)
            throw SaverFailure(CText(IDS_073_NO_SAVER, true), IDS_073_SAVE_ERROR);
        // ConvertTo returns a void pointer, so the cast must name exactly the interface asked for
        // by string. The interface is a separate base of the saver, and its address must not be
        // taken for the component's.
        auto* pSave = static_cast<ISaveBorrowerFingers*>(pSaver->ConvertTo("ISaveBorrowerFingers"));
        if (!pSave)
            throw SaverFailure(CText(IDS_073_NO_SAVER_INTERFACE, true), IDS_073_SAVE_ERROR);
        // Must precede Invoke, because the run reads the barcode and flags on another thread
        // without a lock.
        pSave->SetBorrowerFingers(m_edBorrower.GetCode().c_str(), m_abSelected.data());
        pSaver->UpdateState(nullptr);
        // Only a refusal to start is a failure here: the run sets its
        // success flag on its own thread, and its completion message
        // reports how it went.
        if (!pSaver->Invoke(m_hWnd))
            throw SaverFailure(CText(IDS_073_INVOKE_FAILED, true), IDS_073_SAVER_FAILED);
        // The run may already be over here, but its completion message is posted to this thread
        // and waits until this handler returns. OnSaverFinished therefore finds m_pSaver set.
        m_pSaver = pSaver.release();
    }
    catch (const CQorException& failure)
    {
        // The saver was deleted when the try block was left, and m_pSaver was never set, so the
        // dialog can wait for a borrower again before the failure is reported.
        ReadyForBorrower();
        ReportException(failure);
    }
}

LRESULT CFingerprintEnrolDlg::OnFingerScanning(WPARAM, LPARAM lParam)
{
    // With lParam 3 box 3 is ticked and the other nine are cleared. m_abSelected stays untouched,
    // so the selection survives.
    for (int n = 0; n < kFingerCount; ++n)
        SetFingerCheck(n, n == static_cast<int>(lParam));
    return 0;
}

LRESULT CFingerprintEnrolDlg::OnSaverFinished(WPARAM, LPARAM lParam)
{
    auto* pDone = reinterpret_cast<CQorComponent*>(lParam);
    // The pointer is compared before it is used, so a null or unfamiliar one is dropped without
    // being dereferenced or deleted.
    if (!pDone || pDone != m_pSaver)
        return 0;
    // Takes the saver back into ownership and keeps it alive until return, because its success
    // flag and reason are still read below.
    const std::unique_ptr<CQorComponent> pSaver(m_pSaver);
    m_pSaver = nullptr;
    if (pSaver->m_bSucceeded == 0)
        ReportException(SaverFailure(pSaver->GetReason(), IDS_073_SAVER_FAILED));
    // Follows the report, so the state is still StateSaving while a failure is shown and no new
    // scan can start meanwhile.
    ReadyForBorrower();
    return 0;
}

void CFingerprintEnrolDlg::ReadyForBorrower()
{
    m_nState = StateWaiting;
    // The edit has to be enabled before GotoDlgCtrl below can give it the focus.
    EnableBorrowerEntry(true);
    ShowSelectedFingers();
    SetStatus(IDS_073_ENTER_BORROWER);
    GotoDlgCtrl(&m_edBorrower);
    // Selects the whole text, so that the next barcode typed replaces the previous borrower.
    m_edBorrower.SetSel(0, -1);
}

void CFingerprintEnrolDlg::EnableBorrowerEntry(bool bEnable)
{
    m_edBorrower.EnableWindow(bEnable ? TRUE : FALSE);
    m_btnFind.EnableWindow(bEnable ? TRUE : FALSE);
    // Switched along with the entry controls, so the button offers no stop while a saver runs.
    m_btnStop.EnableWindow(bEnable ? TRUE : FALSE);
}

void CFingerprintEnrolDlg::ShowSelectedFingers()
{
    for (int n = 0; n < kFingerCount; ++n)
        SetFingerCheck(n, m_abSelected[static_cast<size_t>(n)]);
}

void CFingerprintEnrolDlg::SetStatus(unsigned nText)
{
    m_cStatus.SetWindowText(CText(nText, true));
}
