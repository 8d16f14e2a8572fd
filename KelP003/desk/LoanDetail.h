// CLoanDetail: the state of one loan transaction, shared by the desk (or the
// import circulation dialog) that creates it and the loan workers 2080 to
// 2091 that check and record it, one after another, on framework threads.
//
// Threads and locks: m_lock guards every field. Each accessor takes it for
// one copy (setters return the old value) and calls nothing else while it
// holds it. The fields listed under "read and written under m_lock" are
// public: take m_lock around them (CSingleLock lock(&detail.m_lock, TRUE))
// or use the locked helpers beside them. The lock guards the view pointers, not the views: a view is used by
// one thread at a time (the workers of a chain run one after the other).
//
// Ownership: the creator owns the detail and deletes it (the desk before it
// starts the next transaction); a worker never deletes it. The detail owns
// the views it opened; the helper, the context and the two per-category
// arrays stay with the creator.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "win/Sync.h"
#include "win/WinTypes.h"

#include <memory>

class CCirculationHelper;
class CDBView;
class CLBaritem;
class CLBibres;
class CLBorrow;
class CLLoan;
class CLTmploan;

class CLoanDetail
{
public:
    // Message types of AddMessage.
    static constexpr int MSG_INFO = 1;
    static constexpr int MSG_QUESTION = 2;
    static constexpr int MSG_WARNING = 3;
    static constexpr int MSG_ERROR = 4;
    // Limit categories "1" to "5": index 0 to 4 of the per-category arrays.
    static constexpr int kCategories = 5;

    // hWnd receives the workers' messages (the desk or the import dialog);
    // pContext is the creator's table of due dates by borrower category and
    // loan type.
    CLoanDetail(HWND hWnd, bool bSelfCirculation, void* pContext);
    virtual ~CLoanDetail();
    CLoanDetail(const CLoanDetail&) = delete;
    CLoanDetail& operator=(const CLoanDetail&) = delete;

    // ---- virtual operations ----

    // Takes the lock and lets it go: returns once no other thread is inside
    // an accessor. Every virtual operation starts with it.
    virtual void WaitUnlocked();
    virtual void* GetContext();
    virtual void* SetContext(void* pContext); // returns the previous context
    // The view, opened on first use; null when it cannot be opened.
    virtual CLBorrow* GetBorrowView();
    virtual CLBaritem* GetCopyView();
    virtual CLBibres* GetTitleView();
    virtual CLTmploan* GetTempLoanView();
    virtual CLLoan* GetLoanView();
    // nIndex 0 to 4 (limit category minus one); 0 without the creator's array.
    virtual double GetCategoryAmount(int nIndex);
    virtual void SetCategoryAmount(int nIndex, double dAmount);
    virtual int GetCategoryCount(int nIndex);
    virtual void SetCategoryCount(int nIndex, int nCount);
    // Ready for another transaction: see LoanDetail.cpp for what it keeps.
    virtual void Reset();
    // True when the view is open (opening it now when it is not).
    virtual bool OpenBorrowView();
    virtual bool OpenCopyView();
    virtual bool OpenTitleView();
    virtual bool OpenTempLoanView();
    virtual bool OpenLoanView();
    // Moves the detail's view onto the record pView stands on (opening it
    // first); false when that fails. The borrower form also takes BORRCAT.
    virtual bool SetBorrowerRecord(CDBView* pView);
    virtual bool SetCopyRecord(CDBView* pView);
    virtual bool SetTitleRecord(CDBView* pView);
    virtual bool SetTempLoanRecord(CDBView* pView);
    virtual bool SetLoanRecord(CDBView* pView);
    // Appends pszText to the message of nType (MSG_ values; others append
    // nothing) and returns it. The first non-empty message of a transaction
    // sounds the exclamation beep.
    virtual CText AddMessage(const char* pszText, int nType);

    // ---- accessors (setters return the old value) ----

    HWND GetHWnd() const { return Read(m_hWnd); }
    bool IsImport() const { return Read(m_bImport); }
    void SetImport(bool b) { Exchange(m_bImport, b); }

    CText SetBorrower(const char* psz) { return Exchange(m_sBorrower, CText(psz)); }
    CText GetBorrower() const { return Read(m_sBorrower); }
    CText SetMaster(const char* psz) { return Exchange(m_sMaster, CText(psz)); }
    CText GetMaster() const { return Read(m_sMaster); }
    CText SetBarcode(const char* psz) { return Exchange(m_sBarcode, CText(psz)); }
    CText GetBarcode() const { return Read(m_sBarcode); }
    CText SetBorrCat(const char* psz) { return Exchange(m_sBorrCat, CText(psz)); }
    CText GetBorrCat() const { return Read(m_sBorrCat); }
    CText SetLoanType(const char* psz) { return Exchange(m_sLoanType, CText(psz)); }
    CText GetLoanType() const { return Read(m_sLoanType); }
    CText SetLimitCat(const char* psz) { return Exchange(m_sLimitCat, CText(psz)); }
    CText GetLimitCat() const { return Read(m_sLimitCat); }
    CDate SetLoanDate(const CDate& d) { return Exchange(m_dLoanDate, d); }
    CDate GetLoanDate() const { return Read(m_dLoanDate); }
    CDate SetDueDate(const CDate& d) { return Exchange(m_dDueDate, d); }
    CDate GetDueDate() const { return Read(m_dDueDate); }
    CDate SetUnauthDueDate(const CDate& d) { return Exchange(m_dUnauthDueDate, d); }
    CDate GetUnauthDueDate() const { return Read(m_dUnauthDueDate); }
    double SetCost(double d) { return Exchange(m_dblCost, d); }
    double GetCost() const { return Read(m_dblCost); }
    double SetRenewalFine(double d) { return Exchange(m_dblRenewalFine, d); }
    double GetRenewalFine() const { return Read(m_dblRenewalFine); }
    CText SetStatus(const char* psz) { return Exchange(m_sStatus, CText(psz)); }
    CText GetStatus() const { return Read(m_sStatus); }
    CText SetStatusDesc(const char* psz) { return Exchange(m_sStatusDesc, CText(psz)); }
    CText GetStatusDesc() const { return Read(m_sStatusDesc); }
    CDate SetStatusDate(const CDate& d) { return Exchange(m_dStatusDate, d); }
    CDate GetStatusDate() const { return Read(m_dStatusDate); }
    int SetOnLoan(int n) { return Exchange(m_nOnLoan, n); }
    CText SetLoanBorrower(const char* psz) { return Exchange(m_sLoanBorrower, CText(psz)); }
    CText GetLoanBorrower() const { return Read(m_sLoanBorrower); }
    CCirculationHelper* GetHelper() const { return Read(m_pHelper); }
    int SetOnFile(int n) { return Exchange(m_bOnFile, n); }
    int IsOnFile() const { return Read(m_bOnFile); }
    int SetTempItem(int n) { return Exchange(m_bTempItem, n); }
    int IsTempItem() const { return Read(m_bTempItem); }
    bool SetContainer(bool b) { return Exchange(m_bContainer, b); }
    bool IsContainer() const { return Read(m_bContainer); }
    CText SetTempTitle(const char* psz) { return Exchange(m_sTempTitle, CText(psz)); }
    CText GetTempTitle() const { return Read(m_sTempTitle); }
    CText SetTempLoanType(const char* psz) { return Exchange(m_sTempLoanType, CText(psz)); }
    CText GetTempLoanType() const { return Read(m_sTempLoanType); }
    int SetItemCount(int n) { return Exchange(m_nItemCount, n); }
    bool SetFillsReservation(bool b) { return Exchange(m_bFillsReservation, b); }
    bool SetRenewal(bool b) { return Exchange(m_bRenewal, b); }
    bool IsRenewal() const { return Read(m_bRenewal); }
    bool IsDeskRenewal() const { return Read(m_bDeskRenewal); }
    bool SetBookHireMember(bool b) { return Exchange(m_bBookHireMember, b); }
    bool SetPrintLoans(bool b) { return Exchange(m_bPrintLoans, b); }
    bool IsPrintLoans() const { return Read(m_bPrintLoans); }
    bool SetMakeBooking(bool b) { return Exchange(m_bMakeBooking, b); }
    bool SetExtendBooking(bool b) { return Exchange(m_bExtendBooking, b); }
    bool IsExtendBooking() const { return Read(m_bExtendBooking); }
    int SetExtendDays(int n) { return Exchange(m_nExtendDays, n); }
    bool IsGivenDueDate() const { return Read(m_bGivenDueDate); }
    CText SetContainerBarcode(const char* psz) { return Exchange(m_sContainerBarcode, CText(psz)); }
    CText GetContainerBarcode() const { return Read(m_sContainerBarcode); }
    bool SetFillsBooking(bool b) { return Exchange(m_bFillsBooking, b); }
    int SetBookingRec(int n) { return Exchange(m_nBookingRec, n); }
    int GetBookingRec() const { return Read(m_nBookingRec); }
    CText SetLoanLine(const char* psz) { return Exchange(m_sLoanLine, CText(psz)); }
    CText GetLoanLine() const { return Read(m_sLoanLine); }
    CText SetInfoMessage(const char* psz) { return Exchange(m_sInfoMessage, CText(psz)); }
    CText GetInfoMessage() const { return Read(m_sInfoMessage); }
    CText SetQuestionMessage(const char* psz) { return Exchange(m_sQuestionMessage, CText(psz)); }
    CText GetQuestionMessage() const { return Read(m_sQuestionMessage); }
    CText SetWarningMessage(const char* psz) { return Exchange(m_sWarningMessage, CText(psz)); }
    CText GetWarningMessage() const { return Read(m_sWarningMessage); }
    CText SetErrorMessage(const char* psz) { return Exchange(m_sErrorMessage, CText(psz)); }
    CText GetErrorMessage() const { return Read(m_sErrorMessage); }
    bool SetMessageSounded(bool b) { return Exchange(m_bMessageSounded, b); }
    bool IsMessageSounded() const { return Read(m_bMessageSounded); }

    // Locked helpers for the fields below that have no named accessor.
    bool IsSelfCirculation() const { return Read(m_bSelfCirculation); }
    bool IsOverResv() const { return Read(m_bOverResv); }
    bool SetOverResv(bool b) { return Exchange(m_bOverResv, b); }
    bool IsFailed() const { return Read(m_bFailed); }
    bool SetFailed(bool b) { return Exchange(m_bFailed, b); }
    int GetOnLoan() const { return Read(m_nOnLoan); }
    int GetItemCount() const { return Read(m_nItemCount); }
    bool IsPartDay() const { return Read(m_bPartDay); }
    bool SetPartDay(bool b) { return Exchange(m_bPartDay, b); }
    bool IsFillsReservation() const { return Read(m_bFillsReservation); }
    int GetReservationRec() const { return Read(m_nReservationRec); }
    int SetReservationRec(int n) { return Exchange(m_nReservationRec, n); }
    bool SetDeskRenewal(bool b) { return Exchange(m_bDeskRenewal, b); }
    bool IsBookHireMember() const { return Read(m_bBookHireMember); }
    bool IsMakeBooking() const { return Read(m_bMakeBooking); }
    int GetExtendDays() const { return Read(m_nExtendDays); }
    bool SetGivenDueDate(bool b) { return Exchange(m_bGivenDueDate, b); }
    bool IsFillsBooking() const { return Read(m_bFillsBooking); }
    CCirculationHelper* SetHelper(CCirculationHelper* p) { return Exchange(m_pHelper, p); }
    // The creator's arrays of kCategories entries (null: none); not owned.
    void SetCategoryArrays(double* pAmounts, int* pCounts);

    // Guards every field; see the file header.
    mutable CCriticalSection m_lock;

    // ---- read and written under m_lock ----
    bool m_bSelfCirculation;        // the desk is in self-circulation mode
    bool m_bOverResv = false;       // the operator may override reservations
    bool m_bFailed = false;         // a worker reported failure: the loan is not recorded
    int m_nOnLoan = 0;              // non-zero: the item was found among the loans
    int m_nItemCount = 0;           // items lent with a container
    bool m_bPartDay = false;        // the loan type is a part-day type
    bool m_bFillsReservation = false; // the loan meets this borrower's own reservation
    int m_nReservationRec = -1;     // record number of the reservation the loan affects
    bool m_bDeskRenewal = false;    // the desk started the loan as a renewal
    bool m_bBookHireMember = false;
    bool m_bMakeBooking = false;    // an advance booking is to be made with the loan
    int m_nExtendDays = 0;          // work days by which a booking loan's due date grows
    bool m_bGivenDueDate = false;   // the operator gave the due date
    bool m_bFillsBooking = false;   // the loan takes up a part-day booking
    CCirculationHelper* m_pHelper = nullptr; // the creator's, not owned

protected:
    template <typename T>
    T Exchange(T& field, T value)
    {
        CSingleLock lock(&m_lock, TRUE);
        T old = std::move(field);
        field = std::move(value);
        return old;
    }
    template <typename T>
    T Read(const T& field) const
    {
        CSingleLock lock(&m_lock, TRUE);
        return field;
    }

private:
    HWND m_hWnd;
    void* m_pContext;
    bool m_bImport = false;
    CText m_sBorrower;
    CText m_sMaster;
    CText m_sBarcode;
    CText m_sBorrCat;          // BORRCAT of the borrower
    CText m_sLoanType;         // resource loan category of the loan
    CText m_sLimitCat;         // "1" to "5"
    CDate m_dLoanDate;         // the transaction's date
    CDate m_dDueDate;          // worked out by the workers
    CDate m_dUnauthDueDate;    // for unauthorised loan categories (import)
    double m_dblCost = 0;      // item cost counted by the maximum-loans rule
    double m_dblRenewalFine = 0; // overdue fine of a renewed overdue loan
    CText m_sStatus;           // catalogue status of the copy
    CText m_sStatusDesc;
    CDate m_dStatusDate;
    CText m_sLoanBorrower;     // who has the item already (empty: nobody)
    std::unique_ptr<CLBorrow> m_pBorrow;
    std::unique_ptr<CLBaritem> m_pBaritem;
    std::unique_ptr<CLBibres> m_pBibres;
    std::unique_ptr<CLTmploan> m_pTmploan;
    std::unique_ptr<CLLoan> m_pLoan;
    double* m_pAmounts = nullptr; // kCategories allowances, the creator's
    int* m_pCounts = nullptr;     // kCategories marks, the creator's
    int m_bOnFile = 0;            // a catalogued copy
    int m_bTempItem = 0;          // a temporary loan item
    bool m_bContainer = false;
    CText m_sTempTitle;           // title entered for an item not on file
    CText m_sTempLoanType;
    bool m_bRenewal = false;      // renews the borrower's own loan of the item
    bool m_bPrintLoans = false;
    bool m_bExtendBooking = false;
    CText m_sContainerBarcode;
    int m_nBookingRec = -1;
    CText m_sLoanLine;            // the line the desk adds to its loans list
    CText m_sInfoMessage;
    CText m_sQuestionMessage;
    CText m_sWarningMessage;
    CText m_sErrorMessage;
    bool m_bMessageSounded = false; // the transaction's beep has been made
};
