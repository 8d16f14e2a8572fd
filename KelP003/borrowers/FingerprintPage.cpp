// The Other page's Identification sub-page; see FingerprintPage.h.
#include "borrowers/FingerprintPage.h"

#include "borrowers/BorrowerDetailsDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/L2Appl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LVFFP.h"
#include "outside/FingerprintMonitor.h"
#include "win/Sync.h"
#include "win/User.h"

#include <string>

namespace
{
using F = CFingerprintPage;

// Shows which of a borrower's ten fingers are enrolled and lets the operator add or remove them
// while the frame is in edit state. Refresh takes the barcode from the frame's view, prepares the
// table keys and looks up each finger through SeekFinger. A click on an icon goes to
// OnFingerClicked, which scans or removes according to the chosen mode through a fingerprint
// monitor bound for that one call, then looks the finger up again. The page writes no fingerprint
// record itself; m_bFP2 decides which of the two tables it reads.
constexpr unsigned IDS_DELETE = 15126;
constexpr unsigned IDS_NO_MONITOR = 15144;
constexpr unsigned IDS_NO_MONITOR_INTERFACE = 15145;
constexpr unsigned IDS_MONITOR_ERROR = 15146;
constexpr unsigned IDS_CREATE_MONITOR = 15176;
constexpr unsigned IDS_NO_SCANNER = 15177;
constexpr unsigned IDS_SCANNER = 15178;
constexpr unsigned IDS_DELETE_MODE = 15179;

const char* const s_apszEnrolled = "IDI_FINGER";
const char* const s_apszNotEnrolled = "IDI_FINGERI";

// Each finger's column: caption, icon, hint; the hidden labels below hold
// the texts the caption takes in each mode.
#define KEL_FINGER(N, X, NAME)                                                                                      \
    {.nID = 1207 + (N), .nKind = DLG_STATIC, .pszText = NAME,                                                      \
     .pszTip = "Click on the image to scan a fingerprint for this finger", .dwStyle = SS_CENTER, .x = X, .y = 12,   \
     .cx = 34, .cy = 9},                                                                                            \
    {.nID = 1192 + (N), .nKind = DLG_ICON, .dwStyle = SS_NOTIFY, .x = (X) + 7, .y = 23,                 \
     .cx = 20, .cy = 20},                                                                                           \
    {.nID = 1028 + (N), .nKind = DLG_EDIT, .pszTip = "The hint stored with this fingerprint",                      \
     .dwStyle = ES_READONLY | ES_CENTER | WS_DISABLED | CTS_HIDDEN, .x = X, .y = 46, .cx = 34, .cy = 12},           \
    {.nID = (N) < 5 ? 1217 + (N) : 1222 + (N), .nKind = DLG_STATIC, .pszText = NAME "\nClick to scan this fingerprint", \
     .dwStyle = CTS_HIDDEN, .x = X, .y = 62, .cx = 34, .cy = 9},                                                    \
    {.nID = (N) < 5 ? 1222 + (N) : 1227 + (N), .nKind = DLG_STATIC,                                                 \
     .pszText = NAME "\nClick to remove this fingerprint", .dwStyle = CTS_HIDDEN, .x = X, .y = 62, .cx = 34, .cy = 9}, \
    {.nID = 1237 + (N), .nKind = DLG_STATIC, .pszText = NAME, .dwStyle = CTS_HIDDEN, .x = X, .y = 62, .cx = 34,      \
     .cy = 9}

// Fingers run 0 to 4 from left pinky to left thumb and 5 to 9 from right thumb to right pinky. The
// scan and removal texts lie in interleaved blocks of five, hence the split at 5: finger 4 has
// scan text 1217 + 4 = 1221 and removal text 1222 + 4 = 1226, and finger 5 goes on with 1222 + 5 =
// 1227 and 1227 + 5 = 1232. The hidden labels only store text for CaptionsFrom.
const DLGITEM s_items[] = {
    {.nID = F::IDC_LEFT_HAND, .nKind = DLG_GROUPBOX, .pszText = "Left hand", .x = 4, .y = 2, .cx = 194, .cy = 62},
    {.nID = F::IDC_RIGHT_HAND, .nKind = DLG_GROUPBOX, .pszText = "Right hand", .x = 202, .y = 2, .cx = 194, .cy = 62},
    KEL_FINGER(0, 8, "Pinky"),
    KEL_FINGER(1, 46, "Ring"),
    KEL_FINGER(2, 84, "Middle"),
    KEL_FINGER(3, 122, "Index"),
    KEL_FINGER(4, 160, "Thumb"),
    KEL_FINGER(5, 206, "Thumb"),
    KEL_FINGER(6, 244, "Index"),
    KEL_FINGER(7, 282, "Middle"),
    KEL_FINGER(8, 320, "Ring"),
    KEL_FINGER(9, 358, "Pinky"),
    {.nID = F::IDC_ADD_MODE, .nKind = DLG_RADIO, .pszText = "Add", .pszTip = "Add fingerprints",
     .dwStyle = WS_GROUP | CTS_HIDDEN, .x = 4, .y = 76, .cx = 50, .cy = 14},
    {.nID = F::IDC_DELETE_MODE, .nKind = DLG_RADIO, .pszText = "Delete", .pszTip = "Delete fingerprints",
     .dwStyle = CTS_HIDDEN, .x = 60, .y = 76, .cx = 50, .cy = 14},
};
#undef KEL_FINGER
const CDlgTemplateReg s_reg(IDD_FINGERPRINT_PAGE, "Identification", s_items, 400, 110);

// The monitor as one call binds it: the component and its interface.
struct SMonitor
{
    // Owns the component. The interface below is obtained from it and is not owned, so it must not
    // be used after this struct is gone.
    std::unique_ptr<CQorComponent> pComponent;
    IFingerprintMonitor* pInterface = nullptr;
};

// The result has three forms: no component, a component without the interface, or both. Callers
// tell them apart by the two pointers, as each failure has its own message.
SMonitor BindMonitor(const char* pszNumber)
{
    SMonitor monitor;
    CMenuComponents menu;
    monitor.pComponent.reset(menu.GetComponent(pszNumber));
    // The cast relies on the name passed to ConvertTo matching the type it is cast to; the two
    // must be changed together.
    if (monitor.pComponent)
        monitor.pInterface =
            static_cast<IFingerprintMonitor*>(monitor.pComponent->ConvertTo("IFingerprintMonitor"));
    return monitor;
}

// The monitor for a scan or a removal; throws when it cannot be bound.
SMonitor MonitorOrThrow(const char* pszNumber)
{
    // Past both tests the caller may use the interface without checking it for null.
    SMonitor monitor = BindMonitor(pszNumber);
    if (!monitor.pComponent)
        throw CQorException(4, CText(IDS_NO_MONITOR, true).c_str(), CText(IDS_MONITOR_ERROR, true).c_str());
    if (!monitor.pInterface)
        throw CQorException(4, CText(IDS_NO_MONITOR_INTERFACE, true).c_str(),
                            CText(IDS_MONITOR_ERROR, true).c_str());
    return monitor;
}
} // namespace

CFingerprintPage::CFingerprintPage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerSubPage(IDD_FINGERPRINT_PAGE, pParent, pFrame, nTab, pButton)
{
    // One handler serves the whole range of icon ids, and subtracting the first id gives the
    // finger number: the icon three above the first arrives as finger 3. The icon ids must
    // therefore stay consecutive.
    AddCommand(IconId(0), IconId(kFingers - 1), BN_CLICKED, [this](UINT nID) { OnFingerClicked(nID - IconId(0)); });
    AddCommand(IDC_ADD_MODE, IDC_ADD_MODE, BN_CLICKED, [this](UINT) { OnAddMode(); });
    AddCommand(IDC_DELETE_MODE, IDC_DELETE_MODE, BN_CLICKED, [this](UINT) { OnDeleteMode(); });
}

CFingerprintPage::~CFingerprintPage() = default;

void CFingerprintPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerSubPage::DoDataExchange(pDX);
    for (int n = 0; n < kFingers; ++n)
    {
        DDX_Control(pDX, IconId(n), m_aIcons[n]);
        DDX_Control(pDX, HintId(n), m_aHints[n]);
    }
    DDX_Control(pDX, IDC_ADD_MODE, m_btnAdd);
    DDX_Control(pDX, IDC_DELETE_MODE, m_btnDelete);
}

int CFingerprintPage::InitDialog()
{
    const int nResult = CBorrowerSubPage::InitDialog();
    // The icons show the hand cursor as links do (CQorStaticLink).
    m_btnAdd.SetIcon(LoadIcon(nullptr, "IDI_BAR_ADD"));
    m_btnDelete.SetIcon(LoadIcon(nullptr, "IDI_BAR_DELETE"));
    // Each icon starts as not enrolled; Refresh puts in the real state once a borrower is known.
    for (CQorStaticLink& icon : m_aIcons)
        icon.SetIcon(LoadIcon(nullptr, s_apszNotEnrolled));
    try
    {
        CL2Appl appl;
        appl.MustUse(0, 1);
        // The flag is read only if the table has a first record; an empty table leaves it false,
        // as does an exception below.
        m_bFP2 = appl.GoTop() && appl.GetBool("FP2");
    }
    catch (const CException&)
    {
        m_bFP2 = false;
    }
    return nResult;
}

void CFingerprintPage::PostInitDialog()
{
    const SMonitor monitor = BindMonitor(MonitorNumber());
    if (!monitor.pInterface)
    {
        // Reported here and by the dialog's guard; the page stays usable,
        // with no reader.
        const CText strText(IDS_CREATE_MONITOR, true);
        // The suffix "(2)" marks the case where the component was found but lacks the interface;
        // without it, the component itself is missing.
        const std::string strCaption = std::string(MonitorNumber()) + (monitor.pComponent ? "(2)" : "");
        MessageBoxA(strText.c_str(), strCaption.c_str(), MB_OK);
        // Throwing leaves the method here, so the reader query, SetEditable and the base's
        // PostInitDialog below do not run.
        throw CQorException(4, strText.c_str(), "");
    }
    // The answer is kept, and OnFingerClicked goes by it without asking the monitor again.
    m_bReaderAvailable = monitor.pInterface->IsReaderAvailable();
    SetEditable(false);
    CBorrowerSubPage::PostInitDialog();
}

CText CFingerprintPage::Barcode() const
{
    CDBViewOuter* pView = FrameView();
    // Without a view or a positive record number there is no borrower, and the empty text makes
    // SeekFinger answer false for each finger.
    if (!pView || m_nRecNo < 1)
        return CText();
    return pView->GetString("BARCODE").AllTrim();
}

// Looks one finger up under the prefixes that Refresh set, so Refresh must have run for the
// current borrower. On true the chosen view stands on the finger's record, and Refresh relies on
// that to read the hint.
bool CFingerprintPage::SeekFinger(int nFinger)
{
    if (!m_pFingers || !m_pVeins || m_strViewBarcode.IsEmpty())
        return false;
    // The tables are keyed differently: barcode, "F" and finger in m_pFingers, barcode and finger
    // in m_pVeins. With the prefixes already set, finger 3 is sought as "3" in either.
    CDBViewOuter& view = m_bFP2 ? static_cast<CDBViewOuter&>(*m_pVeins) : static_cast<CDBViewOuter&>(*m_pFingers);
    // The key holds the barcode padded: a shorter barcode never finds a
    // longer one's fingers, and the barcode read back must be the whole one.
    return view.Seek(view.Key(std::to_string(nFinger).c_str())) && !view.IsDeleted() &&
           view.GetString("BARCODE").AllTrim() == m_strViewBarcode;
}

void CFingerprintPage::ShowIcon(int nFinger, bool bEnrolled)
{
    m_aIcons[nFinger].SetIcon(LoadIcon(nullptr, bEnrolled ? s_apszEnrolled : s_apszNotEnrolled));
}

void CFingerprintPage::Refresh()
{
    if (!IsOpen())
        return;
    // The tables are opened at the first refresh and then kept. If either cannot be opened both
    // are dropped, so the pointers are set together or not at all and the next refresh tries
    // again.
    if (!m_pFingers)
    {
        m_pFingers = std::make_unique<CFPBorr>();
        m_pVeins = std::make_unique<CVFFPBarcode>();
        if (!m_pFingers->Use(0, 1) || !m_pVeins->Use(0, 1))
        {
            m_pFingers.reset();
            m_pVeins.reset();
            return;
        }
    }
    // SeekFinger compares against this copy, so it must be renewed together with the key prefixes
    // below.
    m_strViewBarcode = Barcode();
    m_pFingers->SetKeyPrefix(0, m_strViewBarcode.c_str());
    m_pFingers->SetKeyPrefix(1, "F");
    m_pVeins->SetKeyPrefix(0, m_strViewBarcode.c_str());
    CDBViewOuter& view = m_bFP2 ? static_cast<CDBViewOuter&>(*m_pVeins) : static_cast<CDBViewOuter&>(*m_pFingers);
    for (int n = 0; n < kFingers; ++n)
    {
        const bool bEnrolled = SeekFinger(n);
        // The hint is read only after a successful seek, since otherwise the view does not stand
        // on this finger's record. A finger that is not enrolled has its hint cleared and hidden,
        // so nothing remains from the previous borrower.
        m_aHints[n].SetWindowText(bEnrolled ? view.GetString("HINT").AllTrim().c_str() : "");
        m_aHints[n].ShowWindow(bEnrolled ? SW_SHOWNA : SW_HIDE);
        ShowIcon(n, bEnrolled);
    }
}

void CFingerprintPage::CopyCaption(CWnd* pTo, CWnd* pFrom)
{
    if (!pTo || !pFrom)
        return;
    const std::string strText = pFrom->GetWindowTextString();
    // The text before the line break becomes the caption and the rest the tooltip: "Thumb\nClick
    // to scan this fingerprint" shows "Thumb" with the click hint. Without a break the whole text
    // is the caption and the tooltip is cleared.
    const size_t nBreak = strText.find('\n');
    pTo->SetWindowText(strText.substr(0, nBreak).c_str());
    if (auto* pControl = dynamic_cast<CCtrlWnd*>(pTo))
        pControl->SetToolTip(nBreak == std::string::npos ? "" : strText.substr(nBreak + 1).c_str());
}

// pfnSource maps a finger number to the hidden label whose text is wanted, so one loop serves the
// plain, scan and removal captions.
void CFingerprintPage::CaptionsFrom(int (*pfnSource)(int))
{
    for (int n = 0; n < kFingers; ++n)
        CopyCaption(GetDlgItem(CaptionId(n)), GetDlgItem(pfnSource(n)));
}

void CFingerprintPage::SetEditable(bool bEditable)
{
    CBorrowerSubPage::SetEditable(bEditable);
    // Before the page is open there are no controls to change, so only the base takes note of the
    // state.
    if (!IsOpen())
        return;
    for (CQorStaticLink& icon : m_aIcons)
        icon.EnableWindow(bEditable ? TRUE : FALSE);
    m_btnAdd.ShowWindow(bEditable ? SW_SHOWNA : SW_HIDE);
    m_btnDelete.ShowWindow(bEditable ? SW_SHOWNA : SW_HIDE);
    if (bEditable)
    {
        // Editing starts in add mode, so removal has to be chosen and confirmed afresh. Setting a
        // check by code sends no click, which is why OnAddMode is called directly.
        m_btnAdd.SetCheck(BST_CHECKED);
        m_btnDelete.SetCheck(BST_UNCHECKED);
        OnAddMode();
    }
    else
        CaptionsFrom(&NameId);
}

void CFingerprintPage::OnAddMode() { CaptionsFrom(&ScanTextId); }

void CFingerprintPage::OnDeleteMode()
{
    // Removal mode needs a Yes. Any other answer sets the choice back to Add and moves the focus
    // there.
    if (MessageBoxA(CText(IDS_DELETE_MODE, true).c_str(), CText(IDS_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONSTOP) == IDYES)
    {
        m_btnDelete.SetCheck(BST_CHECKED);
        m_btnAdd.SetCheck(BST_UNCHECKED);
        CaptionsFrom(&RemoveTextId);
        return;
    }
    m_btnDelete.SetCheck(BST_UNCHECKED);
    m_btnAdd.SetCheck(BST_CHECKED);
    m_btnAdd.SetFocus();
}

void CFingerprintPage::OnFingerClicked(int nFinger)
{
    // The number indexes m_aIcons further down, so one out of range must stop here.
    if (nFinger < 0 || nFinger >= kFingers)
        return;
    if (!m_bReaderAvailable)
    {
        MessageBoxA(CText(IDS_NO_SCANNER, true).c_str(), CText(IDS_SCANNER, true).c_str(), MB_OK | MB_ICONSTOP);
        return;
    }
    // Neither call reports its outcome. The lookup afterwards reads the table again, so the icon
    // shows what is stored whether the operation worked, failed or was refused.
    if (IsDeleteMode())
        RemoveFinger(nFinger);
    else
        ScanFinger(nFinger);
    // The icon follows at once; the hint waits for the next refresh.
    ShowIcon(nFinger, SeekFinger(nFinger));
}

void CFingerprintPage::ScanFinger(int nFinger)
{
    // Outside the frame's edit state the click only beeps, even if the icon is enabled.
    if (!m_pFrame || m_pFrame->GetState() != CFileMainDlg::StateEdit)
    {
        MessageBeep(MB_ICONHAND);
        return;
    }
    try
    {
        const SMonitor monitor = MonitorOrThrow(MonitorNumber());
        const CText strBarcode = FrameView() ? FrameView()->GetString("BARCODE").AllTrim() : CText();
        CEvent* pDone = monitor.pInterface->GetCompletionEvent();
        // The event is checked before enrolment starts: without one there would be no way to learn
        // that it had ended. A refused enrolment returns here too, so the wait below is reached
        // only after a successful start.
        if (!pDone || !monitor.pInterface->EnrolFinger(strBarcode.c_str(), 'F', nFinger, "", true, ""))
        {
            MessageBeep(MB_ICONHAND);
            return;
        }
        // The monitor signals the event from its own thread however the
        // enrolment ends.
        (void)pDone->Lock(INFINITE);
        // Resetting readies the event for the next scan; one left signalled would end that wait at
        // once. The monitor stays in scope until here because the event was obtained from it.
        pDone->ResetEvent();
    }
    catch (const CException& e)
    {
        // The error goes no further than this message, so OnFingerClicked still updates the icon.
        e.ReportError();
    }
}

void CFingerprintPage::RemoveFinger(int nFinger)
{
    if (!m_pFrame || m_pFrame->GetState() != CFileMainDlg::StateEdit)
    {
        MessageBeep(MB_ICONHAND);
        return;
    }
    try
    {
        const SMonitor monitor = MonitorOrThrow(MonitorNumber());
        const CText strBarcode = FrameView() ? FrameView()->GetString("BARCODE").AllTrim() : CText();
        // Unlike a scan there is no event to wait for; the call's own result tells whether the
        // finger was removed. The 'F' is the same letter Refresh uses as the second key part.
        if (!monitor.pInterface->DeleteFinger(strBarcode.c_str(), 'F', nFinger))
            MessageBeep(MB_ICONHAND);
    }
    catch (const CException& e)
    {
        e.ReportError();
    }
}
