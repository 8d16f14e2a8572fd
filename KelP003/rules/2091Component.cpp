#include "rules/2091Component.h"

#include "CircMessages.h"
#include "CircTexts.h"
#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"
#include "rules/LazyView.h"
#include "rules/ReturnWorker.h"
#include "rules/WriteFailure.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LTmploan.h"
#include "outside/AdvanceBooking.h"
#include "win/User.h"
#include "win/Wnd.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr unsigned IDS_LOANED_ELSEWHERE_FAILED = 346;
constexpr unsigned IDS_LOANED_ELSEWHERE = 446;
constexpr unsigned IDS_LOAN_FAILED = 447;
constexpr unsigned IDS_FINE_RECORDED = 509;
constexpr unsigned IDS_RENEW = 5787;
constexpr unsigned IDS_BOOKING_NO_COMPONENT = 455;
constexpr unsigned IDS_BOOKING_NOT_RUN = 456;
constexpr unsigned IDS_BOOKING_NO_INTERFACE = 457;
constexpr unsigned IDS_EXTEND_NO_COMPONENT = 469;
constexpr unsigned IDS_EXTEND_NOT_RUN = 470;
constexpr unsigned IDS_EXTEND_NO_INTERFACE = 9815;
constexpr unsigned IDS_RENEWAL_FINE_NOT_RECORDED = 9813;
constexpr unsigned IDS_HISTORY_NOT_WRITTEN = 9814;
constexpr unsigned IDS_NOT_RENEWED = 10351;
constexpr unsigned IDS_BOX_SKIPPED = 537;
constexpr unsigned IDS_PROCESSING_BOX = 5781;
constexpr unsigned IDS_PROCESSING_BOX_ITEM = 5782;
constexpr unsigned IDS_TEMPORARY = 5783;
constexpr unsigned IDS_HELD_ELSEWHERE = 10361;
constexpr double kLeastFine = 0.005;
constexpr long kMostRestricted = 999;
// Another desk holds a table's logical lock only while it records; a lock
// still held after this long is taken as held for good.
constexpr auto kLogicalLockWait = std::chrono::milliseconds(2000);

[[noreturn]] void ThrowBooking(unsigned nTextId) { throw CQorException(4, CText(nTextId, true).c_str(), ""); }

// A loans view's record for pszBarcode counts only when it is that item,
// not a longer barcode that begins with it.
bool SeekLoan(CLoanBarcode& loans, const CText& strBarcode)
{
    return loans.Seek(loans.Key(strBarcode.c_str())) &&
           loans.GetString("BARCODE").AllTrim().GetLength() == strBarcode.AllTrim().GetLength();
}

// The account a booking is made for: the family's master, else the borrower.
CText BookingBorrower(CDBViewOuter& loans)
{
    CText strMaster = loans.GetString("BorrBarcode->MASTER");
    return strMaster.AllTrim().IsEmpty() ? loans.GetString("BORRCODE") : strMaster.AllTrim();
}

CText CopyNumber(const CText& str) { return str.AllTrim() == "0" ? CText() : str.AllTrim(); }

// A table's logical lock for the recording: what two desks record at once
// under this lock is written only once, so a lock that stays held elsewhere
// ends the recording with the reason.
std::unique_ptr<CHeldLogicalLock> HoldForRecording(CDBView& view)
{
    auto pLock = std::make_unique<CHeldLogicalLock>(view, kLogicalLockWait);
    if (!pLock->IsHeld())
        throw CQorException(4, CText(IDS_HELD_ELSEWHERE, true).c_str(), CText(IDS_LOAN_FAILED, true).c_str());
    return pLock;
}

// Changes the record view stands on under its record lock and a change log
// titled pszLog; fnChange is not called when the log cannot be opened.
template <typename TChange>
void ChangeLogged(CDBView& view, const char* pszLog, TChange fnChange)
{
    view.Lock(1, -1);
    {
        CLogFileScope log(view, pszLog);
        if (log.IsOpen())
        {
            fnChange();
            log.Close();
        }
    }
    view.Unlock(-1);
}

// The outside component pszNumber as its interface pszInterface, owned by
// pComponent; throws the booking failure nNoComponent or nNoInterface.
template <typename TInterface>
TInterface* BookingComponent(CMenuComponents& menu, std::unique_ptr<CQorComponent>& pComponent,
                             const char* pszNumber, const char* pszInterface, unsigned nNoComponent,
                             unsigned nNoInterface)
{
    pComponent.reset(menu.GetComponent(pszNumber));
    if (!pComponent)
        ThrowBooking(nNoComponent);
    auto* pInterface = static_cast<TInterface*>(pComponent->ConvertTo(pszInterface));
    if (!pInterface)
        ThrowBooking(nNoInterface);
    return pInterface;
}

// A full disk in words a librarian reads, as the loan's message and the
// run's reason (WriteFailure.h).
[[noreturn]] void FailOnFullDisk(CLoanDetail& detail, const CText& strText)
{
    detail.AddMessage((strText + "  ").c_str(), CLoanDetail::MSG_ERROR);
    throw CQorException(4, strText.c_str(), CText(IDS_LOAN_FAILED, true).c_str());
}

} // namespace

C2091Component::C2091Component() : CLoanWorker("2091") { m_nDialog = 0; }

C2091Component::~C2091Component() = default;

unsigned C2091Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    if (nIndex != 0 && pszAlias && std::strcmp(pszAlias, "ILoanWorker") == 0)
        return nIndex;
    return CLoanWorker::GetAliasPosition(pszAlias, nIndex);
}

void C2091Component::Run()
{
    CQorComponent::Run();
    m_aDeferred.clear();
    (void)RunCatching([this] {
        // Whatever ends the recording has rolled it back: the operator reads
        // why among the transaction's messages.
        try
        {
            RecordRun();
        }
        catch (CException* pEx)
        {
            if (IsDiskFull(*pEx))
            {
                const CText strText = WriteFailureText(*pEx);
                pEx->Delete();
                FailOnFullDisk(*GetLoanDetail(), strText);
            }
            NoteFailure(pEx->what());
            throw;
        }
        catch (const CException& ex)
        {
            if (IsDiskFull(ex))
                FailOnFullDisk(*GetLoanDetail(), WriteFailureText(ex));
            NoteFailure(ex.what());
            throw;
        }
    });
    // Nothing waits on an operator while the library is held for writing.
    for (const SDeferredBox& box : m_aDeferred)
        ::MessageBoxA(GetLoanDetail()->GetHWnd(), box.strText.c_str(), box.strCaption.c_str(), box.nType);
    m_aDeferred.clear();
}

void C2091Component::NoteFailure(const char* pszReason)
{
    const CText strReason(pszReason ? pszReason : "");
    if (!strReason.IsEmpty())
        GetLoanDetail()->AddMessage((strReason + ".  ").c_str(), CLoanDetail::MSG_ERROR);
}

void C2091Component::ShowLater(const CText& strText, const CText& strCaption, unsigned nType)
{
    m_aDeferred.push_back({strText, strCaption, nType});
}

void C2091Component::Notice(const CText& strText)
{
    CCirculationPrompt notice;
    notice.SetMessage1(strText.c_str());
    ::SendMessage(GetLoanDetail()->GetHWnd(), WM_CIRC_NOTICE, 0, reinterpret_cast<LPARAM>(&notice));
}

void C2091Component::RecordRun()
{
    CLoanDetail& detail = *GetLoanDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strBarcode = detail.GetBarcode();
    const bool bRenewal = detail.IsRenewal();
    HWND hWnd = detail.GetHWnd();

    // Most loans take one path and touch few of these: each is opened
    // where it is first needed.
    CLazyView<CCopyBarcode> copies(0);
    CLazyView<CLTmploan> temps(1);
    CLazyView<CLBorrow> borrowers(1);
    CLazyView<CLReserve> reservations(1);
    CGrOwning contents;
    contents.MustUse(1, 1);
    CLoanBarcode loans;
    loans.MustUse(1, 1);

    // A new loan is recorded under the loans' logical lock (and a temporary
    // item also under the temporary items'), taken before anything is read
    // that decides it: two desks lending one item at once record it once.
    // The lock is the table's, so it also covers a resource box's contents.
    std::unique_ptr<CHeldLogicalLock> tempsLock;
    std::unique_ptr<CHeldLogicalLock> loansLock;
    if (!bRenewal)
    {
        if (detail.IsTempItem())
            tempsLock = HoldForRecording(*temps);
        loansLock = HoldForRecording(loans);
    }

    // Everything the loan writes is one change: whole or absent.
    CDBTransaction transaction("record the loan");
    bool bRecorded = true;
    if (bRenewal)
        bRecorded = LoanItem(strBarcode.c_str(), true) != 0;
    else
    {
        if (detail.IsTempItem())
        {
            if (temps->Seek(temps->Key(strBarcode.c_str())))
                bRecorded = false; // already out
            else
                bRecorded = AppendLogged(*temps, detail.GetTempTitle().c_str(), [&] {
                    temps->Replace("TITLE", detail.GetTempTitle());
                    temps->Replace("BARCODE", strBarcode);
                    temps->Replace("LOANCAT", detail.GetTempLoanType());
                });
        }
        if (bRecorded)
            bRecorded = LoanItem(strBarcode.c_str(), true) != 0;
    }
    if (!bRecorded)
        return; // nothing written that stays: the transaction rolls back

    CLBorrow* pBorrower = detail.GetBorrowView();
    bool bCounted = false;
    if (pBorrower && pBorrower->RecNo() != -1 && detail.GetLoanType() == pBorrower->GetString("RCATEGORY") &&
        pBorrower->GetLong("RLOANS") < kMostRestricted && borrowers->GoToRecordOf(*pBorrower))
    {
        ChangeLogged(*borrowers, detail.GetBorrower().c_str(), [&] {
            // As read under the lock: another desk may have counted meanwhile.
            if (borrowers->GetLong("RLOANS") >= kMostRestricted)
                return;
            borrowers->Replace("RLOANS", borrowers->GetLong("RLOANS") + 1);
            borrowers->ReplaceRecord();
        });
        bCounted = true;
    }
    const int nReservation = detail.GetReservationRec();
    const bool bReservation = nReservation > 0 && reservations->GoTo(nReservation);
    if (bReservation)
    {
        const CText strLog = reservations->GetString("BORRCODE", 0) + reservations->GetString("BARCODE", 0);
        ChangeLogged(*reservations, strLog.c_str(), [&] {
            if (reservations->IsDeleted())
                return; // filled or cancelled at another desk meanwhile
            if (detail.IsFillsReservation())
                reservations->Delete();
            else
            {
                reservations->Replace("AVAIL", false);
                reservations->Replace("PRINTED", false);
                reservations->ReplaceRecord();
            }
        });
    }

    // A resource box lends (or renews) its contents with it.
    const CText strBox = strBarcode.AllTrim();
    if (contents.Seek(contents.Key(strBox.c_str())))
    {
        Notice(CText(IDS_PROCESSING_BOX, true));
        int n = 1;
        bool bSkipped = false;
        CCirculationHelper* pHelper = detail.GetHelper();
        for (bool bOn = true; bOn && contents.GetString("OWNING") == strBox; bOn = contents.Skip() != 0)
        {
            Notice(CText(IDS_PROCESSING_BOX_ITEM, true) + " " + CText().FromLong(n));
            ++n;
            const CText strItem = contents.GetString("OWNED");
            if (bRenewal)
            {
                if (loans.Seek(loans.Key(strItem.c_str(), detail.GetBorrower().c_str())))
                {
                    LoanItem(strItem.c_str(), false);
                    if (pHelper)
                        pHelper->ClearStocktake(strItem.c_str());
                }
            }
            else if (!SeekLoan(loans, strItem) && copies->Seek(copies->Key(strItem.c_str())))
            {
                const CText strStatus = copies->GetString("STATUS");
                if (strStatus == "M" || strStatus == "D")
                    bSkipped = true;
                else
                {
                    // The loans' logical lock taken above covers the item.
                    LoanItem(strItem.c_str(), true);
                    if (pHelper)
                        pHelper->ClearStocktake(strItem.c_str());
                }
            }
        }
        Notice(bSkipped ? CText(IDS_BOX_SKIPPED, true) : CText());
    }

    transaction.Commit();
    loansLock.reset();
    tempsLock.reset();

    // What the desk keeps of the loan changes only once the loan stands.
    if (bCounted)
        pBorrower->GoTo(pBorrower->RecNo()); // see the new count
    if (bReservation)
        detail.SetFillsReservation(false);
    if (!bRenewal && (!detail.IsBookHireMember() || params.GetLimitBH()))
    {
        // A category outside 1 to 5 has no allowance to lower.
        const int nIndex = LimitCategoryIndex(detail.GetLimitCat());
        if (nIndex >= 0)
            detail.SetCategoryAmount(nIndex, detail.GetCategoryAmount(nIndex) - detail.GetCost());
    }
    if (!bRenewal)
        ::SendMessage(hWnd, WM_CIRC_SECURITY_COMMAND, '-', 0);

    if (bRenewal && ::IsWindow(hWnd))
        ::SendMessage(hWnd, WM_CIRC_REMOVE_LOAN, 0, reinterpret_cast<LPARAM>(new CText(strBarcode)));

    // The loans-list line: barcode, due, call number, copy, category, title.
    CLBaritem* pCopy = detail.GetCopyView();
    const bool bCopy = pCopy && pCopy->RecNo() != -1;
    CText strCall, strCopyNo, strCategory, strTitle;
    const CText strContainer = detail.GetContainerBarcode();
    if (detail.IsTempItem())
    {
        strCall = CText(IDS_TEMPORARY, true);
        strCategory = detail.GetTempLoanType();
        strTitle = detail.GetTempTitle();
    }
    else if (!strContainer.IsEmpty() || detail.IsContainer())
    {
        // The container's own copy gives its shelf place and category.
        CCopyBarcode container;
        container.MustUse(0, 1);
        const bool bFound = !strContainer.IsEmpty() && container.Seek(container.Key(strContainer.c_str()));
        strCall = bFound ? container.GetString("CALLNO") : CText();
        strCopyNo = bFound ? CopyNumber(container.GetString("COPYNUM")) : CText();
        strCategory = (bFound ? container.GetString("LOANSTATUS") : CText()) +
                      (bCopy ? pCopy->GetString("LOANSTATUS") : CText());
        strTitle = bCopy ? pCopy->GetString("ResBRLK->TITLE_GMD")
                         : (bFound ? container.GetString("ResBRLK->TITLE_GMD") : CText());
    }
    else if (bCopy)
    {
        strCall = pCopy->GetString("CALLNO");
        strCopyNo = CopyNumber(pCopy->GetString("COPYNUM"));
        strCategory = pCopy->GetString("LOANSTATUS");
        strTitle = pCopy->GetString("ResBRLK->TITLE_GMD");
    }
    const CText strTab = "\t";
    detail.SetLoanLine((strBarcode + strTab + detail.GetDueDate().Export(-2) + strTab + strCall + strTab + strCopyNo +
                        strTab + strCategory + strTab + strTitle).c_str());
}

void C2091Component::WriteTransaction(const char* pszBarcode)
{
    try
    {
        (void)CLCirtrns::AppendLoan(GetLoanDetail()->GetBorrower().c_str(), pszBarcode);
    }
    catch (CException* pEx)
    {
        pEx->Delete(); // the loan stands without its satellite record
    }
    catch (const CException&)
    {
    }
}

int C2091Component::LoanItem(const char* pszBarcode, bool bChargeFine)
{
    CLoanDetail& detail = *GetLoanDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strBarcode(pszBarcode);
    const CText strBorrower = detail.GetBorrower();
    const CDate dLoan = detail.GetLoanDate();
    int nResult = 1;
    bool bWritten = false; // a loan or renewal was recorded

    CLoanBarcode loans;
    loans.MustUse(1, 1);
    // A new loan writes only the loans; the rest serve renewals and bookings.
    CLazyView<CLFineled> ledger(1);
    CLazyView<CLLoanhis> history(1);
    CLazyView<CLBooking> bookings(1);
    CLazyView<CGrOwned> owned(1);

    std::optional<CLogFileScope> loanLog;
    if (detail.IsRenewal())
    {
        const CDate dRenewed = CDate::GetSysDate();
        bool bFound = false;
        if (owned->Seek(owned->Key(strBarcode.c_str())))
            bFound = SeekLoan(loans, strBarcode);
        else if (CLLoan* pDetailLoan = detail.GetLoanView(); pDetailLoan && pDetailLoan->RecNo() != -1)
            bFound = loans.GoToRecordOf(*pDetailLoan) != 0 && !loans.IsDeleted();
        // Gone meanwhile, or held by another desk: the desk must not show
        // a renewal that did not happen.
        if (!bFound || !loans.Lock(1, -1))
            nResult = 0;
        else if (loans.IsDeleted() || loans.GetString("BARCODE").AllTrim() != strBarcode.AllTrim())
        {
            // Read again under the lock: returned at another desk meanwhile.
            loans.Unlock(-1);
            nResult = 0;
        }
        else if (!loanLog.emplace(loans, (strBarcode + strBorrower).c_str()).IsOpen())
        {
            loanLog.reset();
            loans.Unlock(-1);
            nResult = 0;
        }
        if (nResult == 0)
            detail.AddMessage((CText(IDS_NOT_RENEWED, true) + ".  ").c_str(), CLoanDetail::MSG_ERROR);
        else
        {
            const CDate dOldDue = loans.GetDate("DUEDATE");
            double dFine = 0;
            if (bChargeFine && !dOldDue.IsEmpty() && dLoan - dOldDue > 0)
            {
                const double dCalculated = loans.CalculateFine(dLoan, detail.GetBorrowView());
                if (dCalculated > kLeastFine)
                {
                    const CText strMaster = loans.GetString("BorrBarcode->MASTER");
                    const CText strLoanBorrower = loans.GetString("BORRCODE");
                    // Our ledger table takes its context as a field of the
                    // new record; it needs none before the append.
                    const bool bCharged = AppendLogged(*ledger, strLoanBorrower.c_str(), [&] {
                        ledger->Replace("CONTEXT", "O");
                        ledger->Replace("BORRCODE", strMaster.IsEmpty() ? strLoanBorrower : strMaster);
                        ledger->Replace("MEMBER", strLoanBorrower);
                        ledger->Replace("DATE", dLoan);
                        ledger->Replace("DUEDATE", dOldDue);
                        ledger->Replace("ITEM", loans.GetString("BARCODE"));
                        ledger->Replace("DEBIT", dCalculated);
                        ledger->Replace("DESC", params.GetFineDescOD());
                    });
                    if (bCharged)
                    {
                        dFine = dCalculated;
                        detail.SetRenewalFine(dFine);
                    }
                    else
                        detail.AddMessage((CText(IDS_RENEWAL_FINE_NOT_RECORDED, true) + ": " +
                                           CText().FromDouble(dCalculated, 2, 0) + ".  ").c_str(),
                                          CLoanDetail::MSG_ERROR);
                }
            }

            loans.Replace("DUEDATE", detail.GetDueDate());
            loans.Replace("ODNOTICE", 0L);
            loans.Replace("RENEWED", loans.GetLong("RENEWED") + 1);
            loans.Replace("LOANTYPE", detail.GetLoanType());
            loans.Replace("UPDATED", "N");
            loans.ReplaceRecord();
            bWritten = true;

            const bool bHistory = AppendLogged(*history, (strBarcode + strBorrower).c_str(), [&] {
                history->Replace("BRLK", loans.GetString("CopyBarcode->BRLK"));
                for (const char* pszField : {"BARCODE", "BORRCODE", "LOANTYPE", "GMDCODE", "LIMITCAT", "BLC", "RLC",
                                             "SCHYEAR", "SEX", "MEMBER"})
                    history->Replace(pszField, loans.GetString(pszField, 0));
                history->Replace("DUEDATE", loans.GetDate("DUEDATE"));
                history->Replace("PLACED", loans.GetDate("PLACED"));
                history->Replace("STARTSLOT", loans.GetLong("STARTSLOT"));
                history->Replace("ENDSLOT", loans.GetLong("ENDSLOT"));
                history->Replace("SENT", dLoan);
                history->Replace("RENEWDATE", dRenewed);
            });
            if (!bHistory)
                detail.AddMessage((CText(IDS_HISTORY_NOT_WRITTEN, true) + ".  ").c_str(), CLoanDetail::MSG_ERROR);

            loanLog->Close();
            loans.Unlock(-1);

            if (detail.IsExtendBooking())
                ExtendAdvanceBooking(&loans);

            if (dFine > kLeastFine)
            {
                const CText strText = CText(IDS_FINE_RECORDED, true) + ": " + CText().FromDouble(dFine, 2, 0);
                if (detail.IsImport())
                    detail.AddMessage(strText.c_str(), CLoanDetail::MSG_INFO);
                else
                    ShowLater(strText, CText(IDS_RENEW, true), MB_OK | MB_ICONINFORMATION);
            }
        }
    }
    else if (SeekLoan(loans, strBarcode))
    {
        // Lent meanwhile, by another workstation or as part of this box.
        if (strBarcode == detail.GetBarcode())
        {
            if (detail.IsImport())
                detail.AddMessage(CText(IDS_LOANED_ELSEWHERE_FAILED, true).c_str(), CLoanDetail::MSG_INFO);
            else
                ShowLater(CText(IDS_LOANED_ELSEWHERE, true), CText(IDS_LOAN_FAILED, true), MB_OK | MB_ICONWARNING);
            nResult = 0;
        }
    }
    else if (!loanLog.emplace(loans, (strBarcode + strBorrower).c_str()).IsOpen())
        nResult = 0;
    else if (!loans.AppendBlank())
    {
        loanLog->Close();
        nResult = 0;
    }
    else
    {
        bool bBooking = false;
        if (detail.IsFillsBooking() && bookings->GoTo(detail.GetBookingRec()) && !bookings->IsDeleted())
        {
            bBooking = bookings->Lock(1, -1) != 0;
            // Read again under the lock: taken up by another loan meanwhile.
            if (bBooking && bookings->IsDeleted())
            {
                bookings->Unlock(-1);
                bBooking = false;
            }
        }
        // The lock gives the new record its number and so writes it. A loan
        // that takes up no booking is locked once its fields are given:
        // one write of the whole record, whose change log is the one a
        // blank record and then the write of its fields make. One that
        // takes up a booking is written blank first, so that its log comes
        // before the booking's delete, as it always has.
        if (bBooking)
            loans.Lock(1, -1);
        CLBorrow* pBorrower = detail.GetBorrowView();
        CLBaritem* pCopy = detail.GetCopyView();
        const bool bBorrower = pBorrower && pBorrower->RecNo() != -1;
        const bool bCopy = pCopy && pCopy->RecNo() != -1;
        loans.Replace("BARCODE", strBarcode);
        loans.Replace("LENT", dLoan);
        loans.Replace("DUEDATE", detail.GetDueDate());
        loans.Replace("LOANTYPE", detail.GetLoanType());
        loans.Replace("ODNOTICE", 0L);
        loans.Replace("UPDATED", "N");
        loans.Replace("GMDCODE", bCopy ? pCopy->GetString("ResBRLK->GMDCODE") : CText());
        loans.Replace("LIMITCAT", detail.GetLimitCat());
        loans.Replace("BLC", detail.GetBorrCat());
        loans.Replace("RLC", detail.GetLoanType());
        loans.Replace("SCHYEAR", bBorrower ? pBorrower->GetString("SCHYEAR") : CText());
        loans.Replace("SEX", bBorrower ? pBorrower->GetString("SEX") : CText());
        loans.Replace("ADVBOOK", detail.IsMakeBooking());
        loans.Replace("CONTAINER", detail.GetContainerBarcode());
        loans.Replace("ITEMSLENT", static_cast<long>(detail.GetItemCount()));
        const CText strMaster = detail.GetMaster();
        if (params.GetLoansToMaster() && !strMaster.AllTrim().IsEmpty())
        {
            loans.Replace("BORRCODE", strMaster);
            loans.Replace("MEMBER", strBorrower);
        }
        else
            loans.Replace("BORRCODE", strBorrower);
        if (bBooking)
        {
            loans.Replace("PLACED", bookings->GetDate("PLACED"));
            loans.Replace("STARTSLOT", bookings->GetLong("STARTSLOT"));
            loans.Replace("ENDSLOT", bookings->GetLong("ENDSLOT"));
            // The booking is used up by the loan.
            CLogFileScope bookingLog(*bookings,
                                     (bookings->GetString("BARCODE", 0) + bookings->GetString("BORRCODE", 0)).c_str());
            if (bookingLog.IsOpen())
            {
                bookings->Delete();
                bookingLog.Close();
            }
        }
        if (!bBooking)
            loans.Lock(1, -1);
        loans.ReplaceRecord();
        loans.Unlock(-1);
        if (bBooking)
            bookings->Unlock(-1);
        loanLog->Close();
        bWritten = true;

        if (detail.IsMakeBooking())
            CreateAdvanceBooking(&loans);

        if (!detail.IsPrintLoans() && params.GetPrLoans() && bBorrower && pBorrower->GetBool("BHMEMBER") && bCopy &&
            pCopy->GetBool("ISBOOKHIRE"))
            detail.SetPrintLoans(true);
    }

    // A satellite exports only loans that happened.
    if (bWritten && params.GetMCMobile())
        WriteTransaction(pszBarcode);

    detail.SetMakeBooking(false);
    return nResult;
}

void C2091Component::CreateAdvanceBooking(CDBViewOuter* pLoans)
{
    CMenuComponents menu;
    auto pBookings = std::make_unique<CAdvBooking>();
    pBookings->MustUse(1, 1);
    std::unique_ptr<CQorComponent> pComponent;
    auto* pMake = BookingComponent<IMakeBooking>(menu, pComponent, "956", "IMakeBooking", IDS_BOOKING_NO_COMPONENT,
                                                 IDS_BOOKING_NO_INTERFACE);
    const CDate dLent = pLoans->GetDate("LENT");
    const CDate dDue = pLoans->GetDate("DUEDATE");
    pMake->SetBorrower(BookingBorrower(*pLoans).c_str());
    pMake->SetBRLK(pLoans->GetString("CopyBarcode->BRLK").c_str());
    pMake->SetFromDate(dLent);
    pMake->SetToDate(dDue);
    pMake->SetSendDate(dLent);
    pMake->SetReturnDate(dDue);
    pMake->SetMember(pLoans->GetString("BORRCODE").c_str());
    pMake->SetBookingView(pBookings.get());
    pMake->SetFees(0, 0);
    pMake->SetDays(static_cast<int>(dDue - dLent + 1));
    if (!pComponent->Do(true))
        ThrowBooking(IDS_BOOKING_NOT_RUN);

    ChangeLogged(*pBookings, "Complete booking", [&] {
        pBookings->Replace("BARCODE", pLoans->GetString("BARCODE"));
        pBookings->Replace("SENT", pBookings->GetDate("SEND"));
        pBookings->Replace("PICKSLIP", true);
        pBookings->Replace("DESPATCHED", true);
        pBookings->ReplaceRecord();
    });
}

void C2091Component::ExtendAdvanceBooking(CDBViewOuter* pLoans)
{
    CMenuComponents menu;
    std::unique_ptr<CQorComponent> pComponent;
    auto* pExtend = BookingComponent<IExtendBooking>(menu, pComponent, "948", "IExtendBooking", IDS_EXTEND_NO_COMPONENT,
                                                     IDS_EXTEND_NO_INTERFACE);
    pExtend->SetBorrower(BookingBorrower(*pLoans).c_str());
    pExtend->SetBarcode(pLoans->GetString("BARCODE").c_str());
    pExtend->SetLentDate(pLoans->GetDate("LENT"));
    pExtend->SetDueDate(pLoans->GetDate("DUEDATE"));
    if (!pComponent->Do(true))
        ThrowBooking(IDS_EXTEND_NOT_RUN);
}
