// The inquiry processing dialog and its template.
#include "circfiles/InquiryProcessingDlg.h"

#include "ComponentIds.h"
#include "circfiles/CircFilesTexts.h"
#include "circfiles/WorkerDialogSupport.h"
#include "KELCPNT/ComponentMessages.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LInqfail.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LReqborr.h"
#include "VUMAX32/LRequest.h"
#include "VUMAX32/LReserve.h"
#include "outside/LoadLBibreq.h"

namespace
{

// Runs a separately created component in the background while the dialog stays usable.
// Construction creates the table views and initialisation opens them. Process then fetches the
// component, gives it the progress bar and the address of the abort flag, and starts it with this
// window as the one to notify. From then on m_bRunning decides whether Cancel closes the dialog or
// only sets the flag. The completion message ends the run and deletes the component, and the
// destructor covers a dialog destroyed before that.
constexpr const char* kNumber = "345";
constexpr const char* kInterface = "ILoadLBibreq";

const DLGITEM s_aItems16201[] = {
    // Until the processing writes its own texts the status line says what
    // Process does.
    {.nID = CInquiryProcessingDlg::IDC_STATUS, .nKind = DLG_STATIC,
     .pszText = "Process applies the requests made at Inquiry.", .cx = 200},
    {.nID = CInquiryProcessingDlg::IDC_PROGRESS, .nKind = DLG_PROGRESS, .pszText = "Progress"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Process", .pszTip = "Process data created by Inquiry",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
};
const CDlgTemplateReg s_reg16201(CInquiryProcessingDlg::IDD, "Inquiry Processing: System: Utilities: Kel",
                                 s_aItems16201);

// Gives each view class a factory with one and the same signature, so that the addresses can stand
// together in a single braced list.
template <class TView>
std::unique_ptr<CDBViewOuter> New()
{
    return std::make_unique<TView>();
}

} // namespace

CInquiryProcessingDlg::CInquiryProcessingDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD, pParent, 1, pPermission)
{
    MapMessage(WM_COMPONENT_DONE, &CInquiryProcessingDlg::OnComponentDone);
    // The list's type can be deduced only while all its entries are function pointers of one type,
    // so a further table is added through New as well. The views are only created here; InitDialog
    // opens them.
    for (auto fnNew : {&New<CLReserve>, &New<CLBaritem>, &New<CLType>, &New<CLDueDate>, &New<CLBorrow>,
                       &New<CLGroupl>, &New<CLLoan>, &New<CLCalendr>, &New<CLInqfail>, &New<CLRequest>,
                       &New<CLReqborr>, &New<CRsvBorrower>, &New<CRsvResource>, &New<CCopyBRLK>, &New<CBorrBarcode>,
                       &New<CGrOwned>, &New<CLoanBarcode>, &New<CArticleKey>})
        m_vecViews.push_back(fnNew());
}

CInquiryProcessingDlg::~CInquiryProcessingDlg()
{
    // The members are destroyed after this body, and a worker under way still holds the addresses
    // of m_bAbort and m_cProgress, so it has to be dealt with first.
    if (m_bRunning)
        workerdialog::DeleteStartedWorker(m_pProcessor, m_bAbort);
    delete m_pProcessor;
}

void CInquiryProcessingDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS, m_cStatus);
    DDX_Control(pDX, IDC_PROGRESS, m_cProgress);
    DDX_Control(pDX, IDOK, m_cProcess);
    DDX_Control(pDX, IDCANCEL, m_cCancel);
}

int CInquiryProcessingDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // A table that cannot be opened ends the dialog before it shows; the
    // processing would fail on it anyway.
    try
    {
        for (const auto& pView : m_vecViews)
            pView->MustUse(1, 1);
    }
    catch (const CException&)
    {
        return 0;
    }
    m_cProgress.Init(1);
    m_cProgress.SetStatusStatic(&m_cStatus);
    return 1;
}

void CInquiryProcessingDlg::OnOK()
{
    // Process stays disabled once a run has started, so the second test still refuses a new run
    // after m_bRunning has gone back to false.
    if (m_bRunning || !m_cProcess.IsWindowEnabled())
        return;
    try
    {
        m_pProcessor = CMenuComponents().GetComponent(kNumber);
        if (!m_pProcessor)
            throw CQorException(4, (CText(IDS_UNABLE_TO_CREATE_COMPONENT, true) + ": " + kNumber).c_str(), "");
        auto* pLoad = static_cast<ILoadLBibreq*>(m_pProcessor->ConvertTo(kInterface));
        if (!pLoad)
            throw CQorException(4, (CText(IDS_UNABLE_TO_CREATE_INTERFACE, true) + ": " + kInterface).c_str(), "");
        // The progress bar, the cleared flag and the flag's address must all be in place before
        // Invoke, because the worker may use them as soon as it starts.
        pLoad->SetProgress(&m_cProgress);
        workerdialog::SetFlag(m_bAbort, false);
        m_pProcessor->SetAbortPtr(&m_bAbort);
        m_pProcessor->UpdateState(nullptr);
        if (!m_pProcessor->Invoke(GetSafeHwnd()))
            throw CQorException(4, (CText(IDS_UNABLE_TO_RUN_COMPONENT, true) + ": " + kNumber).c_str(), "");
    }
    catch (...)
    {
        // Not started: the dialog stays ready for another Process.
        delete m_pProcessor;
        // The destructor deletes this pointer too, so it must not keep the address of a deleted
        // component.
        m_pProcessor = nullptr;
        throw;
    }
    // Reached only after a successful start; a failed one has left through the rethrow with the
    // buttons unchanged.
    m_cProcess.EnableWindow(false);
    m_cCancel.SetWindowText(CText(IDS_WORKER_CANCEL, true));
    m_bRunning = true;
}

void CInquiryProcessingDlg::OnCancel()
{
    if (m_bRunning)
    {
        // Setting the flag does not end the run. The button stays disabled until the completion
        // message enables it again, and the dialog stays open meanwhile.
        m_cCancel.EnableWindow(false);
        workerdialog::SetFlag(m_bAbort, true);
        return;
    }
    CQorDlg::OnCancel();
}

LRESULT CInquiryProcessingDlg::OnComponentDone(WPARAM, LPARAM lParam)
{
    auto* pDone = reinterpret_cast<CQorComponent*>(lParam);
    // Only the component of the current run may end it; a message that carries another pointer, or
    // none, changes nothing.
    if (!pDone || pDone != m_pProcessor)
        return 0;
    m_cCancel.SetWindowText(CText(IDS_WORKER_CLOSE, true));
    m_cProgress.SetCaption(CText(IDS_162_COMPLETED, true));
    // The failure reason is read from the component, so this must come before the delete below.
    if (m_pProcessor->m_bSucceeded == 0)
        MessageBox(m_pProcessor->GetReason().c_str(), CText(IDS_162_FAILED, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    m_bRunning = false;
    m_cCancel.EnableWindow(true);
    m_cProgress.Reset(0);
    delete m_pProcessor;
    m_pProcessor = nullptr;
    return 0;
}
