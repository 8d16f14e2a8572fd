// The circulation helper; threads, locks and the status cache are described
// in CirculationHelper.h.
#include "circulation/CirculationHelper.h"

#include "desk/LiveBorrowerLoad.h"
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"

#include "QORDB32/FieldOrderFile.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvhist.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LTmploan.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr unsigned IDS_ALREADY_RETURNED = 10360;

// A record edit: the record locked and the change log open for the scope.
// Edit only when IsReady; the log is closed (writing the record) and the
// record unlocked on the way out, whatever happens in between.
class CRecordEdit
{
public:
    CRecordEdit(CDBView& view, const char* pszLogTitle) : m_view(view), m_nRecNo(view.RecNo())
    {
        m_bLocked = view.Lock(1, -1) != 0;
        if (m_bLocked)
            m_log.emplace(view, pszLogTitle);
    }
    ~CRecordEdit()
    {
        m_log.reset();
        try
        {
            if (m_bLocked)
                m_view.Unlock(m_nRecNo);
        }
        catch (const CException&)
        {
            // The write of the record failed; the view reports it on its next use.
        }
    }
    CRecordEdit(const CRecordEdit&) = delete;
    CRecordEdit& operator=(const CRecordEdit&) = delete;
    bool IsReady() const { return m_bLocked && m_log && m_log->IsOpen(); }

private:
    CDBView& m_view;
    long m_nRecNo;
    bool m_bLocked = false;
    std::optional<CLogFileScope> m_log;
};

// Copies one field by its kind; texts trimmed.
void CopyField(CDBView& from, CDBView& to, const char* pszName, const char* pszTo = nullptr)
{
    const char* pszTarget = pszTo ? pszTo : pszName;
    switch (from.GetFieldType(pszName))
    {
    case 'N': to.Replace(pszTarget, from.GetDouble(pszName)); break;
    case 'D': to.Replace(pszTarget, from.GetDate(pszName)); break;
    case 'L': to.Replace(pszTarget, from.GetBool(pszName)); break;
    default: to.Replace(pszTarget, from.GetString(pszName)); break;
    }
}

// The title (BRLK) of the copy a loan is of. The return's own copy view
// stands on that copy already, found by the same barcode as the loan's link
// would find it: read there, the link need not open the copies and seek it
// again at every return.
CText LoanCopyBRLK(CDBView& loans, CReturnDetail* pDetail)
{
    CLBaritem* pCopy = pDetail ? pDetail->GetCopyView() : nullptr;
    if (pCopy && pCopy->RecNo() > 0 && !pCopy->IsDeleted() &&
        pCopy->GetString("BARCODE", 0) == loans.GetString("BARCODE", 0))
        return pCopy->GetString("BRLK");
    return loans.GetString("CopyBarcode->BRLK");
}

// Seek for a key that names one record: a borrower's or a copy's barcode,
// an item's loan. The helper's views stay where the last lookup left them,
// and the next lookup is often of that record again (a borrower's next item,
// the loan the classification of a return has just found): a view that
// stands on it reads it again by its number, which costs a fraction of a
// key seek, and keeps it when it is still there under that key; otherwise
// the key decides, as it always does.
int SeekOne(CDBView& view, const CText& strKey)
{
    const long nRecNo = view.RecNo();
    const int nKey = strKey.GetLength();
    auto standsUnder = [&] {
        const CText strCurrent = view.GetKey();
        return nKey > 0 && strCurrent.GetLength() >= nKey &&
               std::memcmp(strCurrent.c_str(), strKey.c_str(), static_cast<size_t>(nKey)) == 0;
    };
    if (nRecNo > 0 && standsUnder() && view.GoTo(nRecNo) && !view.IsDeleted() && standsUnder())
        return 1;
    return view.Seek(strKey.c_str());
}

// Opens a view the helper keeps. A class-library failure leaves it closed
// and answers false; anything else also drops it and passes on.
template <typename TView>
bool OpenView(std::unique_ptr<TView>& pView, int nMode)
{
    if (pView)
        return true;
    auto pNew = std::make_unique<TView>();
    try
    {
        pNew->MustUse(nMode, 1);
    }
    catch (CException* pEx)
    {
        pEx->Delete();
        return false;
    }
    catch (const CException&)
    {
        return false;
    }
    pView = std::move(pNew);
    return true;
}

} // namespace

CCirculationHelper::CCirculationHelper() = default;
CCirculationHelper::~CCirculationHelper() = default;

void CCirculationHelper::WaitUnlocked()
{
    CSingleLock lock(&m_lock, TRUE);
}

// ---- openers ------------------------------------------------------------------

bool CCirculationHelper::OpenBorrBarcode()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return OpenView(m_pBorrBarcode, 0);
}

bool CCirculationHelper::OpenCopyBarcode()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    // Read-write: ClassifyBarcode and ClearStocktake correct copies.
    return OpenView(m_pCopyBarcode, 1);
}

bool CCirculationHelper::OpenLoanBarcode()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return OpenView(m_pLoanBarcode, 0);
}

bool CCirculationHelper::OpenTempLoans()
{
    WaitUnlocked();
    CSingleLock lock(&m_lock, TRUE);
    return OpenView(m_pTmploan, 0);
}

// ---- locked accessors ---------------------------------------------------------

CBorrBarcode* CCirculationHelper::GetBorrBarcodeView() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_pBorrBarcode.get();
}

CCopyBarcode* CCirculationHelper::GetCopyBarcodeView() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_pCopyBarcode.get();
}

CLoanBarcode* CCirculationHelper::GetLoanBarcodeView() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_pLoanBarcode.get();
}

CLTmploan* CCirculationHelper::GetTempLoanView() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_pTmploan.get();
}

namespace {
template <typename T>
T ExchangeLocked(CCriticalSection& cs, T& field, T value)
{
    CSingleLock lock(&cs, TRUE);
    T old = std::move(field);
    field = std::move(value);
    return old;
}
template <typename T>
T ReadLocked(CCriticalSection& cs, const T& field)
{
    CSingleLock lock(&cs, TRUE);
    return field;
}
} // namespace

CText CCirculationHelper::SetLastBarcode(const char* psz) { return ExchangeLocked(m_lock, m_sLastBarcode, CText(psz)); }
CText CCirculationHelper::GetLastBarcode() const { return ReadLocked(m_lock, m_sLastBarcode); }
CText CCirculationHelper::SetStatus(const char* psz) { return ExchangeLocked(m_lock, m_sStatus, CText(psz)); }
CText CCirculationHelper::GetStatus() const { return ReadLocked(m_lock, m_sStatus); }
CText CCirculationHelper::SetStatusDesc(const char* psz) { return ExchangeLocked(m_lock, m_sStatusDesc, CText(psz)); }
CText CCirculationHelper::GetStatusDesc() const { return ReadLocked(m_lock, m_sStatusDesc); }
CDate CCirculationHelper::SetStatusDate(const CDate& d) { return ExchangeLocked(m_lock, m_dStatusDate, d); }
CDate CCirculationHelper::GetStatusDate() const { return ReadLocked(m_lock, m_dStatusDate); }

void CCirculationHelper::ForgetStatus()
{
    CSingleLock lock(&m_lock, TRUE);
    m_sLastBarcode.Empty();
    m_sStatus.Empty();
    m_sStatusDesc.Empty();
    m_dStatusDate.Clear();
}

// ---- classification -------------------------------------------------------------

int CCirculationHelper::ClassifyBarcode(const char* pszBarcode, int nMode, void* pDetail)
{
    WaitUnlocked();
    auto* pReturn = nMode == MODE_RETURNS ? static_cast<CReturnDetail*>(pDetail) : nullptr;
    auto* pLoan = nMode != MODE_RETURNS ? static_cast<CLoanDetail*>(pDetail) : nullptr;
    CText strBarcode(pszBarcode);
    if (strBarcode.IsEmpty())
    {
        ForgetStatus();
        return 0;
    }

    // The detail's classification starts from nothing.
    if (pReturn)
    {
        pReturn->SetOnFile(false);
        pReturn->SetTempItem(false);
        pReturn->SetOnLoan(0);
        pReturn->SetContainer(false);
    }
    else if (pLoan)
    {
        pLoan->SetOnFile(0);
        pLoan->SetTempItem(0);
        pLoan->SetOnLoan(0);
        pLoan->SetContainer(false);
    }

    int nResult = 0;
    bool bCopy = false;
    if (OpenCopyBarcode() && OpenLoanBarcode())
    {
        CCopyBarcode& copies = *m_pCopyBarcode;
        CLoanBarcode& loans = *m_pLoanBarcode;
        if (SeekOne(copies, copies.Key(strBarcode)))
        {
            nResult = 1;
            bCopy = true;
            if (pReturn)
            {
                pReturn->SetOnFile(true);
                pReturn->SetCopyRecord(&copies);
                pReturn->SetOnLoan(SeekOne(loans, loans.Key(strBarcode)));
                pReturn->SetLoanRecord(&loans);
            }
            else if (pLoan)
            {
                pLoan->SetOnFile(1);
                pLoan->SetCopyRecord(&copies);
                pLoan->SetOnLoan(SeekOne(loans, loans.Key(strBarcode)));
                pLoan->SetLoanRecord(&loans);
            }
        }
        else if (OpenTempLoans())
        {
            CLTmploan& temps = *m_pTmploan;
            if (temps.Seek(temps.Key(strBarcode)))
            {
                nResult = 1;
                if (pReturn)
                {
                    pReturn->SetTempItem(true);
                    pReturn->SetTempLoanRecord(&temps);
                    pReturn->SetOnLoan(loans.Seek(loans.Key(strBarcode)));
                    pReturn->SetLoanRecord(&loans);
                }
                else if (pLoan)
                {
                    pLoan->SetTempItem(1);
                    pLoan->SetTempLoanRecord(&temps);
                    pLoan->SetOnLoan(loans.Seek(loans.Key(strBarcode)));
                    pLoan->SetLoanRecord(&loans);
                }
            }
            else if (loans.Seek(loans.Key(strBarcode)) && !loans.GetString("CONTAINER").IsEmpty())
            {
                nResult = 1;
                if (pReturn)
                {
                    pReturn->SetContainer(true);
                    pReturn->SetLoanRecord(&loans);
                }
                else if (pLoan)
                {
                    pLoan->SetContainer(true);
                    pLoan->SetLoanRecord(&loans);
                }
            }
        }
    }

    // The cache describes the copy being lent or returned, and only that
    // copy: another barcode, or the same copy in another mode, empties it so
    // that a later loan of it reads and corrects it. Classifying the same
    // barcode again keeps the status as it was before the correction.
    if (strBarcode != GetLastBarcode())
    {
        if (bCopy && (nMode == MODE_LOANS || nMode == MODE_RETURNS))
        {
            SetLastBarcode(strBarcode);
            ReadAndCorrectStatus();
        }
        else
        {
            ForgetStatus();
        }
    }

    CText strStatus = GetStatus();
    if (!strStatus.IsEmpty())
    {
        if (pReturn)
        {
            pReturn->SetStatus(strStatus);
            pReturn->SetStatusDesc(GetStatusDesc());
            pReturn->SetStatusDate(GetStatusDate());
        }
        else if (pLoan)
        {
            pLoan->SetStatus(strStatus);
            pLoan->SetStatusDesc(GetStatusDesc());
            pLoan->SetStatusDate(GetStatusDate());
        }
    }
    return nResult;
}

CText CCirculationHelper::StatusDescription(const CText& strCode)
{
    CALUCodes codes("J");
    if (!strCode.IsEmpty() && codes.Use(0, 1) && codes.Seek(codes.Key(strCode.c_str())))
        return codes.GetString("DESC");
    return CText();
}

void CCirculationHelper::ReadAndCorrectStatus()
{
    CCopyBarcode& copy = *m_pCopyBarcode;
    CText strStatus = copy.GetString("STATUS");
    CDate dMissing = copy.GetDate("DISPMISS");
    {
        CSingleLock lock(&m_lock, TRUE);
        m_sStatus = strStatus;
        m_sStatusDesc = copy.GetString("STATUSDESC");
        m_dStatusDate = dMissing;
    }
    CText strStocktake = copy.GetString("STOCKTAKE");
    const bool bFound = strStatus == "D" || strStatus == "M";
    const bool bStocktake = strStocktake == "M" || strStocktake == "P";
    if (!bFound && !bStocktake)
        return;
    CRecordEdit edit(copy, copy.GetString("BARCODE", 0));
    if (!edit.IsReady())
        return; // another desk holds the copy: it is corrected on a later scan
    if (bFound)
    {
        copy.Replace("STATUS", "F");
        copy.Replace("STATUSDESC", StatusDescription("F"));
        copy.Replace("PREVMISS", dMissing);
        copy.Replace("DISPMISS", CDate());
    }
    if (bStocktake)
        copy.Replace("STOCKTAKE", "C");
    copy.ReplaceRecord();
}

int CCirculationHelper::FindCopy(const char* pszBarcode)
{
    WaitUnlocked();
    const CText strBarcode(pszBarcode);
    if (strBarcode.IsEmpty() || !OpenCopyBarcode())
        return 0;
    return SeekOne(*m_pCopyBarcode, m_pCopyBarcode->Key(strBarcode)) ? 1 : 0;
}

bool CCirculationHelper::LocateCopy(const char* pszBarcode, int, void* pDetail)
{
    WaitUnlocked();
    CText strBarcode(pszBarcode);
    if (strBarcode.IsEmpty())
        return true;
    if (!OpenCopyBarcode() || !OpenLoanBarcode())
        return false;
    auto* pLoan = static_cast<CLoanDetail*>(pDetail);
    if (SeekOne(*m_pCopyBarcode, m_pCopyBarcode->Key(strBarcode)) && pLoan)
    {
        pLoan->SetOnFile(1);
        pLoan->SetCopyRecord(m_pCopyBarcode.get());
        pLoan->SetOnLoan(SeekOne(*m_pLoanBarcode, m_pLoanBarcode->Key(strBarcode)));
        pLoan->SetLoanRecord(m_pLoanBarcode.get());
    }
    return true;
}

// ---- borrowers ----------------------------------------------------------------------

int CCirculationHelper::FindBorrower(const char* pszBarcode, int nMode, void* pDetail)
{
    WaitUnlocked();
    auto* pLoan = nMode == MODE_LOANS ? static_cast<CLoanDetail*>(pDetail) : nullptr;
    if (!OpenBorrBarcode())
        return 0;
    CBorrBarcode& borrowers = *m_pBorrBarcode;
    int nResult = SeekOne(borrowers, borrowers.Key(pszBarcode)) ? 1 : 0;
    if (!nResult && !CQorControl::m_sParams.GetLiveBorrowerPath().IsEmpty())
    {
        if (CLiveBorrowerLoad::Load(pszBarcode, *this))
        {
            nResult = 1;
            // Whether or not this finds it, the load has saved the borrower.
            (void)borrowers.Seek(borrowers.Key(pszBarcode));
        }
    }
    if (nResult && pLoan)
        pLoan->SetBorrowerRecord(&borrowers);
    return nResult;
}

CText CCirculationHelper::FindLoanBorrower(const char* pszBarcode, int nMode, void* pDetail)
{
    WaitUnlocked();
    if (!OpenLoanBarcode())
        return CText();
    CLoanBarcode& loans = *m_pLoanBarcode;
    CText strBarcode(pszBarcode);
    if (!SeekOne(loans, loans.Key(strBarcode)))
        return CText();
    CText strResult;
    // A longer barcode that merely begins with the given one is another item.
    if (loans.GetString("BARCODE").AllTrim().GetLength() == strBarcode.AllTrim().GetLength())
        strResult = loans.GetString("BORRCODE", 0);
    else
        loans.GoTo(-1);
    if (nMode == MODE_LOANS)
    {
        if (auto* pLoan = static_cast<CLoanDetail*>(pDetail))
            pLoan->SetLoanRecord(&loans);
    }
    else if (auto* pReturn = static_cast<CReturnDetail*>(pDetail))
    {
        pReturn->SetLoanRecord(&loans);
        if (OpenBorrBarcode() && SeekOne(*m_pBorrBarcode, m_pBorrBarcode->Key(strResult)))
            pReturn->SetBorrowerRecord(m_pBorrBarcode.get());
    }
    return strResult;
}

// ---- bookings and temporary items ---------------------------------------------

bool CCirculationHelper::FindLaterBooking(CDBViewOuter* pBookings, const char* pszBorrower, long& nRecNo)
{
    WaitUnlocked();
    if (!pBookings)
        return false;
    std::unique_ptr<CDBViewOuter> pCopy(pBookings->Copy());
    if (!pCopy)
        return false;
    CText strBorrower(pszBorrower);
    while (pCopy->Skip(1))
    {
        if (pCopy->GetString("BORRCODE", 0) == strBorrower)
        {
            nRecNo = pCopy->RecNo();
            return true;
        }
    }
    return false;
}

bool CCirculationHelper::FindNextBooking(CDBViewOuter* pBookings, long& nStartSlot)
{
    WaitUnlocked();
    if (!pBookings)
        return false;
    std::unique_ptr<CDBViewOuter> pCopy(pBookings->Copy());
    if (!pCopy || !pCopy->Skip(1))
        return false;
    nStartSlot = pCopy->GetLong("STARTSLOT");
    return true;
}

bool CCirculationHelper::DeleteTempItem(CDBViewOuter* pView)
{
    WaitUnlocked();
    if (!pView || pView->RecNo() == -1 || !OpenTempLoans())
        return false;
    CLTmploan& temps = *m_pTmploan;
    if (!temps.GoTo(pView->RecNo()))
        return false;
    // The helper's temporary-loan view is read-only; deleting needs a
    // writable view on the same record.
    CLTmploan writable;
    writable.MustUse(1, 1);
    if (!writable.GoTo(temps.RecNo()))
        return false;
    CRecordEdit edit(writable, writable.GetString("BARCODE", 0) + writable.GetString("TITLE"));
    if (!edit.IsReady())
        return false;
    writable.Delete();
    return true;
}

CText CCirculationHelper::ReadFieldOrder()
{
    WaitUnlocked();
    return CFieldOrderFile::Read();
}

void CCirculationHelper::ClearStocktake(const char* pszBarcode)
{
    WaitUnlocked();
    if (!OpenCopyBarcode())
        return;
    CCopyBarcode& copy = *m_pCopyBarcode;
    if (!copy.Seek(copy.Key(pszBarcode)))
        return;
    CText strStocktake = copy.GetString("STOCKTAKE");
    if (strStocktake != "M" && strStocktake != "P")
        return;
    CRecordEdit edit(copy, copy.GetString("BARCODE", 0));
    if (!edit.IsReady())
        return;
    copy.Replace("STOCKTAKE", "C");
    copy.ReplaceRecord();
}

// ---- returns ---------------------------------------------------------------------------

bool CCirculationHelper::ReturnToHistory(const char* pszBarcode, CReturnDetail* pDetail)
{
    WaitUnlocked();
    (void)ExchangeLocked(m_lock, m_bAlreadyReturned, false);
    CText strBarcode(pszBarcode);
    CLoanBarcode loans;
    loans.MustUse(1, 1);
    CLoanHisBorr history;
    history.MustUse(1, 1);

    bool bFound = false;
    CLLoan* pDetailLoan = pDetail ? pDetail->GetLoanView() : nullptr;
    if (pDetailLoan && pDetailLoan->RecNo() != -1 &&
        pDetailLoan->GetString("BARCODE").AllTrim() == strBarcode.AllTrim())
        bFound = loans.GoToRecordOf(*pDetailLoan) != 0;
    else
        bFound = loans.Seek(loans.Key(strBarcode)) != 0;
    if (!bFound)
        return true;

    const bool bContainer = pDetail && pDetail->IsContainer();
    const CDate dReturn = pDetail ? pDetail->GetReturnDate() : CDate::GetSysDate();
    // The history record, the loan's change and its delete (and the
    // satellite's record) are one change: a return is whole or absent.
    CDBTransaction transaction("return the loan");
    CText strLoanBorrower; // the satellite needs it after the delete
    {
        CRecordLock loanLock(loans, 1);
        if (!loanLock.IsLocked())
            return false; // another desk has the loan
        // The record number was read before the lock: under it the record
        // must still be this item's loan, else another desk has returned it.
        if (loans.IsDeleted() || loans.GetString("BARCODE").AllTrim() != strBarcode.AllTrim())
        {
            (void)ExchangeLocked(m_lock, m_bAlreadyReturned, true);
            if (pDetail)
                pDetail->AddMessage((CText(IDS_ALREADY_RETURNED, true) + ".  ").c_str(), CReturnDetail::MSG_ERROR);
            return false;
        }
        strLoanBorrower = loans.GetString("BORRCODE");
        CLogFileScope loanLog(loans, strBarcode + strLoanBorrower);
        if (!loanLog.IsOpen())
            return false;
        // The history record first: a loan deleted without one would be lost.
        CLogFileScope historyLog(history, strBarcode + strLoanBorrower);
        if (!historyLog.IsOpen() || !history.AppendBlank())
            return false;
        if (loans.GetBool("ADVBOOK"))
            ReturnAdvanceBooking(&loans, pDetail);
        loans.Replace("ACTUAL", loans.GetDate("DUEDATE"));
        loans.Replace("DUEDATE", dReturn);
        loans.ReplaceRecord();

        {
            history.Replace("BORRCODE", loans.GetString("BORRCODE"));
            history.Replace("MEMBER", loans.GetString("MEMBER"));
            if (bContainer)
            {
                history.Replace("BARCODE", loans.GetString("CONTAINER"));
                history.Replace("FOLDER", strBarcode);
                CopyField(loans, history, "ITEMSLENT");
            }
            else
            {
                history.Replace("BARCODE", strBarcode);
            }
            CopyField(loans, history, "DUEDATE");
            CopyField(loans, history, "LENT", "SENT");
            for (const char* pszField : {"ODNOTICE", "LOANTYPE", "RENEWED", "ACTUAL"})
                CopyField(loans, history, pszField);
            history.Replace("BRLK", LoanCopyBRLK(loans, pDetail));
            for (const char* pszField : {"GMDCODE", "LIMITCAT", "BLC", "RLC", "SCHYEAR", "SEX", "PLACED",
                                         "STARTSLOT", "ENDSLOT", "PERCODE", "PERLIST"})
                CopyField(loans, history, pszField);
            // Locked once its fields are given: the lock gives the new
            // record its number and so writes it, whole, in one write; its
            // change log is the one a blank record and then the write of
            // its fields make, and nothing else writes in between.
            CRecordLock historyLock(history);
            history.ReplaceRecord();
        }
        loans.Replace("UPDATED", "R");
        loans.ReplaceRecord();
        loans.Delete();
    }

    if (!bContainer && CQorControl::m_sParams.GetMCMobile())
    {
        CLCirtrns transactions;
        transactions.MustUse(1, 1);
        CLogFileScope log(transactions, "Mobile Reservation");
        if (log.IsOpen())
        {
            if (transactions.AppendBlank())
            {
                CRecordLock lock(transactions);
                transactions.Replace("COMMAND", "RETURN");
                transactions.Replace("BORRCODE", strLoanBorrower);
                transactions.Replace("BARCODE", strBarcode);
                transactions.Replace("TYPE", " ");
                transactions.ReplaceRecord();
            }
            log.Close();
        }
    }
    transaction.Commit();
    return true;
}

bool CCirculationHelper::WasAlreadyReturned() const { return ReadLocked(m_lock, m_bAlreadyReturned); }

void CCirculationHelper::ReturnAdvanceBooking(CDBViewOuter* pLoans, CReturnDetail* pDetail)
{
    WaitUnlocked();
    if (!pLoans)
        return;
    CAdvBorrower bookings;
    bookings.MustUse(1, 1);
    CLAdvhist history;
    history.MustUse(1, 1);

    CText strPrefix;
    if (CLBorrow* pBorrower = pDetail ? pDetail->GetBorrowView() : nullptr)
        strPrefix = pBorrower->GetString("MASTER");
    if (strPrefix.IsEmpty())
        strPrefix = pLoans->GetString("BORRCODE", 0);
    bookings.SetKeyPrefix(0, strPrefix);

    const CText strItem = pLoans->GetString("BARCODE", 0);
    bool bFound = false;
    for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip(1))
    {
        if (bookings.GetBool("DESPATCHED") && bookings.GetString("BARCODE", 0) == strItem)
        {
            bFound = true;
            break;
        }
    }
    if (!bFound)
        return;
    const CText strLog = bookings.GetString("BOOKNUM", 0);
    CLogFileScope bookingLog(bookings, strLog);
    CLogFileScope historyLog(history, strLog);
    if (!bookingLog.IsOpen() || !historyLog.IsOpen() || !history.AppendBlank())
        return;
    CRecordLock bookingLock(bookings);
    {
        CRecordLock historyLock(history);
        for (const char* pszField : {"BORRCODE", "MEMBER", "BRLK", "SEND", "FROM", "TO", "RETURN", "DAYS"})
            CopyField(bookings, history, pszField);
        history.Replace("ACTLRETURN", pDetail ? pDetail->GetReturnDate() : CDate::GetSysDate());
        for (const char* pszField : {"FEE", "NORMEXPR", "INVNUM", "SENT", "EXTNFEE", "EXTNDAYS", "BOOKED", "OPERATOR"})
            CopyField(bookings, history, pszField);
        history.ReplaceRecord();
    }
    bookings.Delete();
}
