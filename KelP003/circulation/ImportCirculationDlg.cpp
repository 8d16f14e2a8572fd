// The import circulation dialog: controls, the run's checks, the encoding
// test, the due-date cache, the daily counters and closing. The grammar and
// the transactions are in ImportCirculationDlgLines.cpp; see the header for
// how a run goes.
#include "circulation/ImportCirculationDlg.h"

#include "CircMessages.h"
#include "CircTexts.h"
#include "circulation/ImportReportDlg.h"
#include "circulation/LRecirc.h"
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"

#include "LocaleTextFile.h"
#include "QORDB32/CommitBatch.h"
#include "QORDB32/KeepTablesOpen.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "win/TextUnicode.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "win/FileDialog.h"
#include "win/ProgramLog.h"
#include "win/Path.h"

#include <filesystem>
#include <system_error>

namespace
{
// Runs only between runs: OnOK stops it and ReturnToIdle starts it again. Each tick lets
// UpdateProcessButton decide afresh whether Process may be pressed.
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleTimerMs = 500;
// Paces the entry box during a file run, so that a fast file does not repaint it for every
// barcode; see ShowToken.
constexpr UINT_PTR kShowTimer = 2;
constexpr UINT kShowTokenMs = 100;
// Bytes read ahead to test a file's encoding.
constexpr unsigned kEncodingProbe = 1024;
constexpr int kDateLength = 10;

constexpr unsigned IDS_DATA_FILES = 5804;
constexpr unsigned IDS_ALL_FILES = 5805;
constexpr unsigned IDS_INVALID_UNAUTH_DUE = 5817;
constexpr unsigned IDS_INVALID_UNAUTH_DUE_CAPTION = 5818;
constexpr unsigned IDS_INVALID_DATE = 5819;
constexpr unsigned IDS_INVALID_DATE_CAPTION = 5820;
constexpr unsigned IDS_INVALID_PARAMETER = 5821;
constexpr unsigned IDS_INVALID_PARAMETER_CAPTION = 5822;
constexpr unsigned IDS_LOCALE_MISMATCH = 5823;
constexpr unsigned IDS_LOCALE_MISMATCH_CAPTION = 5824;
constexpr unsigned IDS_FILE_DOES_NOT_EXIST = 5825;
constexpr unsigned IDS_FILE_OPEN = 5826;
constexpr unsigned IDS_NO_ERROR_TABLE = 5828;
constexpr unsigned IDS_REPORT_REASON = 5835;
constexpr const char* kReportLayout = "RZEMAR\\REMOTR01.ZMT";

// Each title serves twice, as the caption of its group box and as the pszGroup by which the
// controls name that box, so both uses must share one constant.
constexpr const char* kDateGroup = "Transaction Date";
constexpr const char* kMethodGroup = "Entry Method";
constexpr const char* kUnauthGroup = "Unauthorised Loans";

// The boxes of both entry methods and Process start disabled. OnDirect or OnFile enables one half
// once a method is chosen, and the idle timer enables Process when the input is complete. Nine
// digits at most keep the line and column numbers within an int.
const DLGITEM s_items5801[] = {
    {.nKind = DLG_GROUPBOX, .pszText = kDateGroup},
    {.nID = IDC_IMPORT_DATE_LABEL, .nKind = DLG_STATIC,
     .pszText = "Date\nThe date that the transactions were performed on", .pszGroup = kDateGroup},
    {.nID = IDC_IMPORT_DATE, .nKind = DLG_DATEEDIT, .pszTip = "The date that the transactions were performed on",
     .pszGroup = kDateGroup},
    {.nKind = DLG_GROUPBOX, .pszText = kMethodGroup},
    {.nID = IDC_IMPORT_DIRECT, .nKind = DLG_RADIO, .pszText = "Direct",
     .pszTip = "Accept entry directly from a barcode reader with a keyboard interface", .dwStyle = WS_GROUP,
     .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_FILE, .nKind = DLG_RADIO, .pszText = "File",
     .pszTip = "Accept entry from a file which has been downloaded from a barcode reader or satellite circulation",
     .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_ENTRY_LABEL, .nKind = DLG_STATIC,
     .pszText = "Enter barcode\nEnter or SCAN the barcode or command word to be processed", .dwStyle = WS_DISABLED,
     .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_ENTRY, .nKind = DLG_EDIT,
     .pszTip = "Enter or SCAN the barcode or command word to be processed", .dwStyle = WS_DISABLED,
     .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_FILE_NAME_LABEL, .nKind = DLG_STATIC, .pszText = "File name\nEnter file name to process",
     .dwStyle = WS_DISABLED, .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_FILE_NAME, .nKind = DLG_EDIT, .pszTip = "Enter file name to process",
     .dwStyle = WS_DISABLED | ES_AUTOHSCROLL, .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_LINE_LABEL, .nKind = DLG_STATIC, .pszText = "Start line\nLine number to start processing from",
     .dwStyle = WS_DISABLED, .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_LINE, .nKind = DLG_EDIT, .pszTip = "Line number to start processing from",
     .dwStyle = WS_DISABLED | ES_NUMBER, .pszGroup = kMethodGroup, .nLimit = 9},
    {.nID = IDC_IMPORT_COLUMN_LABEL, .nKind = DLG_STATIC, .pszText = "Start column\nColumn first barcode is on",
     .dwStyle = WS_DISABLED, .pszGroup = kMethodGroup},
    {.nID = IDC_IMPORT_COLUMN, .nKind = DLG_EDIT, .pszTip = "Column first barcode is on",
     .dwStyle = WS_DISABLED | ES_NUMBER, .pszGroup = kMethodGroup, .nLimit = 9},
    {.nKind = DLG_GROUPBOX, .pszText = kUnauthGroup},
    {.nID = IDC_IMPORT_UNAUTH_DUE_LABEL, .nKind = DLG_STATIC,
     .pszText = "Due Date\nThe due date to be assigned to resources normally considered unauthorised",
     .pszGroup = kUnauthGroup},
    {.nID = IDC_IMPORT_UNAUTH_DUE, .nKind = DLG_DATEEDIT,
     .pszTip = "The due date to be assigned to resources normally considered unauthorised", .pszGroup = kUnauthGroup},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Process", .pszTip = "Process the circulation information now",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDC_IMPORT_FIND_FILE, .nKind = DLG_BUTTON, .pszText = "&Find file", .pszTip = "Find the file to load",
     .dwStyle = BS_ICON},
    {.nID = IDC_IMPORT_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg5801(IDD_IMPORT_CIRCULATION, "Import circulation: Circulate: Circulation: Kel",
                                s_items5801);

// Uses the overload that reports through an error code, so a malformed path or an unreachable
// drive counts as no file instead of throwing while the operator types. A folder is not a regular
// file, so a path that names only a folder does not enable Process.
bool FileExists(const CText& strName)
{
    std::error_code error;
    return std::filesystem::is_regular_file(CPath::MapPath(strName.c_str()), error);
}
} // namespace

CImportCirculationDlg::CImportCirculationDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_IMPORT_CIRCULATION, pParent, 1, pPermission),
      m_pCalendar(std::make_unique<CLCalendr>()),
      m_pBorrow(std::make_unique<CLBorrow>()),
      m_pBorrBarcode(std::make_unique<CBorrBarcode>()),
      m_pCopyBRLK(std::make_unique<CCopyBarcode>()),
      m_pErrors(std::make_unique<CLRecirc>())
{
    MapCommand(IDC_IMPORT_DIRECT, BN_CLICKED, &CImportCirculationDlg::OnDirect);
    MapCommand(IDC_IMPORT_FILE, BN_CLICKED, &CImportCirculationDlg::OnFile);
    MapCommand(IDC_IMPORT_FIND_FILE, BN_CLICKED, &CImportCirculationDlg::OnFindFile);
    MapCommand(IDC_IMPORT_FILE_NAME, EN_CHANGE, &CImportCirculationDlg::OnChangeFileName);
    MapCommand(IDC_IMPORT_ENTRY, EN_CHANGE, &CImportCirculationDlg::OnChangeEntry);
    MapCommand(IDC_IMPORT_DATE, EN_UPDATE, &CImportCirculationDlg::OnUpdateDate);
    MapCommand(IDC_IMPORT_UNAUTH_DUE, EN_UPDATE, &CImportCirculationDlg::OnUpdateUnauthDue);
    MapMessage(WM_TIMER, &CImportCirculationDlg::OnTimer);
    MapMessage(WM_CIRC_PROMPT, &CImportCirculationDlg::OnPrompt);
    MapMessage(WM_CIRC_RESERVE_PROMPT, &CImportCirculationDlg::OnPrompt);
    MapMessage(WM_CIRC_NOTICE, &CImportCirculationDlg::OnNotice);
    MapMessage(WM_CIRC_RESERVE_NOTICE, &CImportCirculationDlg::OnNotice);
    MapMessage(WM_CIRC_WORKER_STATUS, &CImportCirculationDlg::OnWorkerStatus);
    MapMessage(WM_CIRC_SECURITY_COMMAND, &CImportCirculationDlg::OnIgnored);
    MapMessage(WM_CIRC_ENABLE_CONTROL, &CImportCirculationDlg::OnIgnored);
    MapMessage(WM_CIRC_SHOW_RETURN, &CImportCirculationDlg::OnShowWait);
    MapMessage(WM_CIRC_SHOW_RESOURCE_BOX, &CImportCirculationDlg::OnShowWait);
    MapMessage(WM_CIRC_REMOVE_LOAN, &CImportCirculationDlg::OnRemoveLoan);
}

// The details go first because they point to the helper and use the dialog's data. The error table
// is closed before it is erased, and by then OnCancel has already shown its records.
CImportCirculationDlg::~CImportCirculationDlg()
{
    m_pLoanDetail.reset();
    m_pReturnDetail.reset();
    m_pFile.reset();
    if (m_pErrors)
    {
        m_pErrors->Close();
        if (m_bErrorTable)
            (void)m_pErrors->EraseTable();
        m_pErrors.reset();
    }
}

void CImportCirculationDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IMPORT_FILE, m_radioFile);
    DDX_Control(pDX, IDC_IMPORT_DATE, m_editDate);
    DDX_Control(pDX, IDC_IMPORT_DATE_LABEL, m_stDate);
    DDX_Control(pDX, IDC_IMPORT_UNAUTH_DUE, m_editUnauthDue);
    DDX_Control(pDX, IDC_IMPORT_UNAUTH_DUE_LABEL, m_stUnauthDue);
    DDX_Control(pDX, IDC_IMPORT_DIRECT, m_radioDirect);
    DDX_Control(pDX, IDC_IMPORT_ENTRY, m_editDirect);
    DDX_Control(pDX, IDOK, m_btnProcess);
    DDX_Control(pDX, IDC_IMPORT_FIND_FILE, m_btnFindFile);
    DDX_Control(pDX, IDC_IMPORT_COLUMN, m_editColumn);
    DDX_Control(pDX, IDC_IMPORT_FILE_NAME, m_editFileName);
    DDX_Control(pDX, IDC_IMPORT_LINE, m_editLine);
    DDX_Control(pDX, IDC_IMPORT_COLUMN_LABEL, m_stColumn);
    DDX_Control(pDX, IDC_IMPORT_ENTRY_LABEL, m_stDirect);
    DDX_Control(pDX, IDC_IMPORT_FILE_NAME_LABEL, m_stFileName);
    DDX_Control(pDX, IDC_IMPORT_LINE_LABEL, m_stLine);
    // The radio group begins at Direct, which carries WS_GROUP, so the value is the button's place
    // in the group. METHOD_DIRECT and METHOD_FILE have to follow the order of the two buttons.
    DDX_Radio(pDX, IDC_IMPORT_DIRECT, m_nEntryMethod);
}

// Opens everything a run needs before the idle timer starts, so a failed table ends the dialog
// with no timer polling it.
int CImportCirculationDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_btnFindFile.SendMessage(BM_SETIMAGE, IMAGE_ICON,
                              reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_BINOCULARS")));
    try
    {
        m_pCalendar->MustUse(1, 1);
        m_pBorrBarcode->MustUse(1, 1);
        // An item is looked up through the helper's copy view, where the
        // transaction it starts finds it standing (FindItem).
        if (!m_circHelper.OpenCopyBarcode())
            return 0;
        m_pBorrow->MustUse(1, 1);
        // A reservation's copy is read for its BRLK alone: the whole record
        // would be read right after the previous line's commit, when
        // nothing read before stands. (Named before opening, the fields are
        // read from the first seek on.)
        m_pCopyBRLK->SetFieldList({"BRLK"});
        m_pCopyBRLK->MustUse(1, 1);
    }
    catch (const CException&)
    {
        return 0; // ends the dialog with 3
    }
    // The table behind the report that OnCancel shows. It must be both created and opened;
    // m_bErrorTable remembers this for OnCancel and for the destructor, which erases the table.
    m_bErrorTable = m_pErrors->CreateTable() && m_pErrors->Use(1, 0);
    if (!m_bErrorTable)
    {
        MessageBox(CText(IDS_NO_ERROR_TABLE, true).c_str(), CText(IDS_FILE_OPEN, true).c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    (void)SetTimer(GetSafeHwnd(), kIdleTimer, kIdleTimerMs);
    m_editLine.SetWindowText("1");
    m_editColumn.SetWindowText("1");
    // The counts run on across all runs of the dialog. They leave memory through BookCounters,
    // when the transaction date changes or the dialog closes.
    m_nLoans = 0;
    m_nRenewals = 0;
    return 1;
}

// Fills the due-date map for today but leaves m_dTransDate alone. While that date is empty, OnOK
// loads the map again for the date the operator settled on.
void CImportCirculationDlg::PostInitDialog()
{
    const CDate today = CDate::GetSysDate();
    m_editDate.SetWindowText(today);
    m_editUnauthDue.SetWindowText(today);
    LoadDueDates(today);
    m_editDate.LimitText(kDateLength);
    m_editUnauthDue.LimitText(kDateLength);
    m_editFileName.SetWindowText(CQorControl::m_sParams.GetMCTransInPath().c_str());
}

// ---- controls ---------------------------------------------------------------

void CImportCirculationDlg::OnDirect()
{
    m_stFileName.EnableWindow(FALSE);
    m_stLine.EnableWindow(FALSE);
    m_stColumn.EnableWindow(FALSE);
    m_editFileName.EnableWindow(FALSE);
    m_editLine.EnableWindow(FALSE);
    m_editColumn.EnableWindow(FALSE);
    m_stDirect.EnableWindow(TRUE);
    m_editDirect.EnableWindow(TRUE);
    // Comes last, because a box that is still disabled cannot take the focus.
    SelectAll(m_editDirect);
}

void CImportCirculationDlg::OnFile()
{
    m_stFileName.EnableWindow(TRUE);
    m_stLine.EnableWindow(TRUE);
    m_stColumn.EnableWindow(TRUE);
    m_editFileName.EnableWindow(TRUE);
    m_editLine.EnableWindow(TRUE);
    m_editColumn.EnableWindow(TRUE);
    m_editDirect.EnableWindow(FALSE);
    m_stDirect.EnableWindow(FALSE);
    // A name that was set while File was not chosen has not been tested, since OnChangeFileName
    // returns early then. Testing it here keeps m_bFileValid from describing an older name.
    OnChangeFileName();
    SelectAll(m_editFileName);
}

void CImportCirculationDlg::OnFindFile()
{
    const CText strFilter = CText(IDS_DATA_FILES, true) + " (*.dat)|*.dat|" + CText(IDS_ALL_FILES, true) +
                            " (*.*)|*.*||";
    // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory, on which
    // relative paths elsewhere depend.
    CFileDialog dialog(TRUE, "dat", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       strFilter.c_str(), this);
    (void)dialog.DoModal();
    const CText strPath = dialog.GetPathName();
    m_editFileName.SetWindowText(strPath.c_str());
    if (strPath.IsEmpty())
    {
        SetDefID(IDC_IMPORT_FIND_FILE);
        return;
    }
    SetDefID(IDOK);
    // The radio buttons must show File before OnFile runs: it calls OnChangeFileName, which tests
    // the name only when the File button is checked.
    m_nEntryMethod = METHOD_FILE;
    UpdateData(FALSE);
    OnFile();
}

// Tests the disk once per change and keeps the answer in m_bFileValid, so that the idle timer,
// which ticks twice a second, need not look at the file again.
void CImportCirculationDlg::OnChangeFileName()
{
    if (!IsDlgButtonChecked(IDC_IMPORT_FILE))
        return;
    CText strName;
    m_editFileName.GetWindowText(strName);
    m_bFileValid = !strName.IsEmpty() && FileExists(strName);
    SetDefID(m_bFileValid ? IDOK : IDC_IMPORT_FIND_FILE);
}

// With an empty box Cancel becomes the default, so Enter leaves the dialog instead of starting a
// run on nothing.
void CImportCirculationDlg::OnChangeEntry()
{
    SetDefID(m_editDirect.GetWindowTextLength() > 0 ? IDOK : IDCANCEL);
}

void CImportCirculationDlg::OnUpdateDate()
{
    (void)m_editDate.OnUpdate();
}

void CImportCirculationDlg::OnUpdateUnauthDue()
{
    (void)m_editUnauthDue.OnUpdate();
}

LRESULT CImportCirculationDlg::OnTimer(WPARAM wParam, LPARAM)
{
    if (wParam == kIdleTimer)
        UpdateProcessButton();
    else if (wParam == kShowTimer)
    {
        if (m_bTokenPending)
            ShowPendingToken();
        else
        {
            // Nothing new for a whole period: the next token shows at once.
            (void)KillTimer(GetSafeHwnd(), kShowTimer);
            m_bShowTimer = false;
        }
    }
    return 0;
}

// Shows the barcode or command word being worked on. Outside a running file run it appears at
// once; within one, at most one appears per timer period. With tokens at 0, 30 and 60 ms, the
// first shows at once, the second is overwritten while it waits, the third shows at the 100 ms
// tick, and a tick at 200 ms with nothing new stops the timer.
void CImportCirculationDlg::ShowToken(const CText& strToken)
{
    if (!IsOpen())
        return;
    m_sPendingToken = strToken;
    m_bTokenPending = true;
    if (m_nRunMethod != METHOD_FILE || m_nState != STATE_RUNNING)
    {
        ShowPendingToken();
        return;
    }
    // The token stays in m_sPendingToken for the next tick, replacing any that was still waiting.
    if (m_bShowTimer)
        return;
    ShowPendingToken();
    // If no timer could be started the flag stays false, and the next token shows at once instead
    // of waiting for a tick that never comes.
    m_bShowTimer = SetTimer(GetSafeHwnd(), kShowTimer, kShowTokenMs) != 0;
}

void CImportCirculationDlg::ShowPendingToken()
{
    if (!m_bTokenPending)
        return;
    m_bTokenPending = false;
    if (IsOpen())
        m_editDirect.SetWindowText(m_sPendingToken.c_str());
}

// Called from the idle timer, because Process depends on several boxes at once: both dates, the
// chosen method and that method's own fields. With neither method checked it stays off.
void CImportCirculationDlg::UpdateProcessButton()
{
    if (!IsOpen())
        return;
    bool bEnable = false;
    // A run in progress keeps Process off: a second run would replace the
    // detail and the file that the running transaction still uses.
    if (m_nState == STATE_IDLE && m_editDate.IsValid() && m_editUnauthDue.IsValid())
    {
        if (IsDlgButtonChecked(IDC_IMPORT_DIRECT))
            bEnable = m_editDirect.GetWindowTextLength() > 0;
        else if (IsDlgButtonChecked(IDC_IMPORT_FILE))
            bEnable = m_editLine.GetWindowTextLength() > 0 && m_editColumn.GetWindowTextLength() > 0 && m_bFileValid;
    }
    // Touches the button only when its state has to change, so the regular ticks cause no needless
    // repainting.
    if ((m_btnProcess.IsWindowEnabled() != 0) != bEnable)
        m_btnProcess.EnableWindow(bEnable ? TRUE : FALSE);
}

// Switching off covers both entry methods, whichever is checked; switching on brings back only the
// half of the checked one. With Direct checked, EnableControls(1) leaves the file name, line and
// column boxes as they were.
void CImportCirculationDlg::EnableControls(int bEnable)
{
    if (!IsOpen())
        return;
    const BOOL b = bEnable ? TRUE : FALSE;
    if (IsDlgButtonChecked(IDC_IMPORT_FILE) || !bEnable)
    {
        if (bEnable)
        {
            m_stFileName.EnableWindow(TRUE);
            m_stLine.EnableWindow(TRUE);
            m_stColumn.EnableWindow(TRUE);
        }
        m_editColumn.EnableWindow(b);
        m_editLine.EnableWindow(b);
        m_editFileName.EnableWindow(b);
    }
    if (IsDlgButtonChecked(IDC_IMPORT_DIRECT) || !bEnable)
    {
        if (bEnable)
            m_stDirect.EnableWindow(TRUE);
        m_editDirect.EnableWindow(b);
    }
    m_radioDirect.EnableWindow(b);
    m_radioFile.EnableWindow(b);
    // Callers also switch the controls on while a transaction is still running, so Process needs
    // the idle state as well. ReturnToIdle therefore sets the state before it calls here.
    m_btnProcess.EnableWindow(bEnable && m_nState == STATE_IDLE ? TRUE : FALSE);
    m_btnFindFile.EnableWindow(b);
    m_editUnauthDue.EnableWindow(b);
    m_editDate.EnableWindow(b);
}

void CImportCirculationDlg::SelectAll(CWnd& box)
{
    if (!IsOpen())
        return;
    // With the whole text selected, the next scan or keystroke replaces the old entry instead of
    // being added to it.
    box.SetFocus();
    box.SendMessage(EM_SETSEL, 0, -1);
    box.SendMessage(EM_SCROLLCARET, 0, 0);
}

// ---- the run ------------------------------------------------------------------

void CImportCirculationDlg::ReturnToIdle(CWnd* pFocus)
{
    // Dropping the file is also the sign by which the loop in ReadNextLine sees that the run has
    // ended.
    if (m_pFile)
    {
        m_pFile->Abort();
        m_pFile.reset();
    }
    // The batch ends first, which makes the run's commits durable while the tables are still held
    // open. The spare views follow, and the hold on the tables is released last.
    m_pCommitBatch.reset();
    m_spareViews = CTransactionDetail::SViews();
    m_pTablesKept.reset();
    m_nState = STATE_IDLE;
    if (m_bShowTimer)
    {
        (void)KillTimer(GetSafeHwnd(), kShowTimer);
        m_bShowTimer = false;
    }
    // With the show timer stopped no tick will come, so a token still waiting is shown now;
    // otherwise the box would end on an earlier barcode.
    ShowPendingToken();
    EnableControls(1);
    if (!IsOpen())
        return;
    // Without a box from the caller, the focus goes by the method the run was started with. The
    // radio buttons are no guide, as they can be switched while a transaction runs.
    SelectAll(pFocus ? *pFocus : (m_nRunMethod == METHOD_DIRECT ? m_editDirect : m_editFileName));
    (void)SetTimer(GetSafeHwnd(), kIdleTimer, kIdleTimerMs);
}

// Runs one step of a run and brings the dialog back to idle if it throws. Exceptions thrown as
// pointers are deleted here after they are reported; those thrown by value need no deleting.
// Anything that is not a CException is passed on, but only once the dialog is idle again.
void CImportCirculationDlg::RunGuarded(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (CException* pException)
    {
        // A transaction that could not start: the operator is told, and
        // the dialog can be used or closed again. What the run committed
        // is made durable before anyone is asked anything.
        m_pCommitBatch.reset();
        // The flags are cleared before the report, because its message box dispatches messages and
        // handlers can run while it is open.
        m_bTransaction = false;
        m_bReserving = false;
        pException->ReportError();
        pException->Delete();
        ReturnToIdle();
    }
    catch (const CException& e)
    {
        m_pCommitBatch.reset();
        m_bTransaction = false;
        m_bReserving = false;
        e.ReportError();
        ReturnToIdle();
    }
    catch (...)
    {
        m_bTransaction = false;
        m_bReserving = false;
        ReturnToIdle();
        throw;
    }
}

// Starts a run from the boxes. The checks go from the dates to the method's own fields, and each
// refusal passes through ReturnToIdle, which undoes the switch to running and restarts the idle
// timer.
void CImportCirculationDlg::OnOK()
{
    if (m_nState != STATE_IDLE)
        return;
    // Set before the first message box: such a box dispatches messages, and a second OnOK arriving
    // meanwhile must find the run already on.
    m_nState = STATE_RUNNING;
    (void)KillTimer(GetSafeHwnd(), kIdleTimer);
    EnableControls(0);
    UpdateData(TRUE);
    // A copy for the whole run, because the radio buttons are enabled again while a transaction
    // runs and a new choice must not change how the current run goes on.
    m_nRunMethod = m_nEntryMethod;

    const CDate today = CDate::GetSysDate();
    CDate unauthDue;
    // Measured against the system date, not the transaction date. On 10 June a due date of 10 June
    // passes and 9 June is refused, even for transactions made on 1 June.
    if (!m_editUnauthDue.GetWindowText(unauthDue) || unauthDue.IsEmpty() || unauthDue < today)
    {
        MessageBox(CText(IDS_INVALID_UNAUTH_DUE, true).c_str(), CText(IDS_INVALID_UNAUTH_DUE_CAPTION, true).c_str(),
                   MB_ICONHAND);
        ReturnToIdle(&m_editUnauthDue);
        return;
    }
    CDate transDate;
    if (!m_editDate.GetWindowText(transDate) || transDate.IsEmpty())
    {
        MessageBox(CText(IDS_INVALID_DATE, true).c_str(), CText(IDS_INVALID_DATE_CAPTION, true).c_str(), MB_ICONHAND);
        ReturnToIdle(&m_editDate);
        return;
    }
    m_dUnauthDue = unauthDue;
    // An unchanged date keeps both map and counts: two runs for 1 June with 3 and 4 loans stand at
    // 7. A change to 2 June first books those 7 to 1 June.
    if (m_dTransDate.IsEmpty() || transDate != m_dTransDate)
    {
        // Loans of the old date go to its own day; a day missing from the
        // calendar keeps them counted until one that exists takes them.
        if (m_nLoans > 0 && !m_dTransDate.IsEmpty() && BookCounters(m_dTransDate, m_nLoans, 0))
            m_nLoans = 0;
        // Replaced only after the old date has been used for booking. The map must then be rebuilt
        // before any line is processed, because the loan worker takes its due dates from it.
        m_dTransDate = transDate;
        LoadDueDates(m_dTransDate);
    }

    if (m_nRunMethod == METHOD_DIRECT)
    {
        // The entry box is treated as a file of one line, with nothing skipped and reading from
        // the first column.
        m_editDirect.GetWindowText(m_sLine);
        m_nSkipLines = 0;
        m_nColumn = 0;
        RunGuarded([this] {
            // On false there is nothing left to do here, as ProcessLine has already returned the
            // dialog to idle.
            if (ProcessLine())
            {
                // The transaction runs on; its end returns to idle.
                EnableControls(1);
                SelectAll(m_editDirect);
            }
        });
        return;
    }

    CText strLine;
    CText strColumn;
    m_editLine.GetWindowText(strLine);
    m_editColumn.GetWindowText(strColumn);
    const int nLine = strLine.AsInt();
    const int nColumn = strColumn.AsInt();
    if (nLine - 1 < 0 || nColumn - 1 < 0)
    {
        MessageBox(CText(IDS_INVALID_PARAMETER, true).c_str(), CText(IDS_INVALID_PARAMETER_CAPTION, true).c_str(),
                   MB_ICONHAND);
        ReturnToIdle();
        return;
    }
    m_nSkipLines = nLine - 1;
    m_nColumn = nColumn - 1;
    CText strName;
    m_editFileName.GetWindowText(strName);
    RunFile(strName);
}

// Opens the file twice: once raw, to judge the encoding from its first bytes, and once with the
// encoding found. Both times other programs may keep the file open. It returns as soon as a line
// has started a transaction, with the rest of the file still unread.
void CImportCirculationDlg::RunFile(const CText& strName)
{
    bool bUtf16 = false;
    try
    {
        CLocaleTextFile probe(strName.c_str(), CLocaleTextFile::modeRead | CLocaleTextFile::shareDenyNone, 0);
        unsigned char aBytes[kEncodingProbe];
        const unsigned nRead = probe.ReadBytes(aBytes, kEncodingProbe);
        probe.Close();
        // Only the bytes actually read are tested. For a file of 300 bytes the remainder of the
        // buffer holds no defined values.
        bUtf16 = IsTextUnicode(aBytes, nRead);
    }
    catch (CFileException* pException)
    {
        pException->Delete();
        MessageBox(CText(IDS_FILE_DOES_NOT_EXIST, true).c_str(), CText(IDS_FILE_OPEN, true).c_str(),
                   MB_ICONEXCLAMATION);
        ReturnToIdle();
        return;
    }
    // A locale setting of -1 stands for UTF-16. The question appears only when file and setting
    // disagree, and Yes merely lets the run go on: the encoding found in the file still decides
    // how it is read.
    const bool bUtf16Setting = CQorControl::m_sParams.GetLocale() == -1;
    if (bUtf16 != bUtf16Setting &&
        MessageBox(CText(IDS_LOCALE_MISMATCH, true).c_str(), CText(IDS_LOCALE_MISMATCH_CAPTION, true).c_str(),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        ReturnToIdle();
        return;
    }

    // The file is read as what it is: a UTF-16 file (one written by the
    // circulation export) converted, any other byte for byte.
    m_pFile.reset();
    try
    {
        m_pFile = std::make_unique<CLocaleTextFile>(strName.c_str(),
                                                    CLocaleTextFile::modeRead | CLocaleTextFile::shareDenyNone,
                                                    bUtf16 ? CLocaleTextFile::LOCALE_UTF16 : 0);
    }
    catch (CFileException* pException)
    {
        pException->Delete();
        MessageBox(CText(IDS_FILE_DOES_NOT_EXIST, true).c_str(), CText(IDS_FILE_OPEN, true).c_str(),
                   MB_ICONEXCLAMATION);
        ReturnToIdle();
        return;
    }
    // The run's first write. On a full disk nothing is processed: every
    // transaction of the file would fail the same way. Any other failure
    // (another desk writing just then) costs only the name for next time,
    // which stays to be saved with the next settings saved: the log says so.
    CQorControl::m_sParams.SetMCTransInPath(strName.c_str());
    SSaveFailure failure;
    if (!CQorControl::m_sParams.SaveL2Appl(&failure))
    {
        if (failure.bDiskFull)
        {
            MessageBox(CText(IDS_DISK_FULL_NOT_RECORDED, true).c_str(), CText(IDS_DISK_FULL, true).c_str(),
                       MB_ICONEXCLAMATION);
            ReturnToIdle();
            return;
        }
        CText strLine;
        strLine.Format(CText(IDS_FOLDER_NOT_KEPT, true).c_str(), failure.strReason.c_str());
        CProgramLog::Write(strLine.c_str());
    }
    // Created after the last question to the operator, so neither is held while a message box
    // waits. Every way out of the run has to end the batch: ReturnToIdle does, and RunGuarded does
    // so before it reports a failure. Direct entry runs without a batch.
    m_pCommitBatch = std::make_unique<CCommitBatch>();
    m_pTablesKept = std::make_unique<CKeepTablesOpen>();
    RunGuarded([this] {
        if (ReadNextLine())
        {
            // A transaction runs on; the controls come back as the run
            // began, Process off until the file is done.
            EnableControls(1);
            SelectAll(m_editFileName);
        }
    });
}

// Reads on until a line starts a transaction, then returns true with the file standing at the
// following line for the next call. Lines that start none are passed within the loop. False means
// that the run is over.
bool CImportCirculationDlg::ReadNextLine()
{
    if (!m_pFile)
    {
        ReturnToIdle();
        return false;
    }
    try
    {
        for (;;)
        {
            // Both tests are needed. A length of 0 alone may be an empty line in the middle of the
            // file, and end of file alone may come with a last line that has no line break and
            // must still be processed.
            if (m_pFile->ReadLine(m_sLine) == 0 && m_pFile->IsEndOfFile())
                break;
            if (m_nSkipLines >= 1)
            {
                --m_nSkipLines;
                continue;
            }
            if (ProcessLine())
                return true;
            if (!m_pFile)
                return false; // the run was ended meanwhile
        }
    }
    catch (...)
    {
        // A read that fails or a transaction that cannot start: the file
        // goes; the caller shows the failure and returns to idle.
        m_pFile.reset();
        m_nState = STATE_IDLE;
        throw;
    }
    ReturnToIdle(&m_editFileName);
    return false;
}

// True when the line started a transaction. In direct entry the line is the whole run, so without
// a transaction the run ends here; in a file run ReadNextLine simply takes the next line.
bool CImportCirculationDlg::ProcessLine()
{
    const bool bStarted = InterpretLine();
    if (!bStarted && m_nRunMethod != METHOD_FILE)
        ReturnToIdle(&m_editDirect);
    return bStarted;
}

void CImportCirculationDlg::LoadDueDates(const CDate& base)
{
    CLDueDate rules;
    CLBorrCat categories;
    CLCalendr calendar;
    if (!rules.Use(0, 1) || !categories.Use(0, 1) || !calendar.Use(0, 1))
    {
        // An empty map stops every loan, since a pair missing from it may not be borrowed. Keeping
        // the old map would give loans the due dates of another day.
        m_mapDueDates.clear();
        return;
    }
    LoadDueDateCache(base, rules, categories, &calendar, m_mapDueDates);
}

// Counts in memory only and returns the number added, not the total: with 5 loans counted,
// AddLoans(2) leaves 7 and returns 2.
int CImportCirculationDlg::AddLoans(int n)
{
    m_nLoans += n;
    return n;
}

// Adds the counts to the calendar record of the given day. False means that nothing was committed,
// so the caller must keep its counts; it also comes back when the day is not in the calendar or
// its record cannot be locked.
bool CImportCirculationDlg::BookCounters(const CDate& date, int nLoans, int nRenewals)
{
    const CText strDay = date.Export(-2);
    // A write that fails (a full disk) books nothing: the loans stay
    // counted for a later booking, and Process and closing go on.
    try
    {
        if (!m_pCalendar->IsOpen() || !m_pCalendar->Seek(m_pCalendar->Key(strDay.c_str())))
            return false;
        CDBTransaction transaction("count the imported loans");
        CLogFileScope log(*m_pCalendar, strDay.c_str());
        if (!log.IsOpen() || !m_pCalendar->Lock(1, -1))
            return false;
        {
            // Lets the lock go on every way out of the block, also when a Replace throws. A
            // failing Unlock is swallowed because an exception leaving a destructor would end the
            // program.
            struct SUnlock
            {
                CLCalendr& calendar;
                ~SUnlock()
                {
                    try
                    {
                        calendar.Unlock(-1);
                    }
                    catch (const CException&)
                    {
                    }
                }
            } unlock{*m_pCalendar};
            // The old value is read and the sum written under the lock. Without it, a booking made
            // by another desk between the two steps could be overwritten.
            m_pCalendar->Replace("LOANS", m_pCalendar->GetLong("LOANS") + nLoans);
            if (nRenewals)
                m_pCalendar->Replace("RENEWALS", m_pCalendar->GetLong("RENEWALS") + nRenewals);
            m_pCalendar->ReplaceRecord();
        }
        log.Close();
        // Success is reported only after the commit, because OnOK sets its count to zero on true.
        transaction.Commit();
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

// ---- closing ------------------------------------------------------------------

void CImportCirculationDlg::OnCancel()
{
    // A running transaction still uses the detail, the file and the views, so closing has to wait
    // until the dialog is idle.
    if (m_nState != STATE_IDLE)
        return;
    // GoTop also tells whether the table holds a record at all; with none, the dialog closes
    // without a report. The report borrows the view, which stays the dialog's own.
    if (m_bErrorTable && m_pErrors->IsOpen() && m_pErrors->GoTop())
    {
        CImportReportDlg report(this, GetPermission(), kReportLayout);
        report.SetView(m_pErrors.get());
        report.SetReason(CText(IDS_REPORT_REASON, true).c_str());
        CText strDate;
        m_editDate.GetWindowText(strDate);
        report.SetDate(strDate.c_str());
        (void)report.DoModal();
    }
    CQorDlg::OnCancel();
}

// Books whatever is still counted, under the system date. The date change in OnOK books loans
// alone, so renewals wait until here. The result is ignored because no later booking could follow.
void CImportCirculationDlg::PostEndDialog()
{
    (void)KillTimer(GetSafeHwnd(), kIdleTimer);
    (void)KillTimer(GetSafeHwnd(), kShowTimer);
    if (m_nLoans > 0 || m_nRenewals > 0)
        (void)BookCounters(CDate::GetSysDate(), m_nLoans, m_nRenewals);
}
