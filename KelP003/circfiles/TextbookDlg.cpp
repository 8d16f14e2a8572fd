// The textbook global change dialog and its template.
#include "circfiles/TextbookDlg.h"

#include "circfiles/1002Component.h"
#include "circfiles/PassedOver.h"
#include "circfiles/CircFilesTexts.h"
#include "circfiles/WorkerDialogSupport.h"
#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"

#include <string>

namespace
{

constexpr unsigned IDS_TITLE_FIND_HEADINGS = 17964; // "Title\tResource"

// IDC_CLOSE_TIP has no control member. Its text is replaced by id whenever the caption of IDCANCEL
// changes, so the tip and the button keep telling the same story.
const DLGITEM s_aItems17600[] = {
    {.nID = CTextbookDlg::IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Title\nTitle to be adjusted", .dwStyle = ES_UPPERCASE},
    {.nID = CTextbookDlg::IDC_FIND, .nKind = DLG_BUTTON, .pszText = "Find", .pszTip = "Find the title",
     .dwStyle = BS_ICON},
    {.nID = CTextbookDlg::IDC_ACTION, .nKind = DLG_COMBO, .pszText = "Action", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CTextbookDlg::IDC_EARLIEST, .nKind = DLG_DATEEDIT,
     .pszText = "Earliest date\nEarliest current due date to be modified"},
    {.nID = CTextbookDlg::IDC_LATEST, .nKind = DLG_DATEEDIT,
     .pszText = "Latest date\nLatest current due date to be modified"},
    {.nID = CTextbookDlg::IDC_DUEDATE, .nKind = DLG_DATEEDIT, .pszText = "Due date\nThe new due date"},
    {.nID = CTextbookDlg::IDC_COPIES, .nKind = DLG_EDIT, .pszText = "Copies", .dwStyle = ES_READONLY},
    {.nID = CTextbookDlg::IDC_MATCHING, .nKind = DLG_EDIT, .pszText = "Matching", .dwStyle = ES_READONLY},
    {.nID = CTextbookDlg::IDC_NOT_MATCHING, .nKind = DLG_EDIT, .pszText = "Not matching", .dwStyle = ES_READONLY},
    {.nID = CTextbookDlg::IDC_PROGRESS_TEXT, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = CTextbookDlg::IDC_PROGRESS, .nKind = DLG_PROGRESS},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Process", .pszTip = "Count or modify the due dates",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = CTextbookDlg::IDC_CLOSE_TIP, .nKind = DLG_STATIC, .pszText = "{Tip}\nClose", .dwStyle = CTS_HIDDEN},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
// Registered while the module's statics are initialised, so the template is in place before a
// constructor passes IDD to the base class.
const CDlgTemplateReg s_reg17600(CTextbookDlg::IDD, "Textbook: Global change: Circulation: Kel", s_aItems17600);

// Opens the view and passes its ownership through, so opening and storing fit in one expression.
// If the open throws, the unique_ptr frees the view and nothing is added to the caller's list.
std::unique_ptr<CDBViewOuter> Opened(std::unique_ptr<CDBViewOuter> pView, int nMode, bool bIfOpen)
{
    if (bIfOpen)
        pView->MustUseIfOpen(nMode, 1);
    else
        pView->MustUse(nMode, 1);
    return pView;
}

} // namespace

CTextbookDlg::CTextbookDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD, pParent, 1, pPermission)
{
    // The edits do not handle their own notifications: the dialog receives them and the small
    // handlers in the class pass each one back to its control.
    MapCommand(IDC_TITLE, EN_CHANGE, &CTextbookDlg::OnTitleChange);
    MapCommand(IDC_FIND, BN_CLICKED, &CTextbookDlg::OnFind);
    MapCommand(IDC_DUEDATE, EN_UPDATE, &CTextbookDlg::OnUpdateDueDate);
    MapCommand(IDC_EARLIEST, EN_UPDATE, &CTextbookDlg::OnUpdateEarliest);
    MapCommand(IDC_LATEST, EN_UPDATE, &CTextbookDlg::OnUpdateLatest);
    // The end of a run arrives here as a message, because OnOK gives Invoke this dialog's window.
    MapMessage(WM_COMPONENT_DONE, &CTextbookDlg::OnComponentDone);
}

CTextbookDlg::~CTextbookDlg()
{
    // The worker pointer is set here only if the dialog goes away in the middle of a run. This
    // body runs before the members are destroyed, so the flag, the progress bar and the open
    // tables still exist while the helper waits for the worker.
    workerdialog::DeleteStartedWorker(m_pWorker, m_bAbort);
}

void CTextbookDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_cTitle);
    DDX_Control(pDX, IDC_FIND, m_cFind);
    DDX_Control(pDX, IDC_ACTION, m_cAction);
    DDX_Control(pDX, IDC_EARLIEST, m_cEarliest);
    DDX_Control(pDX, IDC_LATEST, m_cLatest);
    DDX_Control(pDX, IDC_DUEDATE, m_cDueDate);
    DDX_Control(pDX, IDC_COPIES, m_cCopies);
    DDX_Control(pDX, IDC_MATCHING, m_cMatching);
    DDX_Control(pDX, IDC_NOT_MATCHING, m_cNotMatching);
    DDX_Control(pDX, IDC_PROGRESS, m_cProgress);
    DDX_Control(pDX, IDC_PROGRESS_TEXT, m_cProgressText);
    DDX_Control(pDX, IDOK, m_cProcess);
    DDX_Control(pDX, IDCANCEL, m_cClose);
}

int CTextbookDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_cFind.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_SEARCH")));
    // The order of the pushes matters: the title lookup below takes CResTitle as element 0 and
    // CResBRLK as element 1. A failure inside the lambda ends the initialisation with 0.
    if (!Guarded([this] {
            m_vecTables.push_back(Opened(std::make_unique<CResTitle>(), 0, false));
            m_vecTables.push_back(Opened(std::make_unique<CResBRLK>(), 0, true));
            m_vecTables.push_back(Opened(std::make_unique<CLBaritem>(), 0, false));
            m_vecTables.push_back(Opened(std::make_unique<CLLoan>(), 1, false));
            m_vecTables.push_back(Opened(std::make_unique<CLBorrow>(), 0, false));
            m_vecTables.push_back(Opened(std::make_unique<CLType>(), 0, false));
            m_vecTables.push_back(Opened(std::make_unique<CLOverFlw>(), 0, false));
        }))
        return 0;
    // The order of the two strings is a rule, since OnOK takes selection 0 as "check only".
    // Preselecting 0 means a run changes no dates until the user picks the other entry.
    m_cAction.AddString(CText(IDS_176_VIEW_ONLY, true));
    m_cAction.AddString(CText(IDS_176_MODIFY, true));
    m_cAction.SetCurSel(0);

    m_cTitle.SetDescField("TITLE_GMD");
    m_cTitle.SetCodeField("BRLK");
    // The lookup borrows plain pointers. They stay valid when the vector grows because it moves
    // only the unique_ptrs, and m_cTitle is declared after m_vecTables, so it is destroyed before
    // the views it points to.
    m_cTitle.SetCodeView(m_vecTables[1].get());
    m_cTitle.SetCodeView2(m_vecTables[0].get());
    m_cTitle.SetButton(IDC_FIND);
    m_cTitle.SetOption1(1);
    m_cTitle.SetOption2(1);
    m_cTitle.SetFindTemplate(IDD_FIND);
    m_cTitle.SetFindHeadings(CText(IDS_TITLE_FIND_HEADINGS, true).c_str());
    m_cProgress.SetStatusStatic(&m_cProgressText);
    m_cTitle.SetFocus();
    return 1;
}

bool CTextbookDlg::Refuse(const char* pszText, CEdit& control)
{
    MessageBox(pszText, CText(IDS_176_CAPTION, true).c_str(), MB_OK | MB_ICONERROR);
    GotoDlgCtrl(&control);
    // Selects the whole text, so that typing replaces the refused entry.
    control.SetSel(0, -1);
    return false;
}

void CTextbookDlg::ShowCounts(int nCopies, int nMatching, int nNotMatching)
{
    m_cCopies.SetWindowText(std::to_string(nCopies).c_str());
    m_cMatching.SetWindowText(std::to_string(nMatching).c_str());
    m_cNotMatching.SetWindowText(std::to_string(nNotMatching).c_str());
}

void CTextbookDlg::OnOK()
{
    // m_pWorker stays set from the start of a run until its completion message. Without this test
    // a second start would overwrite the pointer and lose the first worker.
    if (m_pWorker || !m_cProcess.IsWindowEnabled())
        return;
    GotoDlgCtrl(&m_cProcess);
    // Clears the figures of an earlier run, so they cannot be taken for the result of one that is
    // refused or fails.
    ShowCounts(0, 0, 0);
    // Only a title found on file is a title chosen.
    const CText strBRLK = m_cTitle.IsFound() ? m_cTitle.GetCode() : CText();
    const bool bCheckOnly = m_cAction.GetCurSel() == 0;
    CDate due;
    CDate earliest;
    CDate latest;
    // A text that does not read as a date is refused as if it were missing;
    // an unreadable latest date is refused rather than run as none.
    const bool bDueRead = m_cDueDate.GetWindowText(due);
    const bool bEarliestRead = m_cEarliest.GetWindowText(earliest);
    const bool bLatestRead = m_cLatest.GetWindowText(latest);
    if (strBRLK.IsEmpty())
        return (void)Refuse(CText(IDS_176_NO_TITLE, true), m_cTitle);
    // The new due date counts only when modifying. With selection 0 an empty field passes; with
    // selection 1 the same field is refused.
    if (!bCheckOnly && (due.IsEmpty() || !bDueRead))
        return (void)Refuse(CText(IDS_176_NO_DUEDATE, true), m_cDueDate);
    if (earliest.IsEmpty() || !bEarliestRead)
        return (void)Refuse(CText(IDS_176_NO_EARLIEST, true), m_cEarliest);
    // An empty latest date is not refused for being empty; the field only has to read without
    // error.
    if (!bLatestRead)
        return (void)Refuse(CText(IDS_176_BAD_LATEST, true), m_cLatest);

    // From here to Invoke each failure takes the same way out: the catch block deletes the worker,
    // restores the Close button and passes the exception on.
    try
    {
        m_pWorker = CMenuComponents().GetComponent("1002");
        if (!m_pWorker)
            throw CQorException(4, CText(IDS_176_NO_WORKER, true).c_str(), "");
        // ConvertTo returns an untyped pointer, so the name asked for and the type in the cast
        // must be the same interface. The compiler cannot notice a mismatch.
        auto* pTextbook = static_cast<IGlobalChangeTextbook*>(m_pWorker->ConvertTo("IGlobalChangeTextbook"));
        if (!pTextbook)
            throw CQorException(4, CText(IDS_176_NO_WORKER_INTERFACE, true).c_str(), "");
        auto* pProgress = static_cast<IProgressSupport*>(m_pWorker->ConvertTo("IProgressSupport"));
        if (!pProgress)
            throw CQorException(4, CText(IDS_176_NO_PROGRESS, true).c_str(), "");
        // All inputs are set before Invoke, because the worker may read them on its own thread
        // from then on.
        pTextbook->SetBRLK(strBRLK);
        pTextbook->SetCheckOnly(bCheckOnly);
        pTextbook->SetDuedate(due);
        pTextbook->SetDuedate1(earliest);
        pTextbook->SetDuedate2(latest);
        pProgress->SetProgress(&m_cProgress);
        m_cClose.SetWindowText(CText(IDS_WORKER_CANCEL, true));
        SetDlgItemText(IDC_CLOSE_TIP, CText(IDS_WORKER_CANCEL_TIP, true));
        // OnCancel leaves the flag true and nothing else clears it, so a run after a cancelled one
        // would be told to stop at once without this reset.
        workerdialog::SetFlag(m_bAbort, false);
        m_pWorker->SetAbortPtr(&m_bAbort);
        m_pWorker->UpdateState(nullptr);
        if (!m_pWorker->Invoke(GetSafeHwnd()))
            throw CQorException(4, CText(IDS_176_NOT_RUN, true).c_str(), "");
    }
    catch (...)
    {
        // The pointer may still be null here, which delete accepts. Setting it to null afterwards
        // makes the dialog idle again, so Close really closes.
        delete m_pWorker;
        m_pWorker = nullptr;
        m_cClose.SetWindowText(CText(IDS_WORKER_CLOSE, true));
        SetDlgItemText(IDC_CLOSE_TIP, CText(IDS_WORKER_CLOSE_TIP, true));
        throw;
    }
    // Reached only once a run has started; a refusal or an exception leaves Process enabled for
    // another try.
    m_cProcess.EnableWindow(false);
}

// During a run this only raises the flag and disables Close, so the request is made once.
// OnComponentDone enables the button again, and with no worker left the next Close ends the
// dialog.
void CTextbookDlg::OnCancel()
{
    if (m_pWorker)
    {
        workerdialog::SetFlag(m_bAbort, true);
        m_cClose.EnableWindow(false);
        return;
    }
    CQorDlg::OnCancel();
}

LRESULT CTextbookDlg::OnComponentDone(WPARAM, LPARAM lParam)
{
    auto* pDone = reinterpret_cast<CQorComponent*>(lParam);
    // Only the address is compared, so a message about a worker this dialog no longer holds is
    // dropped without touching that object.
    if (!pDone || pDone != m_pWorker)
        return 0;
    if (m_pWorker->m_bSucceeded == 1)
    {
        // OnOK already tested this conversion on the same worker, hence no null test here.
        auto* pTextbook = static_cast<IGlobalChangeTextbook*>(m_pWorker->ConvertTo("IGlobalChangeTextbook"));
        ShowCounts(pTextbook->GetCopies(), pTextbook->GetCompliant(), pTextbook->GetNoncompliant());
        // The message about skipped records appears only if the worker is a CGlobalChangeWorker
        // and the text built from its skipped records is not empty.
        if (const auto* pChange = dynamic_cast<const CGlobalChangeWorker*>(m_pWorker); pChange)
            if (const CText strPassed = PassedOverMessage(pChange->GetSkipped()); !strPassed.IsEmpty())
                MessageBox(strPassed.c_str(), CText(IDS_176_CAPTION, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    else
        MessageBox(m_pWorker->GetReason().c_str(), CText(IDS_OPERATION_FAILED, true).c_str(), MB_OK | MB_ICONERROR);
    m_cProcess.EnableWindow(true);
    m_cClose.EnableWindow(true);
    m_cClose.SetWindowText(CText(IDS_WORKER_CLOSE, true));
    SetDlgItemText(IDC_CLOSE_TIP, CText(IDS_WORKER_CLOSE_TIP, true));
    // Deleted last because the counts, the skipped records and the failure reason are all read
    // from the worker. While a message box is open m_pWorker is still set, so OnOK starts nothing.
    delete m_pWorker;
    m_pWorker = nullptr;
    return 0;
}
