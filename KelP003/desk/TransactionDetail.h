// CTransactionDetail: what the loan detail (CLoanDetail) and the return
// detail (CReturnDetail) share: the locked fields of one circulation
// transaction, the table views opened on first use, the messages gathered by
// type and the creator's per-category allowances. A base only: the desk or
// import circulation creates one of the two details, and the workers of its
// chain read and write it one after another on framework threads.
//
// Threads and locks: m_lock guards every field. Each accessor takes it for
// one copy (setters return the old value) and calls nothing else while it
// holds it. Every virtual operation begins with WaitUnlocked. The lock guards
// the view pointers, not the views: a view is used by one thread at a time
// (the workers of a chain run one after the other). Never call the user
// service with the lock held: it may wait for the UI thread.
//
// Ownership: the creator owns the detail and deletes it; a worker never
// does. The detail owns the views it opened; the helper, the context and the
// per-category arrays stay with the creator.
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

class CTransactionDetail
{
public:
    // Message types of AddMessage.
    static constexpr int MSG_INFO = 1;
    static constexpr int MSG_QUESTION = 2;
    static constexpr int MSG_WARNING = 3;
    static constexpr int MSG_ERROR = 4;
    // Limit categories "1" to "5": index 0 to 4 of the per-category arrays.
    static constexpr int kCategories = 5;

    virtual ~CTransactionDetail();
    CTransactionDetail(const CTransactionDetail&) = delete;
    CTransactionDetail& operator=(const CTransactionDetail&) = delete;

    // ---- virtual operations ----

    // Takes the lock and lets it go: returns once no other thread is inside
    // an accessor.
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

    // The table views a detail has opened, each moved off its record: what
    // a run of transactions hands from an ended detail to the next one
    // (TakeViews, GiveViews), so that the run opens each of these tables,
    // and the tables their links reach, once rather than at every
    // transaction. Holding them keeps the tables open; a run lets them go
    // when it ends.
    struct SViews
    {
        SViews();
        ~SViews();
        SViews(SViews&&) noexcept;
        SViews& operator=(SViews&&) noexcept;
        std::unique_ptr<CLBorrow> pBorrow;
        std::unique_ptr<CLBaritem> pBaritem;
        std::unique_ptr<CLBibres> pBibres;
        std::unique_ptr<CLTmploan> pTmploan;
        std::unique_ptr<CLLoan> pLoan;
    };
    // The views this detail opened, off their records (one that cannot be
    // moved off is closed); the detail opens anew what it needs after this.
    SViews TakeViews();
    // Adopts the views this detail has not opened yet; the others close.
    void GiveViews(SViews views);

    // ---- accessors (setters return the old value) ----

    HWND GetHWnd() const { return Read(m_hWnd); }
    bool IsImport() const { return Read(m_bImport); }
    bool IsSelfCirculation() const { return Read(m_bSelfCirculation); }
    bool IsFailed() const { return Read(m_bFailed); }
    bool SetFailed(bool b) { return Exchange(m_bFailed, b); }
    CText SetBorrower(const char* psz) { return Exchange(m_sBorrower, CText(psz)); }
    CText GetBorrower() const { return Read(m_sBorrower); }
    CText SetBarcode(const char* psz) { return Exchange(m_sBarcode, CText(psz)); }
    CText GetBarcode() const { return Read(m_sBarcode); }
    CText SetBorrCat(const char* psz) { return Exchange(m_sBorrCat, CText(psz)); }
    CText GetBorrCat() const { return Read(m_sBorrCat); }
    CText SetLoanType(const char* psz) { return Exchange(m_sLoanType, CText(psz)); }
    CText GetLoanType() const { return Read(m_sLoanType); }
    CText SetLimitCat(const char* psz) { return Exchange(m_sLimitCat, CText(psz)); }
    CText GetLimitCat() const { return Read(m_sLimitCat); }
    CText SetStatus(const char* psz) { return Exchange(m_sStatus, CText(psz)); }
    CText GetStatus() const { return Read(m_sStatus); }
    CText SetStatusDesc(const char* psz) { return Exchange(m_sStatusDesc, CText(psz)); }
    CText GetStatusDesc() const { return Read(m_sStatusDesc); }
    CDate SetStatusDate(const CDate& d) { return Exchange(m_dStatusDate, d); }
    CDate GetStatusDate() const { return Read(m_dStatusDate); }
    int SetOnLoan(int n) { return Exchange(m_nOnLoan, n); }
    int GetOnLoan() const { return Read(m_nOnLoan); }
    CText SetLoanBorrower(const char* psz) { return Exchange(m_sLoanBorrower, CText(psz)); }
    CText GetLoanBorrower() const { return Read(m_sLoanBorrower); }
    bool SetContainer(bool b) { return Exchange(m_bContainer, b); }
    bool IsContainer() const { return Read(m_bContainer); }
    CCirculationHelper* GetHelper() const { return Read(m_pHelper); }
    CCirculationHelper* SetHelper(CCirculationHelper* p) { return Exchange(m_pHelper, p); }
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

    // Guards every field; see the file header.
    mutable CCriticalSection m_lock;

protected:
    CTransactionDetail(HWND hWnd, bool bSelfCirculation, void* pContext);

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

    // WaitUnlocked, then fn under the lock; fn's answer. The body of every
    // virtual operation that reads or writes fields.
    template <typename Fn>
    auto Locked(Fn fn)
    {
        WaitUnlocked();
        CSingleLock lock(&m_lock, TRUE);
        return fn();
    }

    // Empties what every transaction starts without: the barcodes, the
    // borrower's category, loan type and limit category, the copy's status,
    // the on-loan mark, the container flag and the messages with their beep.
    // The caller holds m_lock.
    void ClearTransaction();

    // ---- read and written under m_lock ----
    HWND m_hWnd;
    void* m_pContext;
    bool m_bSelfCirculation;        // the desk is in self-circulation mode
    bool m_bImport = false;         // import circulation: nobody to ask
    bool m_bFailed = false;         // a worker reported failure
    int m_nOnLoan = 0;              // non-zero: the item was found among the loans
    CCirculationHelper* m_pHelper = nullptr; // the creator's, not owned
    double* m_pAmounts = nullptr;   // kCategories allowances, the creator's
    CText m_sBorrower;              // the borrower of the transaction (may be empty)
    CText m_sBarcode;
    CText m_sBorrCat;               // BORRCAT of the borrower
    CText m_sLoanType;              // resource loan category of the loan
    CText m_sLimitCat;              // "1" to "5"
    CText m_sStatus;                // catalogue status of the copy
    CText m_sStatusDesc;
    CDate m_dStatusDate;
    CText m_sLoanBorrower;          // who has the item (empty: nobody)
    bool m_bContainer = false;
    std::unique_ptr<CLBorrow> m_pBorrow;
    std::unique_ptr<CLBaritem> m_pBaritem;
    std::unique_ptr<CLBibres> m_pBibres;
    std::unique_ptr<CLTmploan> m_pTmploan;
    std::unique_ptr<CLLoan> m_pLoan;
    CText m_sInfoMessage;
    CText m_sQuestionMessage;
    CText m_sWarningMessage;
    CText m_sErrorMessage;
    bool m_bMessageSounded = false; // the transaction's beep has been made
};
