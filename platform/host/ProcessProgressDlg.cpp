/*
 * Takes the progress calls, from whichever thread a process runs on, into one mutex-guarded
 * record, and carries that record to the controls on the UI thread. The reporting methods touch no
 * control. InitDialog shows what has gathered so far and starts a timer whose ticks call Show,
 * until DestroyWindow drops it.
 */
#include "host/ProcessProgressDlg.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

#include <QTimer>

namespace
{
const DLGITEM s_items[] = {
    {.nID = CProcessProgressDlg::IDC_STATUS, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = CProcessProgressDlg::IDC_PROGRESS, .nKind = DLG_PROGRESS},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Stop the running process"},
};
const CDlgTemplateReg s_reg(CProcessProgressDlg::IDD, "Kel", s_items);
} // namespace

CProcessProgressDlg::CProcessProgressDlg() : CQorDlg(IDD, nullptr, 1, nullptr) {}

CProcessProgressDlg::~CProcessProgressDlg() = default;

void CProcessProgressDlg::SetRange(long nTotal, int)
{
    std::lock_guard lock(m_reported.mutex);
    // A total of zero or less is kept as 0, and Step then holds the position at 0. The step size
    // stays as it was.
    m_reported.nTotal = nTotal > 0 ? nTotal : 0;
    m_reported.nPos = 0;
    m_reported.bChanged = true;
}

void CProcessProgressDlg::SetStep(long nSize, int)
{
    std::lock_guard lock(m_reported.mutex);
    // Nothing is marked as changed: the size matters only to later Step calls.
    m_reported.nStepSize = nSize;
}

void CProcessProgressDlg::SetCaption(const char* pszText, int)
{
    std::lock_guard lock(m_reported.mutex);
    m_reported.strCaption = pszText ? pszText : "";
    m_reported.bCaptionChanged = true;
    m_reported.bChanged = true;
}

void CProcessProgressDlg::Step(long nSteps, int)
{
    std::lock_guard lock(m_reported.mutex);
    const long nPos = m_reported.nPos + nSteps * m_reported.nStepSize;
    // With a total of 100, a step size of 30 and a position of 90, one step gives 120 and is kept
    // as 100. Negative steps move back, but not below 0.
    m_reported.nPos = nPos < 0 ? 0 : nPos > m_reported.nTotal ? m_reported.nTotal : nPos;
    m_reported.bChanged = true;
}

void CProcessProgressDlg::Reset(int)
{
    std::lock_guard lock(m_reported.mutex);
    m_reported.nPos = 0;
    m_reported.bChanged = true;
}

void CProcessProgressDlg::Init(int) {}

void CProcessProgressDlg::Show()
{
    long nTotal = 0;
    long nPos = 0;
    std::string strCaption;
    bool bCaption = false;
    {
        std::lock_guard lock(m_reported.mutex);
        if (!m_reported.bChanged)
            return;
        nTotal = m_reported.nTotal;
        nPos = m_reported.nPos;
        strCaption = m_reported.strCaption;
        bCaption = m_reported.bCaptionChanged;
        // Cleared under the same lock as the copy, so a report that comes while the bar is drawn
        // sets the flag again and is shown at the next tick.
        m_reported.bChanged = false;
        m_reported.bCaptionChanged = false;
    }
    // On the UI thread the bar takes each call at once; it is drawn once.
    m_progress.SetRange(nTotal);
    // The kept position is already multiplied by the process's step size, so the bar counts in
    // ones: 5 steps of 10 arrive here as 50.
    m_progress.SetStep(1);
    m_progress.Step(nPos);
    if (bCaption)
        m_progress.SetCaption(strCaption.c_str());
}

void CProcessProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_STATUS, m_stStatus);
}

int CProcessProgressDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_progress.SetStatusStatic(&m_stStatus);
    // A process that started before the window was made may have reported
    // already.
    Show();
    m_pShowTimer = std::make_unique<QTimer>();
    QObject::connect(m_pShowTimer.get(), &QTimer::timeout, [this] { Show(); });
    m_pShowTimer->start(ShowEveryMs);
    return 1;
}

BOOL CProcessProgressDlg::DestroyWindow()
{
    // The timer's lambda holds this dialog, so it goes first and no tick draws into a window being
    // destroyed.
    m_pShowTimer.reset();
    return CQorDlg::DestroyWindow();
}

void CProcessProgressDlg::OnCancel()
{
    // The window stays until the processes are over; Cancel stops only the
    // one that runs.
    if (m_pProcess)
        m_pProcess->Abort();
}
