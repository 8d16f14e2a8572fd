/*
 * Shows a text, a progress bar and a Cancel button while copies are received. SetTotal sets the
 * range of the bar, then Step moves it on by one, counts, and hands the count to the test observer
 * if one is set. Cancel leaves the window open and only raises a flag for the caller to read.
 */
#include "ReceiveProgressDlg.h"

#include "IssuesIds.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_aItemsReceiveProgress[] = {
    {.nID = IDC_PROGRESS_TEXT, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_PROGRESS_BAR, .nKind = DLG_PROGRESS},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regReceiveProgress(IDD_RECEIVE_PROGRESS, "", s_aItemsReceiveProgress);

std::function<void(CReceiveProgressDlg&, int)>& Observer()
{
    // Built on first use, so a test can set it whatever the order of static initialisation.
    static std::function<void(CReceiveProgressDlg&, int)> s_fn;
    return s_fn;
}
} // namespace

CReceiveProgressDlg::CReceiveProgressDlg() : CQorDlg(IDD_RECEIVE_PROGRESS, nullptr) {}

CReceiveProgressDlg::~CReceiveProgressDlg()
{
    if (IsOpen())
        DestroyWindow();
}

void CReceiveProgressDlg::SetStepObserverForTest(std::function<void(CReceiveProgressDlg&, int)> fnObserver)
{
    Observer() = std::move(fnObserver);
}

void CReceiveProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_progress);
}

int CReceiveProgressDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    SetDlgItemText(IDC_PROGRESS_TEXT, CText(IDS_201_PLEASE_WAIT, true).c_str());
    return 1;
}

void CReceiveProgressDlg::SetTotal(int nTotal)
{
    m_progress.SetRange(nTotal);
    m_progress.SetStep(1);
}

void CReceiveProgressDlg::Step()
{
    m_progress.Step(1);
    ++m_nSteps;
    // Runs after the count was raised, so the first call passes 1.
    if (Observer())
        Observer()(*this, m_nSteps);
}

void CReceiveProgressDlg::OnCancel()
{
    m_bCancelled = true;
}
