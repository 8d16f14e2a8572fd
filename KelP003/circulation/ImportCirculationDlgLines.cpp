// Import circulation's transactions: the token grammar, the error rows, the
// starts of loans, returns and reservations, the answers given to the
// workers, and each transaction's end. UI thread only; the workers reach
// these handlers through the dialog's window messages.
//
// Grammar (mode: the last command word; borrower and item: the current
// ones):
//   any      LOAN      mode LOAN; borrower and item cleared
//   any      RETURN    mode RETURN; borrower "RETURN", item cleared
//   any      FINISH    no mode; borrower and item "FINISH"
//   any      RESERVE   mode RESERVE, borrower, item and type cleared; at a
//                      satellite site a "*MODE*" row and no mode instead
//   LOAN     borrower  becomes current, with its LIMITCAT1 to 5
//   LOAN     item      lent to the current borrower; without one to the
//                      placeholder borrower *****0000***** (added once)
//   RETURN   item      returned
//   RETURN   borrower  a row; mode LOAN with this borrower current
//   RESERVE  1st, 2nd  the borrower, the item (not looked up here)
//   RESERVE  further   the type ("R", "C", "F"; any other: a row and a
//                      reservation of this copy); each starts a reservation
//   none     any       a "*MODE*" row
// A token neither borrower nor item gives its row in LOAN and RETURN.
#include "circulation/ImportCirculationDlg.h"

#include "CircMessages.h"
#include "CircTexts.h"
#include "circulation/ChainStart.h"
#include "circulation/LRecirc.h"
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"
#include "rules/2095Component.h"
#include "rules/CirculationPrompt.h"
#include "rules/LoanWorker.h"
#include "rules/ReturnWorker.h"

#include "LocaleTextFile.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "win/Sync.h"

namespace
{
constexpr int kFindBorrowerLoans = 1057;
constexpr int kRecorderNumber = 2091;
constexpr unsigned IDS_UNABLE_TO_RUN_COMPONENT = 512;
constexpr unsigned IDS_NOT_PROCESSED = 517;
constexpr unsigned IDS_RESERVE_FAILURE = 550;
constexpr unsigned IDS_MOBILE_RESERVE = 5806;
constexpr unsigned IDS_INVALID_BARCODE = 5807;
constexpr unsigned IDS_BORROWER_NOT_ON_FILE = 5808;
constexpr unsigned IDS_UNEXPECTED_BORROWER = 5809;
constexpr unsigned IDS_NO_RESERVATION_TYPE = 5810;
constexpr unsigned IDS_BORROWER_WITHOUT_COMMAND = 5811;
constexpr unsigned IDS_ITEM_WITHOUT_COMMAND = 5812;
constexpr unsigned IDS_INVALID_CODE = 5813;
constexpr unsigned IDS_PLACEHOLDER_SURNAME = 5814;
constexpr unsigned IDS_PLACEHOLDER_GIVENNAME = 5815;
constexpr unsigned IDS_PLACEHOLDER_NOT_ADDED = 5816;
constexpr unsigned IDS_RETURN = 5827;
constexpr unsigned IDS_FINISH = 5829;

constexpr const char* kTransLoan = "LOAN";
constexpr const char* kTransReturn = "RETURN";
constexpr const char* kTransReserve = "RESERVE";
constexpr const char* kTransReserveType = "Reserve";
constexpr const char* kTransMode = "*MODE*";

CText Text(unsigned nID)
{
    return CText(nID, true);
}

CText Rearranged(const CText& strToken)
{
    return CQorControl::m_sParams.Rearrange(strToken.c_str());
}
} // namespace

// ---- the grammar ----------------------------------------------------------------

bool CImportCirculationDlg::InterpretLine()
{
    CText strRest = m_sLine.Mid(m_nColumn);
    CText strToken = strRest.BreakIt(0, 0, 0).AllTrim();
    if (strToken.IsEmpty())
        return false;
    ShowToken(strToken);

    const CText strWord = strToken.Upper();
    if (strWord == "LOAN")
    {
        m_nMode = MODE_LOAN;
        m_sBorrower = CText();
        m_sItem = CText();
        return false;
    }
    if (strWord == "RETURN")
    {
        m_nMode = MODE_RETURN;
        m_sBorrower = Text(IDS_RETURN);
        m_sItem = CText();
        return false;
    }
    if (strWord == "FINISH")
    {
        m_nMode = MODE_NONE;
        m_sBorrower = Text(IDS_FINISH);
        m_sItem = Text(IDS_FINISH);
        return false;
    }
    if (strWord == "RESERVE")
    {
        if (CQorControl::m_sParams.GetMCMobile())
        {
            m_nMode = MODE_NONE;
            m_sBorrower = Text(IDS_FINISH);
            m_sItem = Text(IDS_FINISH);
            AddError(kTransMode, strToken.c_str(), strToken.c_str(), Text(IDS_MOBILE_RESERVE).c_str(), "");
            return false;
        }
        m_nMode = MODE_RESERVE;
        m_sBorrower = CText();
        m_sItem = CText();
        m_sReserveType = CText();
        return false;
    }

    switch (m_nMode)
    {
    case MODE_LOAN:
    {
        const CText strCode = Rearranged(strToken);
        if (FindBorrower(strCode))
        {
            m_sBorrower = strCode;
            return false;
        }
        if (!FindItem(strCode))
        {
            AddError(kTransLoan, strCode.c_str(), strCode.c_str(), Text(IDS_INVALID_BARCODE).c_str(), "");
            return false;
        }
        m_sItem = strCode;
        if (m_sBorrower.IsEmpty() || m_sBorrower == kPlaceholderBorrower)
        {
            AddError(kTransLoan, strCode.c_str(), kPlaceholderBorrower, Text(IDS_BORROWER_NOT_ON_FILE).c_str(), "");
            if (!EnsurePlaceholderBorrower(strCode))
                return false;
            m_sBorrower = kPlaceholderBorrower;
        }
        else
        {
            for (int& n : m_nCounts)
                n = 0;
        }
        StartLoan();
        return true;
    }
    case MODE_RETURN:
    {
        const CText strCode = Rearranged(strToken);
        if (FindBorrower(strCode))
        {
            AddError(kTransReturn, kNoCode, strCode.c_str(), Text(IDS_UNEXPECTED_BORROWER).c_str(), "");
            m_nMode = MODE_LOAN;
            m_sBorrower = strCode;
            m_sItem = CText();
            return false;
        }
        if (!FindItem(strCode))
        {
            AddError(kTransReturn, strCode.c_str(), strCode.c_str(), Text(IDS_INVALID_BARCODE).c_str(), "");
            return false;
        }
        m_sItem = strCode;
        StartReturn();
        return true;
    }
    case MODE_RESERVE:
    {
        if (m_sBorrower.IsEmpty())
        {
            m_sBorrower = Rearranged(strToken);
            return false;
        }
        if (m_sItem.IsEmpty())
        {
            m_sItem = Rearranged(strToken);
            return false;
        }
        m_sReserveType = strToken;
        if (m_sReserveType == "R")
        {
            m_bThisCopy = false;
            m_bGrabMode = false;
            m_bFuture = false;
        }
        else if (m_sReserveType == "C")
        {
            m_bThisCopy = true;
            m_bGrabMode = false;
            m_bFuture = false;
        }
        else if (m_sReserveType == "F")
        {
            m_bThisCopy = false;
            m_bGrabMode = true;
            m_bFuture = true;
        }
        else
        {
            m_bThisCopy = true;
            m_bGrabMode = false;
            m_bFuture = false;
            AddError(kTransReserveType, m_sItem.c_str(), m_sBorrower.c_str(), Text(IDS_NO_RESERVATION_TYPE).c_str(),
                     "");
        }
        StartReserve();
        return true;
    }
    default:
    {
        const CText strCode = Rearranged(strToken);
        if (FindBorrower(strCode))
            AddError(kTransMode, kNoCode, strCode.c_str(), Text(IDS_BORROWER_WITHOUT_COMMAND).c_str(), "");
        else if (FindItem(strCode))
            AddError(kTransMode, strCode.c_str(), kNoCode, Text(IDS_ITEM_WITHOUT_COMMAND).c_str(), "");
        else
            AddError(kTransMode, strCode.c_str(), strCode.c_str(), Text(IDS_INVALID_CODE).c_str(), "");
        return false;
    }
    }
}

bool CImportCirculationDlg::FindBorrower(const CText& strBarcode)
{
    if (strBarcode.IsEmpty() || !m_pBorrBarcode->IsOpen() ||
        !m_pBorrBarcode->Seek(m_pBorrBarcode->Key(strBarcode.c_str())))
        return false;
    for (int i = 0; i < 5; ++i)
        m_dLimits[i] = static_cast<double>(m_pBorrBarcode->GetLong(("LIMITCAT" + std::to_string(i + 1)).c_str()));
    return true;
}

bool CImportCirculationDlg::FindItem(const CText& strBarcode)
{
    // Through the helper's copy view: the transaction this item starts
    // finds the copy standing there, read once.
    return !strBarcode.IsEmpty() && m_circHelper.FindCopy(strBarcode.c_str()) != 0;
}

bool CImportCirculationDlg::EnsurePlaceholderBorrower(const CText& strItem)
{
    if (m_pBorrBarcode->Seek(m_pBorrBarcode->Key(kPlaceholderBorrower)))
        return true;
    // Written only on a record of its own: an append that fails must not
    // turn the borrower the view stands on into the placeholder.
    CText strReason;
    try
    {
        CDBTransaction transaction("add the import borrower");
        CLogFileScope log(*m_pBorrow, kPlaceholderBorrower);
        if (!log.IsOpen())
            throw CQorException(0, "The change log could not be opened");
        if (!m_pBorrow->AppendBlank())
            throw CQorException(0, "No record could be added to the borrowers");
        if (!m_pBorrow->Lock(1, -1))
            throw CQorException(0, "The new borrower record could not be locked");
        m_pBorrow->Replace("BARCODE", kPlaceholderBorrower);
        m_pBorrow->Replace("SURNAME", Text(IDS_PLACEHOLDER_SURNAME).c_str());
        m_pBorrow->Replace("GIVENNAME", Text(IDS_PLACEHOLDER_GIVENNAME).c_str());
        m_pBorrow->ReplaceRecord();
        m_pBorrow->Unlock(-1);
        transaction.Commit();
        return true;
    }
    catch (const CException& e)
    {
        strReason = e.what();
    }
    catch (CException* pException)
    {
        strReason = pException->what();
        pException->Delete();
    }
    AddError(kTransLoan, strItem.c_str(), kPlaceholderBorrower, Text(IDS_PLACEHOLDER_NOT_ADDED).c_str(),
             strReason.c_str());
    return false;
}

// ---- starting ------------------------------------------------------------------

void CImportCirculationDlg::StartLoan()
{
    m_pLoanDetail.reset();
    m_pReturnDetail.reset();
    m_mapWorkers.clear();
    m_pLoanDetail = std::make_unique<CLoanDetail>(GetSafeHwnd(), false, &m_mapDueDates);
    CLoanDetail& detail = *m_pLoanDetail;
    try
    {
        detail.GiveViews(std::move(m_spareViews));
        detail.SetHelper(&m_circHelper);
        detail.SetBorrower(m_sBorrower.c_str());
        detail.SetBarcode(m_sItem.c_str());
        detail.SetImport(true);
        detail.SetLoanDate(m_dTransDate);
        detail.SetUnauthDueDate(m_dUnauthDue);
        (void)m_circHelper.FindBorrower(m_sBorrower.c_str(), kFindBorrowerLoans, &detail);
        detail.SetOverResv(m_bOverResv);
        detail.SetCategoryArrays(m_dLimits, m_nCounts);
        m_bTransaction = true;
        StartChainHead("2081", "ILoanWorker",
                       [&detail](void* p) { static_cast<ILoanWorker*>(p)->SetLoanDetail(&detail); });
    }
    catch (...)
    {
        m_bTransaction = false;
        m_pLoanDetail.reset();
        throw;
    }
}

void CImportCirculationDlg::StartReturn()
{
    m_pLoanDetail.reset();
    m_pReturnDetail.reset();
    m_mapWorkers.clear();
    m_pReturnDetail = std::make_unique<CReturnDetail>(GetSafeHwnd(), false);
    CReturnDetail& detail = *m_pReturnDetail;
    try
    {
        detail.GiveViews(std::move(m_spareViews));
        detail.SetPanelHWnd(GetSafeHwnd());
        detail.SetHelper(&m_circHelper);
        detail.SetBarcode(m_sItem.c_str());
        detail.SetImport(true);
        detail.SetReturnDate(m_dTransDate);
        m_bTransaction = true;
        StartChainHead("2100", "IReturnWorker",
                       [&detail](void* p) { static_cast<IReturnWorker*>(p)->SetReturnDetail(&detail); });
    }
    catch (...)
    {
        m_bTransaction = false;
        m_pReturnDetail.reset();
        throw;
    }
}

void CImportCirculationDlg::StartReserve()
{
    m_pLoanDetail.reset();
    m_pReturnDetail.reset();
    m_mapWorkers.clear();
    CDate expiry = CDate::GetSysDate() + CQorControl::m_sParams.GetExpiryDays();
    {
        CLCalendr calendar;
        (void)calendar.Use(1, 1);
        expiry.NextWorkDay(&calendar);
    }
    CText strBRLK;
    if (!m_bFuture && m_pCopyBRLK->IsOpen() && m_pCopyBRLK->Seek(m_pCopyBRLK->Key(m_sItem.c_str())))
        strBRLK = m_pCopyBRLK->GetString("BRLK", 0);

    const CText strEnd = expiry.Export(-2);
    m_bTransaction = true;
    m_bReserving = true;
    try
    {
        StartChainHead(
            "2095", "IReserveWorker",
            [&](void* p) {
                auto* pWorker = static_cast<IReserveWorker*>(p);
                pWorker->SetBorrower(m_sBorrower.c_str());
                pWorker->SetEndDate(strEnd.c_str());
                pWorker->SetFuture(m_bFuture);
                pWorker->SetGrabMode(m_bGrabMode);
                pWorker->SetHWnd(GetSafeHwnd());
                pWorker->SetRemoteCirc(true);
                pWorker->SetThisCopy(m_bThisCopy);
                pWorker->SetReserveState(2);
                if (m_bFuture)
                {
                    pWorker->SetBRLK(m_sItem.c_str());
                    pWorker->SetAddBarcode("");
                }
                else
                {
                    pWorker->SetBRLK(strBRLK.c_str());
                    pWorker->SetAddBarcode(m_sItem.c_str());
                }
            },
            IDS_RESERVE_FAILURE);
    }
    catch (...)
    {
        m_bTransaction = false;
        m_bReserving = false;
        throw;
    }
}

// ---- the workers' messages ------------------------------------------------------

CText CImportCirculationDlg::ReturnBorrower()
{
    if (!m_pReturnDetail)
        return CText();
    CLBorrow* pBorrow = m_pReturnDetail->GetBorrowView();
    return pBorrow && pBorrow->RecNo() > 0 ? pBorrow->GetString("BARCODE") : CText();
}

LRESULT CImportCirculationDlg::OnPrompt(WPARAM, LPARAM lParam)
{
    auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam);
    if (!pPrompt)
        return 0;
    pPrompt->m_nAnswer = CCirculationPrompt::ANSWER_FIRST;
    const CText strMessage2 = CText(" ") + pPrompt->GetMessage2();
    const int nCode = pPrompt->m_nCode;
    bool bReservationEnded = false;
    if (m_pReturnDetail)
    {
        m_sReturnBorrower = ReturnBorrower();
        AddError(kTransReturn, m_sItem.c_str(), m_sReturnBorrower.c_str(), pPrompt->GetMessage1().c_str(),
                 strMessage2.c_str());
    }
    else if (m_pLoanDetail)
        AddError(kTransLoan, m_sItem.c_str(), m_sBorrower.c_str(), pPrompt->GetMessage1().c_str(), strMessage2.c_str());
    else if (m_nMode == MODE_RESERVE)
    {
        if (nCode == 4)
            AddError(kTransReserve, m_sItem.c_str(), m_sBorrower.c_str(), pPrompt->GetMessage1().c_str(),
                     strMessage2.c_str());
        bReservationEnded = nCode == 0 && m_bReserving;
    }
    // The record is the worker's: nothing of it is read after this.
    if (pPrompt->m_pEvent)
        pPrompt->m_pEvent->SetEvent();
    if (bReservationEnded)
    {
        m_bReserving = false;
        m_bTransaction = false;
        TransactionEnded();
    }
    return 0;
}

LRESULT CImportCirculationDlg::OnNotice(WPARAM, LPARAM lParam)
{
    auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam);
    if (pPrompt && pPrompt->m_pEvent)
        pPrompt->m_pEvent->SetEvent();
    return 0;
}

LRESULT CImportCirculationDlg::OnShowWait(WPARAM, LPARAM lParam)
{
    auto* pWait = reinterpret_cast<CCirculationWait*>(lParam);
    if (pWait && pWait->m_pEvent)
        pWait->m_pEvent->SetEvent();
    return 0;
}

LRESULT CImportCirculationDlg::OnRemoveLoan(WPARAM, LPARAM lParam)
{
    // The text is the receiver's to free; import keeps no loans list.
    delete reinterpret_cast<CText*>(lParam);
    return 0;
}

LRESULT CImportCirculationDlg::OnIgnored(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CImportCirculationDlg::OnWorkerStatus(WPARAM wParam, LPARAM lParam)
{
    const int nNumber = static_cast<int>(wParam);
    // The recorder is no link of the chain: it runs here after the chain's
    // end, and its reports (start 0, end 0) would read as a worker that
    // starts and never ends.
    if (nNumber == kRecorderNumber)
        return 0;
    if (lParam == CIRC_STATUS_STARTED)
    {
        m_mapWorkers[nNumber] = nullptr;
        return 0;
    }
    m_mapWorkers.erase(nNumber);
    if (lParam >= CIRC_STATUS_FIRST_FAILURE)
    {
        if (m_pLoanDetail)
        {
            CSingleLock lock(&m_pLoanDetail->m_lock, TRUE);
            m_pLoanDetail->m_bFailed = true;
        }
        else if (m_pReturnDetail)
            (void)m_pReturnDetail->SetFailed(true);
    }
    if (!m_mapWorkers.empty())
        return 0;
    // A stray report with no transaction of ours changes nothing.
    if (!m_pLoanDetail && !m_pReturnDetail)
        return 0;

    FlushMessages();
    if (m_pLoanDetail)
    {
        if (!m_pLoanDetail->IsFailed())
            RecordLoan();
        KeepViews(*m_pLoanDetail);
        m_pLoanDetail.reset();
    }
    else
    {
        FlushMessages();
        KeepViews(*m_pReturnDetail);
        m_pReturnDetail.reset();
    }
    m_bTransaction = false;
    TransactionEnded();
    return 0;
}

void CImportCirculationDlg::RecordLoan()
{
    CLoanDetail& detail = *m_pLoanDetail;
    std::unique_ptr<CQorComponent> pRecorder;
    try
    {
        void* pInterface = nullptr;
        pRecorder = GetWorker("2091", "ILoanWorker", pInterface);
        static_cast<ILoanWorker*>(pInterface)->SetLoanDetail(&detail);
        // A loan worker deletes itself at the end of its run, also when Do
        // answers false; only an exception leaves it to us. What it said of
        // its run outlives it.
        const auto pRun = pRecorder->GetRunRecord();
        const bool bDone = pRecorder->Do(true);
        (void)pRecorder.release();
        if (!bDone)
        {
            // A recorder that ran and failed gives its reason (a full disk
            // in plain words, as at the desk); the dialog's own words only
            // for one that could not run at all.
            if (!pRun->strReason.empty())
                throw CQorException(4, pRun->strReason.c_str(), CText(IDS_CHAIN_LOAN_FAILURE, true).c_str());
            ThrowStartFailure(IDS_UNABLE_TO_RUN_COMPONENT, "2091");
        }
        FlushMessages();
        if (detail.IsRenewal())
            AddRenewals(1);
        else
            (void)AddLoans(1);
    }
    catch (const CException& e)
    {
        pRecorder.reset();
        // A full disk ends the run: every loan after it would fail the same
        // way, each with a box of its own.
        m_bDiskFull = IsDiskFull(e) || CText(e.what()) == CText(IDS_DISK_FULL_NOT_RECORDED, true);
        e.ReportError();
        detail.AddMessage(Text(IDS_NOT_PROCESSED).c_str(), CLoanDetail::MSG_ERROR);
        FlushMessages();
    }
}

void CImportCirculationDlg::KeepViews(CTransactionDetail& detail)
{
    // Only while more transactions follow: a direct entry returns to idle.
    if (m_nRunMethod == METHOD_FILE && m_nState == STATE_RUNNING)
        m_spareViews = detail.TakeViews();
}

void CImportCirculationDlg::TransactionEnded()
{
    if (m_bDiskFull)
    {
        m_bDiskFull = false;
        ReturnToIdle();
        return;
    }
    if (m_nRunMethod == METHOD_FILE)
    {
        RunGuarded([this] { (void)ReadNextLine(); });
        return;
    }
    ReturnToIdle(&m_editDirect);
}

// ---- rows ----------------------------------------------------------------------

void CImportCirculationDlg::AddMessageRows(const char* pszTrans, const CText& strMessage, const CText& strBorrower)
{
    if (strMessage.IsEmpty())
        return;
    AddError(pszTrans, m_sItem.c_str(), strBorrower.c_str(), strMessage.Left(kMessageWidth).c_str(),
             strMessage.Mid(kMessageWidth).c_str());
}

template <class TDetail>
void CImportCirculationDlg::FlushDetail(TDetail& detail, const char* pszTrans, const CText& strBorrower)
{
    AddMessageRows(pszTrans, detail.GetErrorMessage(), strBorrower);
    detail.SetErrorMessage("");
    AddMessageRows(pszTrans, detail.GetWarningMessage(), strBorrower);
    detail.SetWarningMessage("");
    AddMessageRows(pszTrans, detail.GetQuestionMessage(), strBorrower);
    detail.SetQuestionMessage("");
    AddMessageRows(pszTrans, detail.GetInfoMessage(), strBorrower);
    detail.SetInfoMessage("");
}

void CImportCirculationDlg::FlushMessages()
{
    if (m_pLoanDetail)
        FlushDetail(*m_pLoanDetail, kTransLoan, m_sBorrower);
    else if (m_pReturnDetail)
    {
        m_sReturnBorrower = ReturnBorrower();
        FlushDetail(*m_pReturnDetail, kTransReturn, m_sReturnBorrower);
    }
}

void CImportCirculationDlg::AddError(const char* pszTrans, const char* pszBarcode, const char* pszBorrCode,
                                     const char* pszMessage1, const char* pszMessage2)
{
    if (CText(pszMessage1 ? pszMessage1 : "").AllTrim().IsEmpty() &&
        CText(pszMessage2 ? pszMessage2 : "").AllTrim().IsEmpty())
        return;
    // A failed append writes nothing: the row would land on the previous one.
    if (!m_pErrors || !m_pErrors->IsOpen() || !m_pErrors->AppendBlank())
        return;
    m_pErrors->Replace("TRANS", pszTrans ? pszTrans : "");
    m_pErrors->Replace("BARCODE", pszBarcode ? pszBarcode : "");
    m_pErrors->Replace("BORRCODE", pszBorrCode ? pszBorrCode : "");
    m_pErrors->Replace("MESSAGE1", pszMessage1 ? pszMessage1 : "");
    m_pErrors->Replace("MESSAGE2", pszMessage2 ? pszMessage2 : "");
    m_pErrors->ReplaceRecord();
}
