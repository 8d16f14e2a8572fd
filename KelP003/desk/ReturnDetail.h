// CReturnDetail: the state of one return, shared by its creator and the
// return workers 2100 to 2108 on framework threads. The same pattern as
// CLoanDetail (LoanDetail.h): m_lock guards every field, setters return the
// old value, views open on first use and belong to the detail, messages are
// gathered by type.
//
// Without a window (the loan worker that returns an item inside a loan
// creates one so): workers call WorkerStarted for each worker they invoke
// and WorkerEnded when they end, where a windowed detail would get
// WM_CIRC_WORKER_STATUS; when the count falls to 0 or below the auto-reset
// done event is set, and the creator, waiting on GetDoneEvent, reads
// GetNoWindowMessage and deletes the detail. Messages of a windowless
// detail all go to that one text and never beep.
//
// Ownership: the creator owns and deletes the detail; the detail owns its
// views and its done event; helper, context and amounts are the creator's.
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

class CReturnDetail
{
public:
    static constexpr int MSG_INFO = 1;
    static constexpr int MSG_QUESTION = 2;
    static constexpr int MSG_WARNING = 3;
    static constexpr int MSG_ERROR = 4;
    static constexpr int kCategories = 5;

    // hWnd null: a detail without a window, with a done event.
    CReturnDetail(HWND hWnd, bool bSelfCirculation);
    virtual ~CReturnDetail();
    CReturnDetail(const CReturnDetail&) = delete;
    CReturnDetail& operator=(const CReturnDetail&) = delete;

    // ---- virtual operations ----

    virtual void WaitUnlocked();
    virtual void* GetContext();
    virtual void* SetContext(void* pContext);
    // Counts a worker started on a windowless detail; returns the new count.
    virtual int WorkerStarted();
    // Counts one ended; at 0 or below sets the done event (when there is one).
    virtual void WorkerEnded();
    virtual CLBorrow* GetBorrowView();
    virtual CLBaritem* GetCopyView();
    // A second copy view, for the owning container or binder.
    virtual CLBaritem* GetOwnerView();
    virtual CLBibres* GetTitleView();
    virtual CLTmploan* GetTempLoanView();
    virtual CLLoan* GetLoanView();
    virtual double GetCategoryAmount(int nIndex);
    virtual void SetCategoryAmount(int nIndex, double dAmount);
    // Ready for another return: see ReturnDetail.cpp for what it keeps.
    virtual void Reset();
    virtual bool OpenBorrowView();
    virtual bool OpenCopyView();
    virtual bool OpenOwnerView();
    virtual bool OpenTitleView();
    virtual bool OpenTempLoanView();
    virtual bool OpenLoanView();
    virtual bool SetBorrowerRecord(CDBView* pView); // also takes BORRCAT
    virtual bool SetCopyRecord(CDBView* pView);
    virtual bool SetOwnerRecord(CDBView* pView);
    virtual bool SetTitleRecord(CDBView* pView);
    virtual bool SetTempLoanRecord(CDBView* pView);
    virtual bool SetLoanRecord(CDBView* pView);
    // Returns pszText. Windowless: appended to the no-window message
    // whatever the type, no beep. Otherwise as CLoanDetail::AddMessage.
    virtual CText AddMessage(const char* pszText, int nType);

    // ---- accessors (setters return the old value) ----

    HWND GetHWnd() const { return Read(m_hWnd); }
    HWND GetPanelHWnd() const { return Read(m_hPanel); }
    HWND SetPanelHWnd(HWND h) { return Exchange(m_hPanel, h); }
    bool SetFailed(bool b) { return Exchange(m_bFailed, b); }
    bool IsFailed() const { return Read(m_bFailed); }
    bool IsImport() const { return Read(m_bImport); }
    bool SetImport(bool b) { return Exchange(m_bImport, b); }
    bool IsSelfCirculation() const { return Read(m_bSelfCirculation); }
    bool IsNoWindow() const { return Read(m_bNoWindow); }
    // The done event of a windowless detail; null with a window.
    CEvent* GetDoneEvent() const { return Read(m_pDone).get(); }
    int GetRunning() const { return Read(m_nRunning); }
    CText GetNoWindowMessage() const { return Read(m_sNoWindowMessage); }
    CText SetBarcode(const char* psz) { return Exchange(m_sBarcode, CText(psz)); }
    CText GetBarcode() const { return Read(m_sBarcode); }
    CText SetBorrower(const char* psz) { return Exchange(m_sBorrower, CText(psz)); }
    CText GetBorrower() const { return Read(m_sBorrower); }
    CText SetLoanType(const char* psz) { return Exchange(m_sLoanType, CText(psz)); }
    CText GetLoanType() const { return Read(m_sLoanType); }
    CText SetLimitCat(const char* psz) { return Exchange(m_sLimitCat, CText(psz)); }
    CText GetLimitCat() const { return Read(m_sLimitCat); }
    double SetCharge(double d) { return Exchange(m_dblCharge, d); }
    double GetCharge() const { return Read(m_dblCharge); }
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
    bool SetTempItem(bool b) { return Exchange(m_bTempItem, b); }
    bool IsTempItem() const { return Read(m_bTempItem); }
    bool SetOnFile(bool b) { return Exchange(m_bOnFile, b); }
    bool IsOnFile() const { return Read(m_bOnFile); }
    bool SetContainer(bool b) { return Exchange(m_bContainer, b); }
    bool IsContainer() const { return Read(m_bContainer); }
    int SetItemsReturned(int n) { return Exchange(m_nItemsReturned, n); }
    int GetItemsReturned() const { return Read(m_nItemsReturned); }
    CText SetReturningBox(const char* psz) { return Exchange(m_sReturningBox, CText(psz)); }
    CText GetReturningBox() const { return Read(m_sReturningBox); }
    int SetReturnCount(int n) { return Exchange(m_nReturnCount, n); }
    int GetReturnCount() const { return Read(m_nReturnCount); }
    CText SetResourceBox(const char* psz) { return Exchange(m_sResourceBox, CText(psz)); }
    CText GetResourceBox() const { return Read(m_sResourceBox); }
    bool SetBookHire(bool b) { return Exchange(m_bBookHire, b); }
    bool IsBookHire() const { return Read(m_bBookHire); }
    double SetFine(double d) { return Exchange(m_dblFine, d); }
    double GetFine() const { return Read(m_dblFine); }
    CDate SetReturnDate(const CDate& d) { return Exchange(m_dReturnDate, d); }
    CDate GetReturnDate() const { return Read(m_dReturnDate); }
    CText SetBorrCat(const char* psz) { return Exchange(m_sBorrCat, CText(psz)); }
    CText GetBorrCat() const { return Read(m_sBorrCat); }
    CText SetIllCode(const char* psz) { return Exchange(m_sIllCode, CText(psz)); }
    CText GetIllCode() const { return Read(m_sIllCode); }
    CText SetNextBorrower(const char* psz) { return Exchange(m_sNextBorrower, CText(psz)); }
    CText GetNextBorrower() const { return Read(m_sNextBorrower); }
    CCirculationHelper* GetHelper() const { return Read(m_pHelper); }
    CCirculationHelper* SetHelper(CCirculationHelper* p) { return Exchange(m_pHelper, p); }
    // The creator's kCategories allowances (null: none); not owned.
    double* SetCategoryAmounts(double* p) { return Exchange(m_pAmounts, p); }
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

    // Guards every field.
    mutable CCriticalSection m_lock;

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
    HWND m_hPanel = nullptr;      // the desk's return panel
    void* m_pContext = nullptr;
    std::unique_ptr<CLBorrow> m_pBorrow;
    std::unique_ptr<CLBaritem> m_pBaritem;
    std::unique_ptr<CLBaritem> m_pOwner;
    std::unique_ptr<CLBibres> m_pBibres;
    std::unique_ptr<CLTmploan> m_pTmploan;
    std::unique_ptr<CLLoan> m_pLoan;
    bool m_bFailed = false;
    bool m_bImport = false;
    bool m_bSelfCirculation;
    bool m_bNoWindow;
    std::shared_ptr<CEvent> m_pDone; // auto-reset; only without a window
    int m_nRunning = 0;           // workers started and not ended (windowless)
    CText m_sNoWindowMessage;
    CText m_sBarcode;
    CText m_sBorrower;            // the borrower loaded at the desk (may be empty)
    CText m_sLoanType;
    CText m_sLimitCat;
    double m_dblCharge = 0;       // given back to the limit category
    CText m_sStatus;
    CText m_sStatusDesc;
    CDate m_dStatusDate;
    int m_nOnLoan = 0;
    CText m_sLoanBorrower;        // who had the item (empty: not on loan)
    bool m_bTempItem = false;
    bool m_bOnFile = false;
    bool m_bContainer = false;
    int m_nItemsReturned = 0;     // a container's items returned now
    CText m_sReturningBox;        // box whose contents come back one by one
    int m_nReturnCount = 0;       // times the return chain started on this detail
    CText m_sResourceBox;         // box whose report the desk prints
    bool m_bBookHire = false;
    double m_dblFine = 0;
    CDate m_dReturnDate;
    CText m_sBorrCat;
    double* m_pAmounts = nullptr;
    CText m_sIllCode;
    CText m_sNextBorrower;
    CCirculationHelper* m_pHelper = nullptr;
    CText m_sInfoMessage;
    CText m_sQuestionMessage;
    CText m_sWarningMessage;
    CText m_sErrorMessage;
    bool m_bMessageSounded = false;
};
