// CReturnDetail: the state of one return, shared by its creator and the
// return workers 2100 to 2108 on framework threads. Threads, locks and
// ownership as for every transaction detail (TransactionDetail.h); the
// detail also owns the owner view and its done event.
//
// Without a window (the loan worker that returns an item inside a loan
// creates one so): workers call WorkerStarted for each worker they invoke
// and WorkerEnded when they end, where a windowed detail would get
// WM_CIRC_WORKER_STATUS; when the count falls to 0 or below the auto-reset
// done event is set, and the creator, waiting on GetDoneEvent, reads
// GetNoWindowMessage and deletes the detail. Messages of a windowless
// detail all go to that one text and never beep.
#pragma once

#include "desk/ReturnShown.h"
#include "desk/TransactionDetail.h"

#include <memory>

class CCirculationWait;

class CReturnDetail : public CTransactionDetail
{
public:
    // hWnd null: a detail without a window, with a done event.
    CReturnDetail(HWND hWnd, bool bSelfCirculation);
    ~CReturnDetail() override;

    // ---- virtual operations (the others are the base's) ----

    // Counts a worker started on a windowless detail; returns the new count.
    virtual int WorkerStarted();
    // Counts one ended; at 0 or below sets the done event (when there is one).
    virtual void WorkerEnded();
    // A second copy view, for the owning container or binder.
    virtual CLBaritem* GetOwnerView();
    // Ready for another return: see ReturnDetail.cpp for what it keeps.
    virtual void Reset();
    virtual bool OpenOwnerView();
    virtual bool SetOwnerRecord(CDBView* pView);
    // Returns pszText. Windowless: appended to the no-window message
    // whatever the type, no beep. Otherwise as the base.
    CText AddMessage(const char* pszText, int nType) override;

    // ---- accessors (setters return the old value) ----

    HWND GetPanelHWnd() const { return Read(m_hPanel); }
    HWND SetPanelHWnd(HWND h) { return Exchange(m_hPanel, h); }
    bool SetImport(bool b) { return Exchange(m_bImport, b); }
    bool IsNoWindow() const { return Read(m_bNoWindow); }
    // The done event of a windowless detail; null with a window.
    CEvent* GetDoneEvent() const { return Read(m_pDone).get(); }
    int GetRunning() const { return Read(m_nRunning); }
    CText GetNoWindowMessage() const { return Read(m_sNoWindowMessage); }
    double SetCharge(double d) { return Exchange(m_dblCharge, d); }
    double GetCharge() const { return Read(m_dblCharge); }
    bool SetTempItem(bool b) { return Exchange(m_bTempItem, b); }
    bool IsTempItem() const { return Read(m_bTempItem); }
    bool SetOnFile(bool b) { return Exchange(m_bOnFile, b); }
    bool IsOnFile() const { return Read(m_bOnFile); }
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
    CText SetIllCode(const char* psz) { return Exchange(m_sIllCode, CText(psz)); }
    CText GetIllCode() const { return Read(m_sIllCode); }
    CText SetNextBorrower(const char* psz) { return Exchange(m_sNextBorrower, CText(psz)); }
    CText GetNextBorrower() const { return Read(m_sNextBorrower); }
    // The creator's kCategories allowances (null: none); not owned.
    double* SetCategoryAmounts(double* p) { return Exchange(m_pAmounts, p); }

    // What the head took for the return panel to show (ReturnShown.h);
    // HasShown is false until it has, and again after Reset.
    void SetShown(const SReturnShown& shown);
    SReturnShown GetShown() const { return Read(m_shown); }
    bool HasShown() const { return Read(m_bShown); }

    // The record of a request to the return panel that nobody waits for
    // (nKind CCirculationWait::KIND_CLEAR or KIND_SHOW, this detail): the
    // panel takes it up with the chain's next message to the desk, after the
    // worker that posted it may have ended, so the detail keeps it. Never
    // null for those kinds.
    CCirculationWait* GetPanelRequest(int nKind) const;

private:
    HWND m_hPanel = nullptr;      // the desk's return panel
    std::unique_ptr<CLBaritem> m_pOwner;
    bool m_bNoWindow;
    std::shared_ptr<CEvent> m_pDone; // auto-reset; only without a window
    int m_nRunning = 0;           // workers started and not ended (windowless)
    CText m_sNoWindowMessage;
    double m_dblCharge = 0;       // given back to the limit category
    bool m_bTempItem = false;
    bool m_bOnFile = false;
    int m_nItemsReturned = 0;     // a container's items returned now
    CText m_sReturningBox;        // box whose contents come back one by one
    int m_nReturnCount = 0;       // times the return chain started on this detail
    CText m_sResourceBox;         // box whose report the desk prints
    bool m_bBookHire = false;
    double m_dblFine = 0;
    CDate m_dReturnDate;
    CText m_sIllCode;
    CText m_sNextBorrower;
    SReturnShown m_shown;
    bool m_bShown = false;
    // Made with the detail, never changed: read without the lock.
    std::unique_ptr<CCirculationWait> m_pClearRequest;
    std::unique_ptr<CCirculationWait> m_pShowRequest;
};
