// CReservationsPanel: the reservation mode's page of the circulation desk
// (CCirculateDlg), which creates it and tells it the borrower. It lists the
// borrower's reservations, changes a reservation's expiry, deletes one, and
// adds one for a scanned or typed barcode or for the Grab: the details come
// from CAddReservationDlg, the work is done by the reservation worker "2095"
// on its own thread. UI thread only.
//
// The reservation state (m_nReserveState): -1 after initialisation, 0 idle,
// 1 editing or deleting, 2 a reservation is being made; then the worker's
// prompts bring their codes (2095Component.h) and finally 0. Each change is
// handed to the desk (CCirculateDlg::OnReservationPrompt), which shows it,
// plays its sound and enables its buttons; while it is 2 the list is locked.
// A worker's record is handed on only when its code differs from the one
// shown last; the panel sets the event of one it does not hand on, the desk
// that of every other, so that a waiting worker always gets its answer. The
// panel touches a worker's record no more once it is handed on. The records
// the panel builds for its own changes (states 0, 1, 2) live on its stack
// while the desk reads them; the desk never queues those states.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/Text.h"

#include <memory>

class CBorrBarcode;
class CCirculateDlg;
class CCopyBarcode;
class CCopyBRLK;
class CFindDlg;
class CGrOwned;
class CLDueDate;
class CLoanBarcode;
class CPermission;
class CRsvBorrower;
class CRsvResource;
class CThumbButton;

// Texts of the panel (KelP003.str); the worker's are in 2095Component.h,
// the dialog's ("Expiry date has passed." among them) in AddReservationDlg.h.
constexpr unsigned IDS_RESV_CAPTION = 10066;       // "Reservations"
constexpr unsigned IDS_RESV_PROCESS_ITEM = 10067;  // "Process this item"
constexpr unsigned IDS_RESV_IN_RETURNS = 10068;    // "in Returns."
constexpr unsigned IDS_RESV_GRAB_EMPTY = 10069;    // "Grab is empty."
constexpr unsigned IDS_RESV_ADD = 10070;           // "Add"

class CReservationsPanel : public CFileMainDlg
{
public:
    static constexpr int IDC_EXPIRES_LABEL = 1122;
    static constexpr int IDC_EXPIRES = 1123;
    static constexpr int IDC_PUT = 1127;
    static constexpr int IDC_LIST = 2013;
    static constexpr int IDC_HELP = 57670;

    CReservationsPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CReservationsPanel() override;

    // The templates of the desk's layout (the larger ones with build bit 2).
    static UINT TemplateId();
    static UINT ListTemplateId();

    // A barcode scanned at the desk for the next Add; returns the previous one.
    CText SetPendingBarcode(const char* pszBarcode);
    CText GetPendingBarcode() const { return m_sPendingBarcode; }

    // ---- overrides of the base -------------------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    int ValidRecord() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool bEnable) override {}
    // The borrower the page works for; empty or blanks for none, and then
    // the list shows nothing.
    virtual void SetBorrower(const char* pszBorrower);

    // ---- own operations ----------------------------------------------------------
    // The desk's Finish while a reservation is in progress.
    virtual void ResetReserveState();
    // The desk's Override while a reservation is in progress. The worker's
    // questions are answered on the prompt bar, whose Override sets their
    // events; nothing is left to start here.
    virtual void Reserve() {}
    virtual void EnablePut(int bEnable);
    virtual void ShowExpiry(int bShow);
    // Asks for the details and starts the worker. Throws CQorException
    // ("Reserve failure") when the worker cannot be created or started,
    // after putting the page and the desk back to idle (state 0).
    virtual void AddReservation();
    // Hands a change of state to the desk (see the file header); pszMessage
    // is the desk's message line for state 0.
    virtual void SetReserveState(int nState, const char* pszMessage, const char* pszText2);

    // The Put button: a reservation for what the Grab holds.
    void OnPut();

    CText GetBorrower() const { return m_sBorrower; }
    int GetReserveState() const { return m_nReserveState; }
    CCirculateDlg* GetDesk() const { return m_pDesk; }
    // The list's lines (the find list's).
    int GetLineCount() const;
    CText GetLineText(int nLine) const;

    CStatic m_stExpires;
    CDateEdit m_editExpires;
    CQorButton m_btnPut;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

    // Window messages of the worker (CircMessages.h).
    LRESULT OnReservePrompt(WPARAM wParam, LPARAM lParam);
    LRESULT OnReserveNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnReserveDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnReservePosition(WPARAM wParam, LPARAM lParam);
    LRESULT OnReserveRefresh(WPARAM wParam, LPARAM lParam);
    void OnExpiresUpdate();

private:
    // Step 3 of a change of state: what the panel's own controls do.
    void ApplyReserveState(int nState);
    // Starts "2095" with the details taken from the dialog; throws as
    // AddReservation.
    void StartWorker();

    std::unique_ptr<CRsvBorrower> m_pReservations;  // the current view and the list's index
    std::unique_ptr<CRsvBorrower> m_pReservations2;
    std::unique_ptr<CRsvResource> m_pReservationsByResource;
    std::unique_ptr<CCopyBarcode> m_pCopyBarcode;
    std::unique_ptr<CCopyBRLK> m_pCopyBRLK;
    std::unique_ptr<CBorrBarcode> m_pBorrBarcode;
    std::unique_ptr<CLDueDate> m_pDueDates;
    std::unique_ptr<CGrOwned> m_pOwned;
    std::unique_ptr<CLoanBarcode> m_pLoanBarcode;
    CText m_sBorrower;          // the desk's borrower; empty: none
    CCirculateDlg* m_pDesk;     // the parent, not owned
    int m_nReserveState = -1;
    int m_bGrabMode = 0;        // the reservation comes from the Grab
    int m_bFuture = 0;          // the Grab held a title without copies
    CText m_sBarcode;           // given to the worker
    CText m_sItemBarcode;       // offered to the dialog
    int m_bThisCopy = 0;
    CText m_sBRLK;              // the Grab's title
    CText m_sEndDate;           // display format
    CText m_sPendingBarcode;
};
