// Starting loan and return chains, following their workers, and the prompt
// queue. The order of a chain's reports and why the running-worker map
// empties only at its end are in rules/LoanWorker.h; the prompt record's
// hand-over in rules/CirculationPrompt.h. A return also tells the return
// panel that it starts and ends (WM_CIRC_SHOW_RETURN, sent), so the panel
// holds its return date while the chain runs. UI thread only: workers reach
// these handlers through the desk's window messages.
#include "desk/CirculateDlg.h"

#include "CircMessages.h"
#include "circulation/ChainStart.h"
#include "desk/BookingsPanel.h"
#include "desk/FinesPanel.h"
#include "desk/LoanDetail.h"
#include "desk/LoansPanel.h"
#include "desk/OverrideBar.h"
#include "desk/ReturnDetail.h"
#include "desk/ReservationsPanel.h"
#include "desk/ReturnPanel.h"
#include "rules/CirculationPrompt.h"
#include "rules/LoanWorker.h"
#include "rules/ReturnWorker.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DlgControl.h"
#include "QORDB32/Icon.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "win/RedrawHold.h"
#include "win/Sync.h"
#include "win/Thread.h"
#include "win/User.h"

#include <functional>
#include <memory>

namespace
{
constexpr int ICON_CHAIN_ERROR = CCirculationPrompt::ICON_STOP;
constexpr int ICON_QUESTION = CCirculationPrompt::ICON_QUESTION;
constexpr int ICON_CHAIN_WARNING = CCirculationPrompt::ICON_EXCLAMATION;
constexpr int ICON_CHAIN_INFORMATION = CCirculationPrompt::ICON_INFORMATION;
constexpr UINT IDD_OVERRIDE_BAR = 5710;
constexpr int kRecorderNumber = 2091;
constexpr const char* kRecorder = "2091";
constexpr const char* kLoanHeadNotOnFile = "2080";
constexpr const char* kLoanHead = "2081";
constexpr const char* kReturnHead = "2100";
constexpr const char* kLoanWorkerInterface = "ILoanWorker";
constexpr const char* kReturnWorkerInterface = "IReturnWorker";
constexpr unsigned IDS_UNABLE_TO_RUN_COMPONENT = 512;
constexpr unsigned IDS_NOT_PROCESSED = 517;
constexpr unsigned IDS_NOT_RETURNED = 10362;
// A desk-started loan is waited for in steps of this length, handling the
// chain's messages in between; the chain's end or the desk's closing ends
// the wait.
constexpr unsigned kDeskLoanWaitStepMs = 200;

// The beep of a prompt's or message's icon; false for an icon without one.
bool BeepOf(int nIcon, UINT& nType)
{
    switch (nIcon)
    {
    case ICON_CHAIN_ERROR: nType = MB_ICONHAND; return true;
    case ICON_CHAIN_WARNING: nType = MB_ICONEXCLAMATION; return true;
    case ICON_QUESTION: nType = MB_ICONQUESTION; return true;
    case ICON_CHAIN_INFORMATION: nType = MB_ICONASTERISK; return true;
    default: return false;
    }
}

// Takes the most severe of the detail's messages (error, warning, question,
// information) with its icon, beeps for it once per transaction and clears
// the four. Loan and return details answer the same calls.
template <class TDetail>
void TakeDetailMessage(TDetail& detail, CText& strText, int& nIcon)
{
    const std::pair<CText, int> aMessages[] = {
        {detail.GetErrorMessage(), ICON_CHAIN_ERROR},
        {detail.GetWarningMessage(), ICON_CHAIN_WARNING},
        {detail.GetQuestionMessage(), ICON_QUESTION},
        {detail.GetInfoMessage(), ICON_CHAIN_INFORMATION},
    };
    for (const auto& [strMessage, nMessageIcon] : aMessages)
        if (!strMessage.IsEmpty())
        {
            strText = strMessage;
            nIcon = nMessageIcon;
            break;
        }
    UINT nType = 0;
    if (nIcon && !detail.IsMessageSounded() && BeepOf(nIcon, nType))
    {
        MessageBeep(nType);
        detail.SetMessageSounded(true);
    }
    detail.SetErrorMessage("");
    detail.SetWarningMessage("");
    detail.SetQuestionMessage("");
    detail.SetInfoMessage("");
}

// A class-library failure at the end of a chain: the operator sees the
// failure's own report, and the transaction says it was not processed.
template <class TDetail>
void NoteNotProcessed(const CException& e, TDetail& detail)
{
    e.ReportError();
    detail.AddMessage(CText(IDS_NOT_PROCESSED, true).c_str(), TDetail::MSG_ERROR);
}

// Lowers the calling thread's priority for its lifetime, so that the
// workers of a chain the desk waits for get the processor first.
class CBelowNormalPriority
{
public:
    CBelowNormalPriority() : m_nBefore(GetCurrentThreadPriority())
    {
        (void)SetCurrentThreadPriority(THREAD_PRIORITY_BELOW_NORMAL);
    }
    ~CBelowNormalPriority() { (void)SetCurrentThreadPriority(m_nBefore); }
    CBelowNormalPriority(const CBelowNormalPriority&) = delete;
    CBelowNormalPriority& operator=(const CBelowNormalPriority&) = delete;

private:
    int m_nBefore;
};
} // namespace

// ---- starting ----------------------------------------------------------------

bool CCirculateDlg::StartLoan()
{
    delete m_pLoanDetail;
    m_pLoanDetail = nullptr;

    // The cache holds the due dates of loans made on the day it was built; a
    // desk left open past midnight would lend short or refuse short loans.
    // Rebuilt here, before a detail exists, so no worker reads it meanwhile.
    if (!(CDate::GetSysDate() == m_dDueDatesOf))
        LoadDueDates();

    m_pLoanDetail = new CLoanDetail(GetSafeHwnd(), m_bSelfCirculation != 0, &m_mapDueDates);
    CLoanDetail& detail = *m_pLoanDetail;
    const int nStateOnEntry = m_nTransactionState;
    try
    {
        detail.SetHelper(&m_helper);
        detail.SetBorrower(m_sBorrower.c_str());
        detail.SetMaster(m_sMaster.c_str());
        detail.SetBarcode(m_sItemBarcode.c_str());
        detail.SetStatus(m_helper.GetStatus().c_str());
        detail.SetStatusDesc(m_helper.GetStatusDesc().c_str());
        detail.SetStatusDate(m_helper.GetStatusDate());
        detail.SetPrintLoans(m_bPrintLoans);
        m_helper.FindBorrower(m_sBorrower.c_str(), MODE_LOANS, &detail);
        detail.SetOverResv(m_bMayOverrideResv != 0);
        // The rules get the override marks, never the counts: a count in a
        // mark's place would let every later loan of the category past its
        // maximum without asking.
        detail.SetCategoryArrays(&m_adblRemaining[1], m_anOverrideMarks);
        detail.SetGivenDueDate(m_bGivenDueDate);
        if (m_bGivenDueDate)
            detail.SetExtendDays(m_nExtendDays);
        detail.SetDeskRenewal(m_bDeskRenewal);

        const char* pszHead = nStateOnEntry == 1 ? kLoanHeadNotOnFile : kLoanHead;
        SetTransactionState(nStateOnEntry == 1 ? 1 : 2);
        StartChainHead(pszHead, kLoanWorkerInterface,
                       [&detail](void* p) { static_cast<ILoanWorker*>(p)->SetLoanDetail(&detail); });
    }
    catch (...)
    {
        if (detail.IsDeskRenewal())
        {
            m_bDeskRenewal = false;
            if (detail.IsGivenDueDate())
                m_bGivenDueDate = false;
        }
        delete m_pLoanDetail;
        m_pLoanDetail = nullptr;
        m_bBusy = false;
        // Left in state 1 or 2 the desk would refuse every further item.
        // The state is left first, so state 1's label goes with it.
        SetTransactionState(0);
        m_nTransactionState = 0;
        throw;
    }
    m_bBusy = true;
    return true;
}

bool CCirculateDlg::StartReturn()
{
    delete m_pReturnDetail;
    m_pReturnDetail = new CReturnDetail(GetSafeHwnd(), m_bSelfCirculation != 0);
    CReturnDetail& detail = *m_pReturnDetail;
    // No panel window: the head shows nothing and waits for nobody.
    const HWND hPanel = m_pReturnPanel ? m_pReturnPanel->GetSafeHwnd() : nullptr;
    try
    {
        detail.SetPanelHWnd(hPanel);
        // The return is recorded with the panel's date, which stays as it is
        // while the chain runs (SetReturnState): the chain has it from the
        // start and never asks the panel for it.
        if (CDate dReturn; hPanel && m_pReturnPanel->GetReturnDate(dReturn))
            detail.SetReturnDate(dReturn);
        detail.SetContext(&m_mapDueDates);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(m_sBorrower.c_str());
        detail.SetBarcode(m_sReturnBarcode.c_str());
        detail.SetCategoryAmounts(&m_adblRemaining[1]);
        StartChainHead(kReturnHead, kReturnWorkerInterface,
                       [&detail](void* p) { static_cast<IReturnWorker*>(p)->SetReturnDetail(&detail); });
    }
    catch (...)
    {
        if (m_pLoanDetail && m_pLoanDetail->IsDeskRenewal())
            m_bDeskRenewal = false;
        delete m_pReturnDetail;
        m_pReturnDetail = nullptr;
        m_bBusy = false;
        throw;
    }
    m_bBusy = true;
    m_nReturnState = 1;
    SetReturnState(1);
    if (hPanel)
    {
        CCirculationWait started(CReturnPanel::KIND_RETURN_STARTED, &detail);
        (void)::SendMessage(hPanel, WM_CIRC_SHOW_RETURN, 0, reinterpret_cast<LPARAM>(&started));
    }
    return true;
}

void CCirculateDlg::SetTransactionState(int nState)
{
    if (!m_bInitialised)
    {
        if (m_pOverrideBar)
            m_pOverrideBar->ShowOverrideButton();
        return;
    }
    const int nOld = m_nTransactionState;
    if (nState != nOld)
    {
        if (nOld == 0)
        {
            if (m_pLoansPanel && m_pLoansPanel->m_btnDueDate.IsWindowEnabled())
            {
                m_pLoansPanel->m_btnDueDate.EnableWindow(FALSE);
                m_pLoansPanel->m_btnDueDate.ShowWindow(SW_HIDE);
            }
            m_btnBorrower.EnableWindow(FALSE);
            EnableItemButton(0);
        }
        else if (nOld == 1)
            SetPromptLabel(CText(9705, true).c_str());
    }
    m_nTransactionState = nState;
    EnableNameButton(nState == 0 ? 1 : 0);
    if (nState == 0)
    {
        if (m_pLoansPanel)
        {
            CQorButton& dueDate = m_pLoansPanel->m_btnDueDate;
            const bool bOffer = m_pLoansPanel->m_lbLoans.GetCount() > 0 && !m_bSelfCirculation &&
                                !CQorControl::m_sParams.GetMCMobile();
            if (bOffer && !dueDate.IsWindowEnabled())
            {
                dueDate.EnableWindow(TRUE);
                dueDate.ShowWindow(SW_SHOWNA);
            }
            else if (!bOffer && dueDate.IsWindowEnabled())
            {
                dueDate.EnableWindow(FALSE);
                dueDate.ShowWindow(SW_HIDE);
            }
        }
        if (m_nBorrowerState == 7)
            EnableItemButton(1);
        if (m_nBorrowerState == 7 || m_nBorrowerState == 6)
            m_btnBorrower.EnableWindow(TRUE);
    }
    else if (nState == 1)
        SetPromptLabel(CText(9706, true).c_str());
    if (m_pOverrideBar)
        m_pOverrideBar->ShowOverrideButton();
}

void CCirculateDlg::SetReturnState(int nState)
{
    if (!m_bInitialised)
        return;
    m_nReturnState = nState;
    if (!m_pReturnPanel || !m_pReturnPanel->IsOpen())
        return;
    // The return date stays as it is while a return runs.
    if (nState != 0)
    {
        m_pReturnPanel->LockReturnDate(1);
        return;
    }
    if (m_pReturnPanel->m_btnStatus.IsWindowEnabled())
        m_pReturnPanel->m_btnStatus.ShowWindow(SW_SHOWNA);
    m_pReturnPanel->LockReturnDate(0);
}

bool CCirculateDlg::ProcessItem(const char* pszBarcode)
{
    switch (m_nMode)
    {
    case MODE_LOANS:
        m_sItemBarcode = pszBarcode;
        SetTransactionState(2);
        return StartLoan();
    case MODE_FINES:
        MessageBox((CText(9708, true) + ". " + CText(9709, true) + ".").c_str(), CText(9707, true).c_str(),
                   MB_OK | MB_ICONINFORMATION);
        return false;
    case MODE_RESERVATIONS:
        if (m_pReservationsPanel)
        {
            m_pReservationsPanel->SetPendingBarcode(pszBarcode);
            m_pReservationsPanel->OnAdd();
        }
        return false;
    case MODE_BOOKINGS:
        if (m_pBookingsPanel)
        {
            m_pBookingsPanel->SetPendingBarcode(pszBarcode);
            m_pBookingsPanel->OnAdd();
        }
        return false;
    case MODE_DISPATCH:
        m_sDispatchBarcode = pszBarcode;
        SetDispatchState(1);
        LocateDispatchBooking();
        return false;
    default:
        return false;
    }
}

void CCirculateDlg::OnItem()
{
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    if (m_nMode == MODE_LOANS && m_nTransactionState == 0)
        SetTransactionState(1);
}

LRESULT CCirculateDlg::OnEnterLoan(WPARAM, LPARAM lParam)
{
    const char* pszBarcode = reinterpret_cast<const char*>(lParam);
    const int nMode = m_nMode;
    const int nPrevious = m_nPreviousMode;
    SetMode(MODE_LOANS);
    m_bDeskRenewal = true;
    m_editEntry.SetWindowText(pszBarcode ? pszBarcode : "");
    m_bFirstKeySeen = 0;
    OnSearch();
    m_bWaitingForDeskLoan = true;
    {
        // The chain's reports and prompts arrive through this pump; its end
        // clears m_bDeskRenewal, closing the desk clears the waiting flag.
        const CBelowNormalPriority lowered;
        while (m_bDeskRenewal && m_bWaitingForDeskLoan)
            (void)PumpMessagesUntil([this] { return !m_bDeskRenewal || !m_bWaitingForDeskLoan; },
                                    kDeskLoanWaitStepMs);
    }
    const LRESULT nResult = m_bWaitingForDeskLoan ? 1 : 0;
    m_bWaitingForDeskLoan = false;
    m_bDeskRenewal = true;
    SetMode(nMode);
    m_bDeskRenewal = false;
    m_nPreviousMode = nPrevious;
    return nResult;
}

void CCirculateDlg::RemoveLoanLine(const char* pszBarcode)
{
    if (!m_pLoansPanel || !m_pLoansPanel->IsOpen())
        return;
    CListBox& list = m_pLoansPanel->m_lbLoans;
    const std::string strBarcode = pszBarcode ? pszBarcode : "";
    for (int i = 0; i < list.GetCount();)
    {
        CText strLine;
        list.GetText(i, strLine);
        const std::string& s = strLine.str();
        if (s.substr(0, s.find('\t')) == strBarcode)
            list.DeleteString(i); // the next line moves up into place i
        else
            ++i;
    }
}

LRESULT CCirculateDlg::OnRemoveLoan(WPARAM, LPARAM lParam)
{
    std::unique_ptr<CText> pText(reinterpret_cast<CText*>(lParam));
    if (pText)
        RemoveLoanLine(pText->c_str());
    return 0;
}

LRESULT CCirculateDlg::OnEnableControl(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pControl = GetDlgItem(static_cast<int>(wParam)))
        pControl->EnableWindow(lParam ? TRUE : FALSE);
    if (wParam == IDC_PRINT && m_pReturnDetail)
        m_sResourceBox = m_pReturnDetail->GetResourceBox();
    return 0;
}

LRESULT CCirculateDlg::OnSecurityCommand(WPARAM wParam, LPARAM)
{
    SendSecurityCommand(static_cast<char>(wParam));
    return 0;
}

// ---- worker status -------------------------------------------------------------

LRESULT CCirculateDlg::OnWorkerStatusMessage(WPARAM wParam, LPARAM lParam)
{
    OnWorkerStatus(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

void CCirculateDlg::OnWorkerStatus(int nNumber, int nStatus)
{
    // The recorder "2091" is no link of the chain: the desk runs it itself
    // after the chain's end, and its reports (start 0, end 0) would read as
    // a worker that starts and never ends.
    if (nNumber == kRecorderNumber)
        return;
    if (nStatus == 0)
    {
        m_mapRunningWorkers[nNumber] = 0;
        return;
    }
    m_mapRunningWorkers.erase(nNumber);
    if (nStatus >= CIRC_STATUS_FIRST_FAILURE)
    {
        if (m_pLoanDetail)
        {
            m_pLoanDetail->SetFailed(true);
            if (m_pLoanDetail->IsDeskRenewal())
            {
                m_bDeskRenewal = false;
                if (m_pLoanDetail->IsGivenDueDate())
                    m_bGivenDueDate = false;
            }
        }
        else if (m_pReturnDetail)
            m_pReturnDetail->SetFailed(true);
    }
    if (!m_mapRunningWorkers.empty())
        return;
    // A stray report with no transaction of ours (a chain already released)
    // leaves the desk and its queue alone.
    if (!m_pLoanDetail && !m_pReturnDetail)
        return;

    // A failed return of an item on loan leaves it on loan: the line says so.
    if (!m_pLoanDetail && m_pReturnDetail->IsFailed() && m_pReturnDetail->GetOnLoan() != 0)
        m_pReturnDetail->AddMessage(CText(IDS_NOT_RETURNED, true).c_str(), CReturnDetail::MSG_ERROR);
    ShowDetailMessage(false);
    if (m_pLoanDetail)
        EndLoanChain();
    else
        EndReturnChain();

    m_bBusy = false;
    if (m_editEntry.GetSafeHwnd())
        m_editEntry.SetFocus();
    if (m_bInputHeld)
    {
        m_bInputHeld = false;
        ReleaseInput();
    }
    // The scan and its chain are drawn now, once (unless the entry that
    // waited started the next chain, which goes on holding).
    if (!m_bBusy)
        m_pRedrawHold.reset();
}

void CCirculateDlg::EndLoanChain()
{
    CLoanDetail* pDetail = m_pLoanDetail;
    if (!pDetail->IsFailed())
    {
        std::unique_ptr<CQorComponent> pRecorder;
        try
        {
            void* pInterface = nullptr;
            pRecorder = GetWorker(kRecorder, kLoanWorkerInterface, pInterface);
            static_cast<ILoanWorker*>(pInterface)->SetLoanDetail(pDetail);
            // A loan worker deletes itself at the end of its run, also when
            // Do answers false; only an exception leaves it to us. What it
            // said of its run outlives it.
            const auto pRun = pRecorder->GetRunRecord();
            const bool bDone = pRecorder->Do(true);
            (void)pRecorder.release();
            if (!bDone)
            {
                // A recorder that ran and failed (the library busy, the disk
                // full) gives the reason, shown once; the desk's own words
                // only for one that could not run at all.
                if (!pRun->strReason.empty())
                    throw CQorException(4, pRun->strReason.c_str(), CText(IDS_CHAIN_LOAN_FAILURE, true).c_str());
                ThrowStartFailure(IDS_UNABLE_TO_RUN_COMPONENT, kRecorder);
            }

            // The recorder can end well and still record nothing (a refused
            // renewal, a temporary item already out): no line, no count.
            const bool bRecorded = !pDetail->GetLoanLine().IsEmpty();
            if (bRecorded && m_pLoansPanel && m_pLoansPanel->IsOpen())
            {
                CListBox& list = m_pLoansPanel->m_lbLoans;
                list.AddString(pDetail->GetLoanLine().c_str());
                list.SetCurSel(list.GetCount() - 1);
            }
            ShowRemaining();
            ShowDetailMessage(false);
            if (!bRecorded)
            {
            }
            else if (pDetail->IsRenewal())
            {
                ++m_nRenewalsCounted;
                m_dblFinesTotal += pDetail->GetRenewalFine();
                if (m_pFinesPanel)
                {
                    CText strMaster;
                    if (CLBorrow* pBorrow = pDetail->GetBorrowView())
                        strMaster = pBorrow->GetString("BARCODE");
                    m_pFinesPanel->SetBorrower(pDetail->GetBorrower().c_str(), strMaster.c_str(), m_dblFinesTotal);
                }
            }
            else
                ++m_nLoansCounted;
            m_bPrintLoans = pDetail->IsPrintLoans();
        }
        catch (const CException& e)
        {
            pRecorder.reset();
            NoteNotProcessed(e, *pDetail);
            ShowDetailMessage(false);
        }
        catch (...)
        {
            pRecorder.reset();
            delete m_pLoanDetail;
            m_pLoanDetail = nullptr;
            m_bBusy = false;
            throw;
        }
    }
    if (pDetail->IsDeskRenewal())
        m_bDeskRenewal = false;
    delete m_pLoanDetail;
    m_pLoanDetail = nullptr;
    // Leaving state 1 through the switch puts the label back to "Enter
    // barcode"; written before, it would keep asking for an ITEM barcode.
    SetTransactionState(0);
    m_nTransactionState = 0;
}

void CCirculateDlg::EndReturnChain()
{
    CReturnDetail* pDetail = m_pReturnDetail;
    if (!pDetail->IsFailed())
    {
        try
        {
            ShowDetailMessage(false);
            // The loan's borrower comes at the width of its field; the desk's
            // without blanks. Compared as barcodes, or a returning borrower's
            // fine would never reach the desk.
            const CText strLoanBorrower = pDetail->GetLoanBorrower().AllTrim();
            if (!strLoanBorrower.IsEmpty() && pDetail->GetBorrower().AllTrim() == strLoanBorrower)
            {
                m_dblFinesTotal += pDetail->GetFine();
                if (m_pFinesPanel)
                    m_pFinesPanel->SetBorrower(strLoanBorrower.c_str(), strLoanBorrower.c_str(), m_dblFinesTotal);
                ShowRemaining();
            }
            if (const HWND hPanel = pDetail->GetPanelHWnd())
            {
                CCirculationWait ended(CReturnPanel::KIND_RETURN_ENDED, pDetail);
                (void)::SendMessage(hPanel, WM_CIRC_SHOW_RETURN, 0, reinterpret_cast<LPARAM>(&ended));
            }
        }
        catch (const CException& e)
        {
            NoteNotProcessed(e, *pDetail);
            ShowDetailMessage(false);
        }
        catch (...)
        {
            delete m_pReturnDetail;
            m_pReturnDetail = nullptr;
            m_bBusy = false;
            throw;
        }
    }
    else if (m_pReturnPanel && m_pReturnPanel->GetSafeHwnd() && pDetail->GetPanelHWnd())
    {
        // Nothing was returned: the panel shows no return as if it had been
        // (the item, nor the borrower who still has it).
        m_pReturnPanel->Clear();
    }
    delete m_pReturnDetail;
    m_pReturnDetail = nullptr;
    m_nReturnState = 0;
    SetReturnState(0);
}

void CCirculateDlg::ShowDetailMessage(bool bClear)
{
    CText strText;
    int nIcon = 0;
    if (m_pLoanDetail)
        TakeDetailMessage(*m_pLoanDetail, strText, nIcon);
    else if (m_pReturnDetail)
        TakeDetailMessage(*m_pReturnDetail, strText, nIcon);
    if (!strText.IsEmpty())
    {
        // The beep above is the transaction's one; the line stays silent.
        m_nMessageIcon = nIcon;
        m_stMessage.SetWindowText(strText.c_str());
        m_stMessageIcon.SetIcon(LoadIcon(nullptr, static_cast<UINT>(nIcon)));
        m_stMessageIcon.ShowWindow(SW_SHOWNA);
    }
    else if (bClear)
    {
        m_stMessage.SetWindowText("");
        m_stMessageIcon.ShowWindow(SW_HIDE);
        m_nMessageIcon = 0;
    }
    else if (m_pReturnDetail)
        m_nMessageIcon = 0;
}

// ---- prompts ---------------------------------------------------------------------

LRESULT CCirculateDlg::OnPromptMessage(WPARAM, LPARAM lParam)
{
    auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam);
    if (pPrompt)
        QueuePrompt(pPrompt);
    return 0;
}

LRESULT CCirculateDlg::OnNotice(WPARAM, LPARAM lParam)
{
    auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam);
    if (!pPrompt)
        return 0;
    // A notice is told, not asked: its line alone, without an icon or a beep.
    m_nMessageIcon = 0;
    if (m_stMessageIcon.GetSafeHwnd())
        m_stMessageIcon.ShowWindow(SW_HIDE);
    if (m_stMessage.GetSafeHwnd())
        m_stMessage.SetWindowText(pPrompt->GetMessage1().c_str());
    if (pPrompt->m_pEvent)
        pPrompt->m_pEvent->SetEvent();
    return 0;
}

void CCirculateDlg::QueuePrompt(CCirculationPrompt* pPrompt)
{
    if (m_bClosing && pPrompt->m_pComponent != this)
    {
        // The desk is going: a worker's question is answered No at once.
        pPrompt->m_nAnswer = CCirculationPrompt::ANSWER_SECOND;
        if (pPrompt->m_pEvent)
            pPrompt->m_pEvent->SetEvent();
        return;
    }
    m_arrPrompts.push_back(pPrompt);
    ShowNextPrompt();
}

void CCirculateDlg::SoundPrompt(const CCirculationPrompt& prompt)
{
    PlaySound(nullptr, nullptr, SND_PURGE);
    const CText strSound1 = prompt.GetSound1();
    const CText strSound2 = prompt.GetSound2();
    bool bPlayed = false;
    if (!strSound1.IsEmpty() && !strSound2.IsEmpty())
        PlaySound((m_sLanguagePath + "Multiple.wav").c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
    else if (!strSound1.IsEmpty() || !strSound2.IsEmpty())
    {
        const CText strFile = m_sLanguagePath + (strSound1.IsEmpty() ? strSound2 : strSound1);
        if (CQorFile::Exists(strFile.c_str()))
        {
            PlaySound(strFile.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
            bPlayed = true;
        }
    }
    UINT nType = 0;
    if (!bPlayed && BeepOf(prompt.m_nIcon, nType))
        MessageBeep(nType);
}

void CCirculateDlg::ShowNextPrompt()
{
    // The operator is asked: the desk shows what it has.
    m_pRedrawHold.reset();
    if (!m_pCurrentPrompt && !m_arrPrompts.empty())
    {
        CCirculationPrompt* pPrompt = m_arrPrompts.front();
        m_pCurrentPrompt = pPrompt;
        m_pPromptEvent = pPrompt->m_pEvent;
        if (m_nPromptsShown == 0)
            EnableModeButtons(0);
        ++m_nPromptsShown;
        if (m_pPromptEvent)
        {
            if (!m_bAsking)
                m_sDeskPromptLabel = GetPromptLabel();
            m_bAsking = true;
            ShowQuestionLabel(*pPrompt);
        }
        m_btnOverride.EnableWindow(pPrompt->m_bButton1Shown ? TRUE : FALSE);
        m_btnFinish.EnableWindow(pPrompt->m_bButton2Enabled ? TRUE : FALSE);

        CDlgControl::RegisterDlg(IDD_OVERRIDE_BAR, 1);
        if (!m_pOverrideBar && CDlgControl::CanMakeAnother(IDD_OVERRIDE_BAR))
        {
            m_pOverrideBar = new COverrideBar(WM_CIRC_PROMPT_OVERRIDE, WM_CIRC_PROMPT_FINISH, this, pPrompt);
            m_pOverrideBar->SetSelfCirculation(m_bSelfCirculation != 0);
            m_pOverrideBar->SetMessage(pPrompt->GetMessage1().c_str(), pPrompt->GetMessage2().c_str());
            if (pPrompt->m_nIcon)
                m_pOverrideBar->m_stIcon.SetIcon(LoadIcon(nullptr, static_cast<UINT>(pPrompt->m_nIcon)));
            m_pOverrideBar->SetDefID(IDCANCEL);
            int x = 0, y = 0;
            m_pOverrideBar->GetWindowRect(x, y, m_nOverrideBarWidth, m_nOverrideBarHeight);
            Size(GetSizeStep());
        }
        else if (m_pOverrideBar)
            m_pOverrideBar->SetFocus();
        SoundPrompt(*pPrompt);
    }
    else if (!m_pPromptEvent)
    {
        m_btnOverride.EnableWindow(FALSE);
        m_btnFinish.EnableWindow(TRUE);
    }
}

void CCirculateDlg::ClosePrompt()
{
    if (m_pOverrideBar)
    {
        COverrideBar* pBar = m_pOverrideBar;
        m_pOverrideBar = nullptr;
        delete pBar;
    }
    OnPromptBarClosed();
    if (m_nPromptsShown > 0)
    {
        --m_nPromptsShown;
        if (m_nPromptsShown == 0)
            EnableModeButtons(1);
    }
    if (m_editEntry.GetSafeHwnd())
        m_editEntry.SetFocus();
    ShowNextPrompt();
    if (m_bAsking && !m_pPromptEvent)
    {
        m_bAsking = false;
        SetPromptLabel(m_sDeskPromptLabel.c_str());
    }
}

LRESULT CCirculateDlg::OnPromptOverride(WPARAM, LPARAM)
{
    OnOverride();
    return 0;
}

LRESULT CCirculateDlg::OnPromptFinish(WPARAM, LPARAM)
{
    OnFinish();
    return 0;
}

LRESULT CCirculateDlg::OnFinishMessage(WPARAM, LPARAM)
{
    OnFinish();
    return 0;
}

bool CCirculateDlg::AnswerPrompt(int nAnswer)
{
    if (!m_arrPrompts.empty())
    {
        CCirculationPrompt* pPrompt = m_arrPrompts.front();
        m_arrPrompts.erase(m_arrPrompts.begin());
        if (pPrompt->m_pComponent != this || m_pPromptEvent)
            pPrompt->m_nAnswer = nAnswer;
        else
            delete pPrompt;
    }
    if (!m_pPromptEvent)
    {
        m_pCurrentPrompt = nullptr;
        return false;
    }
    CEvent* pEvent = m_pPromptEvent;
    m_pPromptEvent = nullptr;
    m_pCurrentPrompt = nullptr;
    pEvent->SetEvent(); // the worker owns the record from here on
    ClosePrompt();
    return true;
}

void CCirculateDlg::OnOverride()
{
    if (AnswerPrompt(CCirculationPrompt::ANSWER_FIRST))
        return;
    if (m_nBorrowerState == 5 || m_nTransactionState != 0)
    {
        RenewMembership();
        return;
    }
    BeforeCommand();
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    ClosePrompt();
    switch (m_nBorrowerState)
    {
    case 2:
        m_bClearBorrowerMessage = 0;
        CheckBorrower();
        break;
    case 3:
        m_bOverdue = 0;
        m_bFinesOverLimit = 0;
        CheckBorrower();
        break;
    case 8:
        m_bMasterDuePassed = 0;
        CheckBorrower();
        break;
    default:
        if (m_nMode != MODE_LOANS && m_nMode != MODE_RETURNS && m_nReservationState != 0 && m_pReservationsPanel)
            m_pReservationsPanel->Reserve();
        else if (m_nMode == MODE_DISPATCH && m_nDispatchState != 0)
            LocateDispatchBooking();
        break;
    }
}

void CCirculateDlg::OnFinish()
{
    if (AnswerPrompt(CCirculationPrompt::ANSWER_SECOND))
        return;
    BeforeCommand();
    ClosePrompt();
    if (m_editEntry.GetSafeHwnd())
        m_editEntry.SetFocus();
    if (m_bClosing)
        return;
    switch (m_nBorrowerState)
    {
    case 2:
        CheckBorrower();
        return;
    case 3:
        if (m_bOverdue)
            m_bOverdueRefused = 1;
        if (m_bFinesOverLimit)
            m_bFinesRefused = 1;
        m_bOverdue = 0;
        m_bFinesOverLimit = 0;
        CheckBorrower();
        return;
    case 4:
        m_bReservationsAvailable = 0;
        CheckBorrower();
        return;
    case 5:
        m_bExpiredRefused = 1;
        m_bExpired = 0;
        m_bReservationsAvailable = 0;
        CheckBorrower();
        return;
    case 8:
        m_bMasterDueRefused = 1;
        m_bMasterDuePassed = 0;
        CheckBorrower();
        return;
    default:
        break;
    }
    if (m_nMode == MODE_BORROWER_LOANS)
        SetMode(m_nPreviousMode);
    else if (m_nBookingState != 0 && m_pBookingsPanel)
        m_pBookingsPanel->ResetBookState();
    else if (m_nReservationState != 0 && m_pReservationsPanel)
        m_pReservationsPanel->ResetReserveState();
    else if (m_nDispatchState != 0)
        SetDispatchState(0);
    else
        SetBorrower("");
}
