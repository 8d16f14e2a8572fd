#include "host/ProcessProgressDlg.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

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
    return 1;
}

void CProcessProgressDlg::OnCancel()
{
    // The window stays until the processes are over; Cancel stops only the
    // one that runs.
    if (m_pProcess)
        m_pProcess->Abort();
}
