/*
 * Runs the export or the import of the table packs from one dialog class, with m_bCentral choosing
 * the template, control ids, worker and texts. OnOK hands the path to Start, which binds the
 * worker, gives it the path, the progress control and the abort flag, and invokes it. From then
 * until OnComponentDone, a set m_pWorker is what marks a run: OK is ignored and Cancel only raises
 * m_bAbort. OnComponentDone reports the result, drops the worker and then enables the controls
 * again, in that order.
 */
#include "circulation/SatelliteUpdateDlg.h"

#include "circulation/1059Component.h"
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
#include "QORDB32/SystemParameters.h"
#include "win/FileDialog.h"
#include "win/Path.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
constexpr unsigned IDS_EXPORT_CAPTION = 5905;
constexpr unsigned IDS_EXPORT_NO_COMPONENT = 5906;
constexpr unsigned IDS_EXPORT_NO_INTERFACE = 5907;
constexpr unsigned IDS_EXPORT_RUN_FAILED = 5908;
constexpr unsigned IDS_SATELLITE_UPDATE = 5910;
constexpr unsigned IDS_EXPORT_ERROR = 5911;
constexpr unsigned IDS_UPDATE_FROM_CENTRAL = 5913;
constexpr unsigned IDS_EXPORT_PATH = 5932;   // "Export destination path"
constexpr unsigned IDS_IMPORT_PATH = 5933;   // "Import source path"
constexpr unsigned IDS_PACK_FILTER = 5934;   // "Exported Circulation Files (*.zD)|*.zD||"
constexpr unsigned IDS_UNABLE_TO_CREATE = 5914;
constexpr unsigned IDS_EXPORT_COMPLETED = 5915;
constexpr unsigned IDS_IMPORT_NO_COMPONENT = 5920;
constexpr unsigned IDS_IMPORT_NO_INTERFACE = 5921;
constexpr unsigned IDS_IMPORT_RUN_FAILED = 5922;
constexpr unsigned IDS_IMPORT_CAPTION = 5923;
constexpr unsigned IDS_IMPORT_COMPLETED = 5924;
constexpr unsigned IDS_IMPORT_ERROR = 5925;
constexpr unsigned IDS_TARGET_IS_DATA = 5930;
// Applied twice, as the edit's limit in both templates and again in InitDialog.
constexpr int kPathLength = 127;

const DLGITEM s_items5901[] = {
    {.nKind = DLG_STATIC, .pszText = "Path\nEnter a path for the export files"},
    {.nID = IDC_EXPORT_PATH, .nKind = DLG_EDIT, .pszTip = "Enter a path for the export files",
     .dwStyle = ES_AUTOHSCROLL, .nLimit = kPathLength},
    {.nID = IDC_EXPORT_PATH_BROWSE, .nKind = DLG_BUTTON, .pszText = "...",
     .pszTip = "{Tip}\nSearch for a destination path", .dwStyle = BS_ICON},
    {.nID = IDC_EXPORT_PATH_PROGRESS, .nKind = DLG_PROGRESS, .pszTip = "{Tip}\nExport progress"},
    {.nID = IDC_SATELLITE_STATUS, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "{Tip}\nCommence the export",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "{Tip}\nCancel the export"},
    {.nID = IDC_SATELLITE_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg5901(IDD_SATELLITE_UPDATE, "Satellite update: Satellite: Circulation: Kel", s_items5901);

// The status line has the same id as in the other template, so DoDataExchange binds it without
// asking for the mode; here it opens with a note to the operator.
const DLGITEM s_items5906[] = {
    {.nKind = DLG_STATIC, .pszText = "Path\nEnter a path for the update files"},
    {.nID = IDC_IMPORT_PATH, .nKind = DLG_EDIT, .pszTip = "Enter a path for the update files",
     .dwStyle = ES_AUTOHSCROLL, .nLimit = kPathLength},
    {.nID = IDC_IMPORT_PATH_BROWSE, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "{Tip}\nSearch for update files",
     .dwStyle = BS_ICON},
    {.nID = IDC_IMPORT_PATH_PROGRESS, .nKind = DLG_PROGRESS, .pszTip = "{Tip}\nUpdate progress"},
    {.nID = IDC_SATELLITE_STATUS, .nKind = DLG_STATIC,
     .pszText = "Note: Users should be logged out before running this option"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "{Tip}\nCommence the update",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "{Tip}\nCancel the update"},
    {.nID = IDC_SATELLITE_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg5906(IDD_UPDATE_FROM_CENTRAL, "Update from central: Satellite: Circulation: Kel",
                                s_items5906);

// HoldsPacks demands every one of these names, so a name added here also becomes a condition for
// enabling OK at a satellite.
const char* const kPacks[] = {"LLoan.zd", "LReserve.zd", "LDuedate.zd", "LFineled.zd", "LFinelog.zd"};

// "C:\packs" becomes "C:\packs\", and a path already ending in either kind of slash is unchanged.
// An empty path stays empty, because a lone "\" would mean the root of the drive.
CText WithSeparator(const CText& strPath)
{
    if (strPath.IsEmpty())
        return strPath;
    const char c = strPath.GetAt(strPath.GetLength() - 1);
    return c == '\\' || c == '/' ? strPath : strPath + "\\";
}

// The folder part of a chosen file's path, up to the last separator.
CText FolderOf(const CText& strPath)
{
    const std::string& s = strPath.str();
    const size_t n = s.find_last_of("\\/");
    // "C:\packs\LLoan.zd" gives "C:\packs"; a bare file name has no folder part and gives an empty
    // text.
    return n == std::string::npos ? CText() : CText(s.substr(0, n));
}
} // namespace

CSatelliteUpdateDlg::CSatelliteUpdateDlg(bool bCentral, CWnd* pParent, CPermission* pPermission)
    : CQorDlg(bCentral ? IDD_SATELLITE_UPDATE : IDD_UPDATE_FROM_CENTRAL, pParent, 1, pPermission),
      m_bCentral(bCentral)
{
    // The ids must be chosen by the same flag as the template, since the two templates number
    // their path and browse controls differently.
    MapCommand(bCentral ? IDC_EXPORT_PATH : IDC_IMPORT_PATH, EN_CHANGE, &CSatelliteUpdateDlg::OnChangePath);
    MapCommand(bCentral ? IDC_EXPORT_PATH_BROWSE : IDC_IMPORT_PATH_BROWSE, BN_CLICKED, &CSatelliteUpdateDlg::OnBrowse);
    MapMessage(WM_COMPONENT_DONE, &CSatelliteUpdateDlg::OnComponentDone);
}

// The worker holds the addresses of m_bAbort and m_progress, both members of this dialog, so it is
// told to stop and waited for, up to 60 seconds, before they go.
CSatelliteUpdateDlg::~CSatelliteUpdateDlg()
{
    if (m_pWorker)
    {
        m_bAbort = true;
        (void)CQorComponent::WaitForInvoked(60000);
    }
    // Done by hand because m_bAbort is declared after m_pWorker: left to the language, the worker
    // would be destroyed only after the flag it points to.
    m_pWorker.reset();
}

// Stops at the first pack that is missing or is not a regular file, so four packs out of five
// answer false.
bool CSatelliteUpdateDlg::HoldsPacks(const CText& strPath)
{
    const CText strFolder = WithSeparator(strPath);
    if (strFolder.IsEmpty())
        return false;
    for (const char* pszPack : kPacks)
    {
        // With an error code the test answers false for an unreachable drive or a malformed path
        // instead of throwing while the operator is still typing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(CPath::MapPath((strFolder + pszPack).c_str()), error))
            return false;
    }
    return true;
}

void CSatelliteUpdateDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, m_bCentral ? IDC_EXPORT_PATH : IDC_IMPORT_PATH, m_editPath);
    DDX_Control(pDX, m_bCentral ? IDC_EXPORT_PATH_BROWSE : IDC_IMPORT_PATH_BROWSE, m_btnBrowse);
    DDX_Control(pDX, m_bCentral ? IDC_EXPORT_PATH_PROGRESS : IDC_IMPORT_PATH_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_SATELLITE_STATUS, m_stStatus);
}

int CSatelliteUpdateDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_btnBrowse.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_BINOCULARS")));
    m_progress.SetStatusStatic(&m_stStatus);
    m_editPath.LimitText(kPathLength);
    // Offers the folder of the last successful run; OnComponentDone is where it is stored.
    m_editPath.SetWindowText(CQorControl::m_sParams.GetMCDBPath().c_str());
    // Sets the OK button and the default button for the path just filled in, before the operator
    // has touched anything.
    OnChangePath();
    return 1;
}

// At the central site a path that is not empty is enough here, as the real checks write to the
// disk and wait for OnOK. At a satellite the folder is searched for the packs on each change. OK
// stays disabled while a worker exists, whatever the path.
void CSatelliteUpdateDlg::OnChangePath()
{
    CText strPath;
    m_editPath.GetWindowText(strPath);
    bool bOK = !strPath.IsEmpty();
    if (bOK && !m_bCentral)
        bOK = HoldsPacks(strPath);
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(bOK && !m_pWorker);
    // When the path will not do, Enter goes to the browse button rather than to a disabled OK.
    SetDefID(bOK ? IDOK : (m_bCentral ? IDC_EXPORT_PATH_BROWSE : IDC_IMPORT_PATH_BROWSE));
}

void CSatelliteUpdateDlg::OnBrowse()
{
    // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory. Only a satellite
    // insists on an existing file, since an export folder may hold no packs yet.
    const DWORD dwFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | (m_bCentral ? 0 : OFN_FILEMUSTEXIST);
    // Kept in a local because the dialog is given only a pointer to its text, which must last
    // until DoModal returns.
    const CText strFilter = m_bCentral ? CText() : CText(IDS_PACK_FILTER, true);
    // FALSE makes this a save dialog for the export, TRUE an open dialog for the import.
    CFileDialog dialog(m_bCentral ? FALSE : TRUE, nullptr, "LLoan.zd", dwFlags,
                       m_bCentral ? nullptr : strFilter.c_str(), this);
    dialog.SetTitle(CText(m_bCentral ? IDS_EXPORT_PATH : IDS_IMPORT_PATH, true));
    if (dialog.DoModal() != IDOK)
        return;
    // Only the folder of the chosen file is taken; the file name itself plays no part in the run.
    m_editPath.SetWindowText(FolderOf(dialog.GetPathName()).c_str());
    OnChangePath();
}

// For a run the central site disables Cancel and Help too, while a satellite leaves Cancel enabled
// so that the operator can ask for a stop.
void CSatelliteUpdateDlg::EnableControls(BOOL bEnable)
{
    const int aCentral[] = {IDOK, IDC_EXPORT_PATH, IDC_EXPORT_PATH_BROWSE, IDCANCEL, IDC_SATELLITE_HELP};
    const int aSatellite[] = {IDOK, IDC_IMPORT_PATH, IDC_IMPORT_PATH_BROWSE};
    if (m_bCentral)
    {
        for (int nID : aCentral)
            if (CWnd* p = GetDlgItem(nID))
                p->EnableWindow(bEnable);
    }
    else
    {
        for (int nID : aSatellite)
            if (CWnd* p = GetDlgItem(nID))
                p->EnableWindow(bEnable);
        // OnCancel disables this button once a stop has been asked for, so it must be enabled
        // again for the next run.
        if (bEnable)
            if (CWnd* p = GetDlgItem(IDCANCEL))
                p->EnableWindow(TRUE);
    }
    // The loops above enable OK without looking at the path; this sets it again by the path. It
    // counts on m_pWorker being empty by now, or OK would stay disabled.
    if (bEnable)
        OnChangePath();
}

// On either refusal the operator gets a message and finds the whole path selected, ready to be
// typed over.
bool CSatelliteUpdateDlg::CheckTargetFolder(const CText& strPath)
{
    const CText strCaption(IDS_EXPORT_CAPTION, true);
    std::string strFolder = strPath.str();
    // "D:\packs\\" is cut to "D:\packs" before the probe's name is added; the size test leaves a
    // lone "\" as it is.
    while (strFolder.size() > 1 && (strFolder.back() == '\\' || strFolder.back() == '/'))
        strFolder.pop_back();
    const std::string strMapped = CPath::MapPath(strFolder.c_str());
    // The worker clears table files out of the folder before it packs: the
    // library's own folder would lose its live tables.
    std::error_code error;
    // equivalent compares the folders themselves and not their spelling, so another way of writing
    // the data directory is recognised as well. A folder that does not exist gives an error and
    // false, and falls through to the write test.
    if (std::filesystem::equivalent(strMapped, CPath::GetDataDirectory(), error))
    {
        (void)MessageBox(CText(IDS_TARGET_IS_DATA, true), strCaption, MB_ICONSTOP);
        m_editPath.SetFocus();
        m_editPath.SetSel(0, -1);
        return false;
    }
    const std::string strProbe = CPath::MapPath((strFolder + "\\lloan.zd").c_str());
    // Noted before the probe opens the file, since afterwards it would exist either way and a pack
    // from an earlier export could be taken for the probe's own.
    const bool bExisted = std::filesystem::exists(strProbe, error);
    bool bWritable = false;
    {
        // Append mode creates a missing file but leaves the contents of an existing pack alone.
        // The inner block closes the stream before the removal below, because Windows does not
        // delete a file that is held open this way.
        std::ofstream probe(strProbe, std::ios::binary | std::ios::app);
        bWritable = static_cast<bool>(probe);
    }
    if (bWritable && !bExisted)
        std::filesystem::remove(strProbe, error);
    if (!bWritable)
    {
        (void)MessageBox(CText(IDS_UNABLE_TO_CREATE, true), strCaption, MB_ICONSTOP);
        m_editPath.SetFocus();
        m_editPath.SetSel(0, -1);
        return false;
    }
    return true;
}

void CSatelliteUpdateDlg::OnOK()
{
    // A second OK during a run would replace the worker that is still busy.
    if (m_pWorker)
        return;
    CText strPath;
    m_editPath.GetWindowText(strPath);
    // Checked before Start, so that a refused folder never gets as far as making a worker.
    if (m_bCentral && !CheckTargetFolder(strPath))
        return;
    Start(strPath);
}

void CSatelliteUpdateDlg::Start(const CText& strPath)
{
    const CText strCaption(m_bCentral ? IDS_EXPORT_CAPTION : IDS_IMPORT_CAPTION, true);
    try
    {
        // Still true after a cancelled run; it must be cleared before the worker gets its address,
        // or the new run would begin with the stop already asked for.
        m_bAbort = false;
        if (m_bCentral)
        {
            // BindComponent answers a void pointer, so the type in the cast and the interface name
            // in the call must agree; the compiler cannot check it.
            auto* p = static_cast<IMobileCirculationExport*>(
                BindComponent(m_pWorker, "1059", "IMobileCirculationExport", CText(IDS_EXPORT_NO_COMPONENT, true),
                              CText(IDS_EXPORT_NO_INTERFACE, true), strCaption));
            p->SetProgress(&m_progress);
            p->SetTargetPath(strPath);
        }
        else
        {
            auto* p = static_cast<IMobileCirculationImport*>(
                BindComponent(m_pWorker, "1057", "IMobileCirculationImport", CText(IDS_IMPORT_NO_COMPONENT, true),
                              CText(IDS_IMPORT_NO_INTERFACE, true), strCaption));
            p->SetProgress(&m_progress);
            p->SetSourcePath(strPath);
        }
        // The path is kept as it was when the run began, and OnComponentDone saves this copy
        // rather than reading the edit box again.
        m_sPath = strPath;
        (void)m_pWorker->SetAbortPtr(&m_bAbort);
        m_pWorker->UpdateState(nullptr);
        // A refused start is thrown so that it shares the clean-up and the message of the binding
        // failures below.
        if (!m_pWorker->Invoke(GetSafeHwnd()))
            throw CQorException(4, CText(m_bCentral ? IDS_EXPORT_RUN_FAILED : IDS_IMPORT_RUN_FAILED, true),
                                strCaption);
    }
    catch (const CException& error)
    {
        // A set m_pWorker means a run in progress, so after a failed start it must be emptied or
        // OnOK would ignore the operator from then on.
        m_pWorker.reset();
        (void)error.ReportError(MB_ICONSTOP);
        return;
    }
    // Reached only once the worker has started; a failed start returns above with the controls as
    // they were.
    EnableControls(FALSE);
}

// During a run the dialog stays open and only the flag is raised. The worker ends in its own time
// and OnComponentDone tidies up, after which Cancel closes the dialog.
void CSatelliteUpdateDlg::OnCancel()
{
    if (m_pWorker)
    {
        if (!m_bCentral)
            if (CWnd* p = GetDlgItem(IDCANCEL))
                p->EnableWindow(FALSE);
        m_bAbort = true;
        return;
    }
    CQorDlg::OnCancel();
}

LRESULT CSatelliteUpdateDlg::OnComponentDone(WPARAM, LPARAM lParam)
{
    // A message that comes when no worker is held, or that names another component, is ignored, so
    // it cannot end the present run.
    if (!m_pWorker || reinterpret_cast<CQorComponent*>(lParam) != m_pWorker.get())
        return 0;
    if (m_pWorker->m_bSucceeded == 1)
    {
        // Only a successful run changes the remembered folder; after a failure the earlier one is
        // still offered.
        CQorControl::m_sParams.SetMCDBPath(m_sPath);
        // The update stands; only its folder is not offered next time.
        SSaveFailure failure;
        if (!CQorControl::m_sParams.SaveL2Appl(&failure))
            ShowSettingsNotSaved(*this, failure, IDS_FOLDER_NOT_KEPT,
                                 m_bCentral ? IDS_SATELLITE_UPDATE : IDS_UPDATE_FROM_CENTRAL);
        if (m_bCentral)
            (void)MessageBox(CText(IDS_EXPORT_COMPLETED, true), CText(IDS_SATELLITE_UPDATE, true),
                             MB_ICONINFORMATION);
        else
            (void)MessageBox(CText(IDS_IMPORT_COMPLETED, true), CText(IDS_UPDATE_FROM_CENTRAL, true));
    }
    else
    {
        (void)MessageBox(m_pWorker->GetReason(), CText(m_bCentral ? IDS_EXPORT_ERROR : IDS_IMPORT_ERROR, true),
                         MB_ICONSTOP);
    }
    // The worker has to last until GetReason has been read, and has to be gone before
    // EnableControls, whose OnChangePath keeps OK disabled as long as one is held.
    m_pWorker.reset();
    EnableControls(TRUE);
    return 0;
}
