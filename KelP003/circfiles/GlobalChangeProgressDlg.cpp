// The progress window of a global change to borrowers; see
// GlobalChangeProgressDlg.h.
#include "circfiles/GlobalChangeProgressDlg.h"

#include "circfiles/GlobalChangeTexts.h"
#include "circfiles/PassedOver.h"

#include "QORDB32/DlgTemplate.h"
#include "win/User.h"

namespace
{

const DLGITEM s_aItemsGlobalChangeProgress[] = {
    {.nID = CGlobalChangeProgressDlg::IDC_RUN_TEXT, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = CGlobalChangeProgressDlg::IDC_RUN_PROGRESS, .nKind = DLG_PROGRESS},
    {.nID = CGlobalChangeProgressDlg::IDC_RUN_NOTE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regGlobalChangeProgress(CGlobalChangeProgressDlg::IDD, "Global change",
                                                s_aItemsGlobalChangeProgress);

// A function-local static is built on first use, so it does not depend on initialisation order. It
// starts empty, and Show then skips the call.
std::function<void(CGlobalChangeProgressDlg&)>& Observer()
{
    static std::function<void(CGlobalChangeProgressDlg&)> s_fn;
    return s_fn;
}

CText Text(unsigned nID) { return CText(nID, true); }

// Disables a window for a scope.
struct SDisabled
{
    CWnd* pWnd;
    // A null window is accepted, as RunGlobalChange may be called without a parent.
    explicit SDisabled(CWnd* p) : pWnd(p)
    {
        if (pWnd)
            pWnd->EnableWindow(FALSE);
    }
    ~SDisabled()
    {
        // Enables the window whatever its state was before, so a window that was already disabled
        // comes out enabled.
        if (pWnd)
            pWnd->EnableWindow(TRUE);
    }
    // A copy would enable the window when it went, while the original was still meant to keep it
    // disabled.
    SDisabled(const SDisabled&) = delete;
    SDisabled& operator=(const SDisabled&) = delete;
};

} // namespace

CGlobalChangeProgressDlg::CGlobalChangeProgressDlg(bool bResuming) : CQorDlg(IDD, nullptr), m_bResuming(bResuming) {}

CGlobalChangeProgressDlg::~CGlobalChangeProgressDlg()
{
    // The window is destroyed here, while m_progress still exists, and not left to the base
    // destructor, which runs after the members are gone.
    if (IsOpen())
        DestroyWindow();
}

void CGlobalChangeProgressDlg::SetBatchObserverForTest(std::function<void(CGlobalChangeProgressDlg&)> fnObserver)
{
    Observer() = std::move(fnObserver);
}

void CGlobalChangeProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUN_PROGRESS, m_progress);
}

int CGlobalChangeProgressDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    SetWindowText(Text(IDS_RUN_CAPTION).c_str());
    SetDlgItemText(IDC_RUN_TEXT, Text(m_bResuming ? IDS_RUN_COMPLETING : IDS_RUN_CHANGING).c_str());
    SetDlgItemText(IDC_RUN_NOTE, Text(IDS_RUN_RESUMES).c_str());
    return 1;
}

// Called between batches from the run's callback. The bar is set anew each time because nDone is a
// running total and not an increase: 200 of 1000 resets the bar to the start and moves it on by
// 200.
void CGlobalChangeProgressDlg::Show(long nDone, long nTotal)
{
    m_progress.SetRange(nTotal);
    m_progress.Reset();
    m_progress.SetStep(1);
    m_progress.Step(nDone);
    // The click on Cancel, and the window's painting, between batches; the
    // program asked to end counts as Cancel.
    if (!PumpWaitingMessages())
        m_bCancelled = true;
    // Runs after the messages are handled but before the callback reads IsCancelled, so a cancel
    // made by the observer takes effect at this batch.
    if (Observer())
        Observer()(*this);
}

// Only sets the flag and does not close the window. The run is still on the stack below, and it
// stops when its callback next returns false.
void CGlobalChangeProgressDlg::OnCancel() { m_bCancelled = true; }

CGlobalChangeRun::SResult RunGlobalChange(CWnd* pParent, CDBViewOuter& borrowers,
                                          const CGlobalChangeRun::SChange& change, const CText& strCaption)
{
    CGlobalChangeRun::SResult result;
    {
        // Asked before Run starts, since the run itself may change whether there is unfinished
        // work, and the window needs the answer for its text.
        const bool bResuming = CGlobalChangeRun::Unfinished(change.pszKind).has_value();
        CGlobalChangeProgressDlg progress(bResuming);
        (void)progress.Create(nullptr);
        progress.ShowWindow(SW_SHOW);
        // Declared after progress so that it is destroyed first. The parent is then enabled again
        // before the progress window goes; otherwise Windows could activate another program's
        // window.
        const SDisabled disabled(pParent);
        // Show comes before the flag is read, so a click on Cancel handled inside it stops the run
        // at this batch and not the next. Returning false is the request to stop.
        result = CGlobalChangeRun::Run(borrowers, change, [&](long nDone, long nTotal) {
            progress.Show(nDone, nTotal);
            return !progress.IsCancelled();
        });
    }
    // Used only after the block above has ended, so the progress window is gone and the parent
    // enabled when a message appears.
    auto Say = [&](const CText& strText, UINT nIcon) {
        (void)MessageBoxA(pParent ? pParent->GetSafeHwnd() : nullptr, strText.c_str(), strCaption.c_str(), MB_OK | nIcon);
    };
    switch (result.eEnd)
    {
    case CGlobalChangeRun::EEnd::Busy:
        Say(Text(IDS_RUN_BUSY), MB_ICONEXCLAMATION);
        break;
    case CGlobalChangeRun::EEnd::Cancelled:
        Say(Text(IDS_RUN_STOPPED) + " " + CText().FromLong(result.nDone) + " " + Text(IDS_RUN_BORROWERS) + ".  " +
                Text(IDS_RUN_START_AGAIN),
            MB_ICONINFORMATION);
        break;
    // These two ends show no message of their own.
    case CGlobalChangeRun::EEnd::Completed:
    case CGlobalChangeRun::EEnd::NotStarted:
        break;
    }
    // Outside the switch, so passed-over borrowers are reported however the run ended, after any
    // message about the end itself. An empty text means there is nothing to tell.
    if (const CText strPassed = PassedOverMessage(result.aPassedOver); !strPassed.IsEmpty())
        Say(strPassed, MB_ICONEXCLAMATION);
    return result;
}
