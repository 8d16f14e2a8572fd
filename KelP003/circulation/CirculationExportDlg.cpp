/*
 * Runs the export of the transaction log from a dialog and looks after the worker and the log view
 * while it lasts. OnOK opens the log, binds worker 1056, hands it the settings and starts it; the
 * controls then stay disabled until OnComponentDone arrives. That handler saves the path, may
 * empty the log, and frees both objects. A non-null m_pWorker is the mark of a running export that
 * the other handlers test, and m_bAbort is the flag through which the dialog asks the worker to
 * stop.
 */
#include "circulation/CirculationExportDlg.h"

#include "circulation/SatelliteBinding.h"
#include "circulation/SatelliteInterfaces.h"
#include "circulation/SettingsSave.h"
#include "CircTexts.h"

#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LCirtrns.h"
#include "win/FileDialog.h"

namespace
{
constexpr unsigned IDS_LOG_IN_USE = 5904;
constexpr unsigned IDS_EXPORT_CAPTION = 5905;     // "Error attempting to export files"
constexpr unsigned IDS_NO_COMPONENT = 5906;
constexpr unsigned IDS_NO_INTERFACE = 5907;
constexpr unsigned IDS_RUN_FAILED = 5908;
constexpr unsigned IDS_EXPORT_DONE = 5909;        // "Export completed. Was the export file ..."
constexpr unsigned IDS_SATELLITE_UPDATE = 5910;   // "Satellite update"
constexpr unsigned IDS_EXPORT_ERROR = 5911;       // "Export error"
constexpr unsigned IDS_EXPORT_PATH = 5932;        // "Export destination path"
constexpr const char* kLogTitle = "Mobile Circ Export";
constexpr const char* kDefaultFile = "SCExport.dat";
constexpr int kPathLength = 127;

const DLGITEM s_items5907[] = {
    {.nKind = DLG_STATIC, .pszText = "File\nEnter a path and filename for the export file"},
    {.nID = IDC_EXPORT_FILE, .nKind = DLG_EDIT, .pszTip = "Enter a path and filename for the export file",
     .dwStyle = ES_AUTOHSCROLL, .nLimit = kPathLength},
    {.nID = IDC_EXPORT_BROWSE, .nKind = DLG_BUTTON, .pszText = "...",
     .pszTip = "{Tip}\nSearch for a destination path", .dwStyle = BS_ICON},
    {.nKind = DLG_STATIC, .pszText = "Locale\nSelect the locale for the export file"},
    {.nID = IDC_EXPORT_LOCALE, .nKind = DLG_COMBO, .pszTip = "Select the locale for the export file",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_EXPORT_PROGRESS, .nKind = DLG_PROGRESS, .pszTip = "{Tip}\nExport progress"},
    {.nID = IDC_EXPORT_STATUS, .nKind = DLG_STATIC,
     .pszText = "Note: Users should not be in Circulation while running this option"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "{Tip}\nCommence the export",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "{Tip}\nCancel the export"},
    {.nID = IDC_EXPORT_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg5907(IDD_CIRCULATION_EXPORT, "Export circulation: Satellite: Circulation: Kel",
                                s_items5907);
} // namespace

CCirculationExportDlg::CCirculationExportDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_CIRCULATION_EXPORT, pParent, 1, pPermission)
{
    MapCommand(IDC_EXPORT_FILE, EN_CHANGE, &CCirculationExportDlg::OnChangeFile);
    MapCommand(IDC_EXPORT_BROWSE, BN_CLICKED, &CCirculationExportDlg::OnBrowse);
    MapMessage(WM_COMPONENT_DONE, &CCirculationExportDlg::OnComponentDone);
}

CCirculationExportDlg::~CCirculationExportDlg()
{
    // The worker reads the log view: let it end before either goes.
    if (m_pWorker)
    {
        m_bAbort = true;
        (void)CQorComponent::WaitForInvoked(60000);
    }
    // The worker holds a plain pointer to the log, so it goes first. Left to the members' own
    // destruction the order would be the reverse, as m_pLog is declared last.
    m_pWorker.reset();
    m_pLog.reset();
}

void CCirculationExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPORT_FILE, m_editFile);
    DDX_Control(pDX, IDC_EXPORT_LOCALE, m_comboLocale);
    DDX_Control(pDX, IDC_EXPORT_BROWSE, m_btnBrowse);
    DDX_Control(pDX, IDC_EXPORT_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_EXPORT_STATUS, m_stStatus);
}

int CCirculationExportDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_btnBrowse.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_BINOCULARS")));
    m_progress.SetStatusStatic(&m_stStatus);
    (void)m_comboLocale.Fill();
    // When Fill leaves nothing selected, the first locale is taken, so that OnOK has a selection
    // to read.
    if (m_comboLocale.GetCurSel() < 0)
        m_comboLocale.SetCurSel(0);
    m_editFile.LimitText(kPathLength);
    m_editFile.SetWindowText(CQorControl::m_sParams.GetMCTransOutPath().c_str());
    // Sets OK and the default button to match the remembered path, which may be empty.
    OnChangeFile();
    return 1;
}

void CCirculationExportDlg::OnChangeFile()
{
    const bool bFile = m_editFile.GetWindowTextLength() > 0;
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(bFile && !m_pWorker);
    // With no path yet, Enter opens the browse dialog instead of starting an export.
    SetDefID(bFile ? IDOK : IDC_EXPORT_BROWSE);
}

void CCirculationExportDlg::OnBrowse()
{
    // FALSE makes this a save dialog, so the file need not exist, though its folder must.
    // Cancelling it leaves the typed path as it was.
    CFileDialog dialog(FALSE, nullptr, kDefaultFile, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST, nullptr,
                       this);
    dialog.SetTitle(CText(IDS_EXPORT_PATH, true));
    if (dialog.DoModal() != IDOK)
        return;
    m_editFile.SetWindowText(dialog.GetPathName().c_str());
    OnChangeFile();
}

void CCirculationExportDlg::EnableControls(BOOL bEnable)
{
    for (int nID : {IDOK, IDC_EXPORT_FILE, IDC_EXPORT_BROWSE, IDC_EXPORT_LOCALE, IDCANCEL, IDC_EXPORT_HELP})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
    // The loop has enabled OK regardless of the path; OnChangeFile disables it again when the path
    // is empty. As that also tests m_pWorker, the worker must be reset before the controls are
    // enabled.
    if (bEnable)
        OnChangeFile();
}

void CCirculationExportDlg::OnOK()
{
    // A second OK during a run would replace the log view that the worker is reading.
    if (m_pWorker)
        return;
    const CText strCaption(IDS_EXPORT_CAPTION, true);
    try
    {
        m_pLog = std::make_unique<CLCirtrns>();
        if (!m_pLog->Use(2, 1))
            throw CQorException(4, CText(IDS_LOG_IN_USE, true), strCaption);
        // Cleared before the worker gets its address: a flag left set by an earlier Cancel would
        // ask the new run to stop.
        m_bAbort = false;
        auto* pExport = static_cast<IRemoteCirculationExport*>(
            BindComponent(m_pWorker, "1056", "IRemoteCirculationExport", CText(IDS_NO_COMPONENT, true),
                          CText(IDS_NO_INTERFACE, true), strCaption));
        // Kept in a member because OnComponentDone saves this path as the next default.
        m_editFile.GetWindowText(m_sPath);
        pExport->SetProgress(&m_progress);
        pExport->SetTargetFile(m_sPath);
        pExport->SetLocale(static_cast<unsigned long>(m_comboLocale.GetValue()));
        // The dialog keeps ownership of the log, which must therefore outlive the worker's run.
        pExport->SetSource(m_pLog.get());
        (void)m_pWorker->SetAbortPtr(&m_bAbort);
        m_pWorker->UpdateState(nullptr);
        // The window handle tells the worker where to report its end; OnComponentDone answers that
        // message.
        if (!m_pWorker->Invoke(GetSafeHwnd()))
            throw CQorException(4, CText(IDS_RUN_FAILED, true), strCaption);
    }
    catch (const CException& error)
    {
        // Every failure above ends here. Resetting both, worker first, marks the dialog as idle,
        // and the next OK starts afresh.
        m_pWorker.reset();
        m_pLog.reset();
        (void)error.ReportError(MB_ICONSTOP);
        return;
    }
    EnableControls(FALSE);
}

void CCirculationExportDlg::OnCancel()
{
    if (m_pWorker)
    {
        // Only asks the worker to stop. The dialog stays open until OnComponentDone has freed the
        // worker and the log.
        m_bAbort = true;
        return;
    }
    CQorDlg::OnCancel();
}

bool CCirculationExportDlg::EmptyLog()
{
    try
    {
        // Works on the view that OnOK opened, so it must be called before m_pLog is reset.
        CLogFileScope log(*m_pLog, kLogTitle);
        if (!log.IsOpen())
            throw CQorException(4, "The change log could not be opened", CText(IDS_EXPORT_CAPTION, true));
        m_pLog->Zap();
        m_pLog->Pack();
        log.Close();
        return true;
    }
    catch (const CException& error)
    {
        (void)error.ReportError(MB_ICONSTOP);
        return false;
    }
}

LRESULT CCirculationExportDlg::OnComponentDone(WPARAM, LPARAM lParam)
{
    // Ignores a message that is not from the current worker. The pointer in lParam is just
    // compared, not followed, as its component may be gone.
    if (!m_pWorker || reinterpret_cast<CQorComponent*>(lParam) != m_pWorker.get())
        return 0;
    bool bClose = false;
    if (m_pWorker->m_bSucceeded == 1)
    {
        CQorControl::m_sParams.SetMCTransOutPath(m_sPath);
        // The export stands; only its folder is not offered next time.
        SSaveFailure failure;
        if (!CQorControl::m_sParams.SaveL2Appl(&failure))
            ShowSettingsNotSaved(*this, failure, IDS_FOLDER_NOT_KEPT, IDS_SATELLITE_UPDATE);
        // Asked while the log is still held open exclusively, so no transaction can slip in
        // between the export and the emptying.
        if (MessageBox(CText(IDS_EXPORT_DONE, true), CText(IDS_SATELLITE_UPDATE, true),
                       MB_YESNO | MB_ICONQUESTION) == IDYES)
        {
            (void)EmptyLog();
            // Yes closes the dialog whatever EmptyLog answers, since it has shown its own error.
            bClose = true;
        }
    }
    else
    {
        (void)MessageBox(m_pWorker->GetReason(), CText(IDS_EXPORT_ERROR, true), MB_ICONSTOP);
    }
    // Not earlier: the failure message above takes its reason from the worker, and EmptyLog needs
    // the log.
    m_pWorker.reset();
    m_pLog.reset();
    EnableControls(TRUE);
    if (bClose)
        EndDialog(IDOK);
    return 0;
}
