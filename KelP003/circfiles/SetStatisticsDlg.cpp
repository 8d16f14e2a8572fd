// The set loan statistics dialog and its template.
#include "circfiles/SetStatisticsDlg.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/WorkerDialogSupport.h"
#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"
#include "outside/LoanStatUpdate.h"

#include <string>

namespace
{

// Checks a period given by the user and runs the loan statistics component over it while the
// dialog stays open. OnOK validates the dates and calls Generate, which prepares and starts the
// component; OnComponentDone later reports the result and returns the dialog to idle. m_pGenerator
// is the shared state: while it is set, OnOK does nothing and OnCancel only raises the abort flag.
const DLGITEM s_aItems17200[] = {
    {.nID = CSetStatisticsDlg::IDC_START, .nKind = DLG_DATEEDIT,
     .pszText = "Start date\nThe date to start counting items that have been lent"},
    {.nID = CSetStatisticsDlg::IDC_STOP, .nKind = DLG_DATEEDIT, .pszText = "End date\nThe date to end counting loans"},
    {.nID = CSetStatisticsDlg::IDC_PROGRESS, .nKind = DLG_PROGRESS},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Update the loan statistics",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_reg17200(CSetStatisticsDlg::IDD, "Set loan statistics: Utilities: Circulation: Kel",
                                 s_aItems17200);

} // namespace

CSetStatisticsDlg::CSetStatisticsDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD, pParent, 1, pPermission)
{
    MapCommand(IDC_START, EN_UPDATE, &CSetStatisticsDlg::OnUpdateStart);
    MapCommand(IDC_STOP, EN_UPDATE, &CSetStatisticsDlg::OnUpdateStop);
    MapMessage(WM_COMPONENT_DONE, &CSetStatisticsDlg::OnComponentDone);
}

CSetStatisticsDlg::~CSetStatisticsDlg()
{
    // The generator was given the addresses of m_bAbort and m_cProgress, both members of this
    // dialog, so it must not outlive them.
    workerdialog::DeleteStartedWorker(m_pGenerator, m_bAbort);
}

void CSetStatisticsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START, m_cStart);
    DDX_Control(pDX, IDC_STOP, m_cStop);
    DDX_Control(pDX, IDC_PROGRESS, m_cProgress);
    DDX_Control(pDX, IDOK, m_cOK);
    DDX_Control(pDX, IDCANCEL, m_cCancel);
}

int CSetStatisticsDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_cProgress.Init(1);
    return 1;
}

// Puts pszText on a second line and adds the full stop itself, so the texts passed in carry none.
// The focus then goes to the field to correct.
void CSetStatisticsDlg::Refuse(const char* pszText, CDateEdit& control)
{
    const CText strText = CText(IDS_172_UNABLE, true) + ".\r\n" + pszText + ".";
    MessageBox(strText.c_str(), CText(IDS_172_UPDATE, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(&control);
}

void CSetStatisticsDlg::OnOK()
{
    if (m_pGenerator)
        return;
    GotoDlgCtrl(&m_cOK);
    CDate start;
    CDate stop;
    // A text that is not a date counts as none: the period never runs
    // with a bound it did not mean.
    if (!m_cStart.GetWindowText(start))
        start = CDate();
    if (!m_cStop.GetWindowText(stop))
        stop = CDate();
    if (start.IsEmpty())
        return Refuse(CText(IDS_172_NO_START, true), m_cStart);
    if (stop.IsEmpty())
        return Refuse(CText(IDS_172_NO_STOP, true), m_cStop);
    // Equal dates pass, giving a period with the same first and last day.
    if (stop < start)
        return Refuse(CText(IDS_172_ORDER, true), m_cStart);
    try
    {
        Generate(start, stop);
    }
    catch (const CException& e)
    {
        // Generate throws only before or at a failed start, so no completion message will delete
        // this component. Clearing the pointer lets OK be used again; deleting null is harmless
        // when none was made.
        delete m_pGenerator;
        m_pGenerator = nullptr;
        const std::string strMessage = CText(e.what()).Left(255).str();
        MessageBox(strMessage.c_str(), CText(IDS_172_GENERATE_ERROR, true).c_str(), MB_OK);
    }
}

void CSetStatisticsDlg::Generate(const CDate& start, const CDate& stop)
{
    m_pGenerator = CMenuComponents().GetComponent("363");
    if (!m_pGenerator)
        throw CQorException(4, CText(IDS_172_NO_GENERATOR, true).c_str(), CText(IDS_172_RUN_TITLE, true).c_str());
    auto* pUpdate = static_cast<ILoanStatUpdate*>(m_pGenerator->ConvertTo("ILoanStatUpdate"));
    if (!pUpdate)
        throw CQorException(4, CText(IDS_172_NO_INTERFACE, true).c_str(), CText(IDS_172_RUN_TITLE, true).c_str());
    // A cancelled run leaves the flag set, so it must be cleared before the next generator is
    // given it.
    workerdialog::SetFlag(m_bAbort, false);
    m_pGenerator->SetAbortPtr(&m_bAbort);
    pUpdate->SetStartDate(start);
    pUpdate->SetStopDate(stop);
    pUpdate->SetProgress(&m_cProgress);
    m_pGenerator->UpdateState(nullptr);
    // Dates, progress bar and abort flag are all handed over before this call, because the work
    // may begin with it.
    if (!m_pGenerator->Invoke(GetSafeHwnd()))
        throw CQorException(4, CText(IDS_172_NOT_RUN, true).c_str(), CText(IDS_172_RUN_TITLE, true).c_str());
    // Reached only after a successful start, so a failed one leaves the fields usable. Cancel
    // stays enabled to stop the run.
    m_cStart.EnableWindow(false);
    m_cStop.EnableWindow(false);
    m_cOK.EnableWindow(false);
}

void CSetStatisticsDlg::OnCancel()
{
    if (m_pGenerator)
    {
        // One request is enough; OnComponentDone enables the button again. The dialog stays open
        // until then.
        m_cCancel.EnableWindow(false);
        workerdialog::SetFlag(m_bAbort, true);
        return;
    }
    CQorDlg::OnCancel();
}

LRESULT CSetStatisticsDlg::OnComponentDone(WPARAM, LPARAM lParam)
{
    auto* pDone = reinterpret_cast<CQorComponent*>(lParam);
    // The pointer is compared before it is used, so a message for any component other than the
    // current one is ignored.
    if (!pDone || pDone != m_pGenerator)
        return 0;
    // 0 is shown as an error and 2 as a warning; other values end the run without a message.
    if (m_pGenerator->m_bSucceeded == 0)
        MessageBox(m_pGenerator->GetReason().c_str(), CText(IDS_172_RUN_TITLE, true).c_str(), MB_OK | MB_ICONERROR);
    else if (m_pGenerator->m_bSucceeded == 2)
        MessageBox(m_pGenerator->GetReason().c_str(), CText(IDS_172_WARNING, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    // Deleted only after GetReason has been read. Until the pointer is null, OnOK refuses a new
    // run, even while a message box is open.
    delete m_pGenerator;
    m_pGenerator = nullptr;
    m_cStart.EnableWindow(true);
    m_cStop.EnableWindow(true);
    m_cOK.EnableWindow(true);
    m_cCancel.EnableWindow(true);
    m_cProgress.Reset(0);
    return 0;
}
