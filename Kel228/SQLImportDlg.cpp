/*
 * Collects the connection details and the kinds of data to load, and has component 1229 run the
 * import. OnOK checks that a kind is ticked and calls Start, which makes the component, fills it
 * through ISQLImport and invokes it. From then on m_pImport owns it, and m_bRunning turns Cancel
 * into a request to stop. OnComponentDone shows the report, deletes the component and frees the
 * dialog for another run; the destructor takes over if the dialog goes first.
 */
#include "SQLImportDlg.h"

#include "Kel228Ids.h"
#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "SQLImport.h"

#include <memory>

namespace {

// How long a dialog destroyed under a running import waits for it to stop.
constexpr unsigned kStopWaitMs = 30000;

// The template in dialog units. The two buttons are wider than the icon
// buttons they stand for, and the kinds' labels wider, so that their words
// fit; the dialog is wider by as much.
const DLGITEM s_aItems11000[] = {
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON, .x = 1, .y = 1, .cx = 30, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .x = 33, .y = 1, .cx = 36, .cy = 14},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .dwStyle = SS_SUNKEN, .x = 0, .y = 16, .cx = 203, .cy = 1},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Server", .x = 1, .y = 21, .cx = 38, .cy = 8},
    {.nID = IDC_228_SERVER, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL, .x = 43, .y = 18, .cx = 84, .cy = 14},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Database", .x = 1, .y = 37, .cx = 38, .cy = 8},
    {.nID = IDC_228_DATABASE, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL, .x = 43, .y = 34, .cx = 84, .cy = 14},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "User ID", .x = 1, .y = 53, .cx = 38, .cy = 8},
    {.nID = IDC_228_USER, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL, .x = 43, .y = 50, .cx = 84, .cy = 14},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Password", .x = 1, .y = 69, .cx = 38, .cy = 8},
    {.nID = IDC_228_PASSWORD, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL | ES_PASSWORD, .x = 43, .y = 66, .cx = 84,
     .cy = 14},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Resources", .x = 132, .y = 21, .cx = 52, .cy = 8},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Periodicals", .x = 132, .y = 37, .cx = 52, .cy = 8},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Borrowers", .x = 132, .y = 53, .cx = 52, .cy = 8},
    {.nID = IDC_228_LOANS_LABEL, .nKind = DLG_STATIC, .pszText = "Transactions", .x = 132, .y = 69, .cx = 52, .cy = 8},
    {.nID = IDC_228_RESOURCES, .nKind = DLG_CHECK, .x = 188, .y = 21, .cx = 10, .cy = 8},
    {.nID = IDC_228_PERIODICALS, .nKind = DLG_CHECK, .x = 188, .y = 37, .cx = 10, .cy = 8},
    {.nID = IDC_228_BORROWERS, .nKind = DLG_CHECK, .x = 188, .y = 53, .cx = 10, .cy = 8},
    {.nID = IDC_228_LOANS, .nKind = DLG_CHECK, .x = 188, .y = 69, .cx = 10, .cy = 8},
    {.nID = IDC_228_STATUS, .nKind = DLG_STATIC, .pszText = "Static", .x = 0, .y = 85, .cx = 203, .cy = 8},
    {.nID = IDC_228_PROGRESS, .nKind = DLG_PROGRESS, .x = 0, .y = 96, .cx = 203, .cy = 14},
};
// The size leaves one unit beyond the items: the widest end at x 203, and the progress bar ends at
// 96 + 14 = 110.
const CDlgTemplateReg s_reg11000(IDD_SQL_IMPORT, "Foreign System Import: System: Data Loading: Kel", s_aItems11000, 204,
                                 111);

}  // namespace

CSQLImportDlg::CSQLImportDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_SQL_IMPORT, pParent, 1, pPermission)
{
    // Mapped in the constructor, so the handler is in place before Start can invoke a component
    // that reports to this window.
    MapMessage(WM_COMPONENT_DONE, &CSQLImportDlg::OnComponentDone);
}

CSQLImportDlg::~CSQLImportDlg()
{
    if (!m_pImport)
        return;
    // Destroyed under a running import (the host ending): stop it and wait,
    // so that it never outlives the progress bar it reports to.
    m_pImport->Abort();
    // Deleted only once the wait reports the end. After 30000 ms without it the object is left
    // undeleted, since its run may still be using it.
    if (CQorComponent::WaitForInvoked(kStopWaitMs))
        delete m_pImport;
    m_pImport = nullptr;
}

void CSQLImportDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_228_SERVER, m_editServer);
    DDX_Control(pDX, IDC_228_DATABASE, m_editDatabase);
    DDX_Control(pDX, IDC_228_USER, m_editUser);
    DDX_Control(pDX, IDC_228_PASSWORD, m_editPassword);
    DDX_Control(pDX, IDC_228_RESOURCES, m_checkResources);
    DDX_Control(pDX, IDC_228_PERIODICALS, m_checkPeriodicals);
    DDX_Control(pDX, IDC_228_BORROWERS, m_checkBorrowers);
    DDX_Control(pDX, IDC_228_LOANS, m_checkLoans);
    DDX_Control(pDX, IDC_228_LOANS_LABEL, m_stTransactions);
    DDX_Control(pDX, IDC_228_STATUS, m_stStatus);
    DDX_Control(pDX, IDC_228_PROGRESS, m_progress);
}

int CSQLImportDlg::InitDialog()
{
    // The controls used below are attached in DoDataExchange, so none is touched unless the base
    // has succeeded.
    if (!CQorDlg::InitDialog())
        return 0;
    // Clears the template's placeholder "Static", which would otherwise show until the first
    // progress text.
    m_stStatus.SetWindowText("");
    m_progress.Init(1);
    m_progress.SetStatusStatic(&m_stStatus);
    return 1;
}

void CSQLImportDlg::EnableButtons(bool bEnable)
{
    m_btnOK.EnableWindow(bEnable);
    m_btnCancel.EnableWindow(bEnable);
}

void CSQLImportDlg::OnOK()
{
    // m_pImport holds a single component, so a second start would lose the running one.
    if (m_bRunning)
        return;
    // Both buttons are off while the import is being set up. Each path that ends without a running
    // import has to enable them again, here and in Start.
    EnableButtons(false);
    if (!m_checkResources.GetCheck() && !m_checkPeriodicals.GetCheck() && !m_checkBorrowers.GetCheck() &&
        !m_checkLoans.GetCheck())
    {
        MessageBoxA(CText(IDS_228_NOTHING_TICKED, true), CText(IDS_228_LOAD_FAILED, true),
                    MB_ICONEXCLAMATION | MB_OK);
        EnableButtons(true);
        return;
    }
    Start();
}

void CSQLImportDlg::Start()
{
    std::unique_ptr<CQorComponent> pImport(CMenuComponents().GetComponent(kComponent1229));
    // Null both when the component could not be made and when it does not offer the interface;
    // either way nothing is started. The interface pointer owns nothing: its destructor is
    // protected, and deletion goes through CQorComponent.
    auto* pSQLImport = pImport ? static_cast<ISQLImport*>(pImport->ConvertTo("ISQLImport")) : nullptr;
    if (!pSQLImport)
    {
        EnableButtons(true);
        return;
    }
    // The settings all go in before Invoke, as the run works from them. The progress bar is passed
    // by address, which is why the destructor must stop the import before this dialog's members
    // go.
    pSQLImport->SetProgress(&m_progress);
    pSQLImport->SetDataSource(GetDlgItemText(IDC_228_SERVER));
    pSQLImport->SetCatalog(GetDlgItemText(IDC_228_DATABASE));
    pSQLImport->SetUserId(GetDlgItemText(IDC_228_USER));
    pSQLImport->SetPassword(GetDlgItemText(IDC_228_PASSWORD));
    pSQLImport->SetDoBorrowers(m_checkBorrowers.GetCheck() != 0);
    pSQLImport->SetDoResources(m_checkResources.GetCheck() != 0);
    pSQLImport->SetDoPeriodicals(m_checkPeriodicals.GetCheck() != 0);
    pSQLImport->SetDoLoans(m_checkLoans.GetCheck() != 0);
    pImport->UpdateState(nullptr);
    // The window handle tells the component where to report its end, which arrives as
    // WM_COMPONENT_DONE.
    if (pImport->Invoke(GetSafeHwnd()))
    {
        // Ownership passes to m_pImport only after a successful start; if Invoke fails, the
        // unique_ptr deletes the component on return.
        m_pImport = pImport.release();
        m_bRunning = true;
        // Cancel stays at hand while importing: it asks whether to stop.
        m_btnCancel.EnableWindow(true);
    }
    else
    {
        EnableButtons(true);
    }
}

void CSQLImportDlg::OnCancel()
{
    if (m_bRunning)
    {
        // m_pImport is tested after the answer, not before: the import can finish while the
        // question is open, and OnComponentDone then deletes the component and sets the pointer to
        // null.
        if (MessageBoxA(CText(IDS_228_STOP, true), CText(IDS_228_ITEM, true), MB_YESNO | MB_ICONQUESTION) == IDYES &&
            m_pImport)
            m_pImport->Abort();
        // The dialog stays open even after Yes. Abort only asks the import to stop; its end still
        // comes through OnComponentDone, which needs this window.
        return;
    }
    CQorDlg::OnCancel();
}

LRESULT CSQLImportDlg::OnComponentDone(WPARAM, LPARAM lParam)
{
    auto* pDone = reinterpret_cast<CQorComponent*>(lParam);
    // The pointer is compared before it is used, so a message about a component this dialog does
    // not hold, or no longer holds, is ignored.
    if (!pDone || pDone != m_pImport)
        return 0;
    // The whole report: the reason is cut to 255 characters.
    auto* pSQLImport = static_cast<ISQLImport*>(m_pImport->ConvertTo("ISQLImport"));
    const CText strReport = pSQLImport ? pSQLImport->GetReport() : m_pImport->GetReason();
    if (m_pImport->m_bSucceeded == 1)
    {
        CText strText(IDS_228_SUCCEEDED, true);
        // A successful run can still have something to report, such as records set aside; it
        // follows the success text after a blank line. With an empty report the success text
        // stands alone.
        if (!strReport.IsEmpty())
            strText += "\n\n" + strReport;
        MessageBoxA(strText, CText(IDS_228_LOAD_SUCCEEDED, true), MB_ICONEXCLAMATION | MB_OK);
    }
    else
        MessageBoxA(strReport, CText(IDS_228_LOAD_FAILED, true), MB_ICONEXCLAMATION | MB_OK);
    EnableButtons(true);
    // Deleted only here, after the report has been read from it. Clearing the pointer keeps the
    // destructor from aborting and deleting it again, and clearing m_bRunning lets OK start a new
    // import and Cancel close the dialog.
    delete m_pImport;
    m_pImport = nullptr;
    m_bRunning = false;
    return 0;
}
