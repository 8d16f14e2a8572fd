// CCirculateDlg: the circulation desk. One modeless main dialog through which
// the operator lends, books, reserves, charges, returns and dispatches items,
// or through which borrowers serve themselves in self-circulation mode. Made
// by the desk mode components (C057Component ...) with the mode they stand
// for; lives on the UI thread until the operator closes it.
//
// The desk owns every table view, panel and transaction detail it uses. It
// runs one loan or return chain at a time: StartLoan / StartReturn build the
// detail and start the head worker; the workers run on framework threads and
// reach the desk only through its window messages (CircMessages.h):
//   - WM_CIRC_WORKER_STATUS: the running-worker map fills with each start
//     report and empties only after the chain's last end report (each worker
//     reports its successor's start before its own end). An empty map ends
//     the chain: a loan that did not fail is recorded by component "2091"
//     with Do(true) here on the UI thread, its loans-list line added; then
//     the detail is deleted and the data entry that waited is processed.
//   - WM_CIRC_PROMPT: the prompt joins m_arrPrompts; the head is shown on
//     the prompt bar (COverrideBar). Override and Finish write the answer
//     and set the raiser's event; the desk never touches the record again.
//     The desk's own borrower prompts use the same queue without an event.
// Entries typed or scanned while a chain runs wait in m_lstInput; the three
// command words OVERRIDE, RENEW and FINISH bypass the queue so a prompt can
// be answered while its chain waits.
// A scan is drawn once: its changes, the chain's and the chain's end are
// held off the screen (m_pRedrawHold, win/RedrawHold.h) from the scan until
// the chain ends or a prompt asks the operator.
//
// Implementation files: CirculateDlg.cpp (construction, layout, views, the
// due-date cache, closing), CirculateDlgEntry.cpp (data entry),
// CirculateDlgBorrower.cpp (borrower checks, modes and borrower states),
// CirculateDlgChain.cpp (starting loans and returns, worker status, prompts,
// messages), CirculateDlgMembership.cpp (membership renewal and its charge),
// CirculateDlgDispatch.cpp (advance-booking dispatch), CirculateDlgDueDate.cpp
// (the loans' due-date change), CirculateDlgDisk.cpp (the MARC disk export).
#pragma once

#include "circulation/CirculationHelper.h"
#include "desk/Img.h"

#include "KelDlg/FPEntryEdit.h"
#include "KelRept/ReportDatabase.h"
#include "KELCPNT/ComponentButton.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CAvailableReservationsPanel;
class CBookingsPanel;
class CBorrBarcode;
class CBorrowerLoansList;
class CCirculationPrompt;
class CCopyBarcode;
class CDeskBookingViews;
class CDBViewOuter;
class CDispatchPanel;
class CEvent;
class CFinesPanel;
class CL2Appl;
class CLBorrCat;
class CLCalendr;
class CLDueDate;
class CLFineled;
class CLoanBorrower;
class CLoanDetail;
class CLoanHisBorr;
class CLoansPanel;
class CLType;
class COverrideBar;
class CPermission;
class CQorComponent;
class CReservationFilterView;
class CReservationsPanel;
class CReturnDetail;
class CRedrawHold;
class CReturnPanel;
class CTempLoanView;

// The desk's data-entry edit: a fingerprint identification lands in it and
// presses the desk's default button (Search), as a scan would.
class CFingerprintEdit : public CFPEntryEdit
{
public:
    explicit CFingerprintEdit(bool bPressDefault) : CFPEntryEdit(bPressDefault) {}
};

class CCirculateDlg : public CQorDlg, public virtual IReportDatabase
{
public:
    // Modes (m_nMode); MODE_BORROWER_LOANS only while the borrower's loans
    // list is shown.
    static constexpr int MODE_FINES = 1052;
    static constexpr int MODE_BORROWER_LOANS = 1055;
    static constexpr int MODE_LOANS = 1057;
    static constexpr int MODE_BOOKINGS = 1058;
    static constexpr int MODE_RESERVATIONS = 1059;
    static constexpr int MODE_RETURNS = 1061;
    static constexpr int MODE_DISPATCH = 1064;

    // Control ids the code addresses.
    static constexpr int IDC_PHOTO = 1005;
    static constexpr int IDC_INFO = 1012;
    static constexpr int IDC_DISK_TIP = 1017;
    static constexpr int IDC_BORROWER_BOX = 1032;
    static constexpr int IDC_CATEGORY = 1053;
    static constexpr int IDC_ENTRY = 1054;
    static constexpr int IDC_BORROWER = 1055;
    static constexpr int IDC_OVERRIDE = 1056;
    static constexpr int IDC_NAME = 1062;
    static constexpr int IDC_ITEM = 1063;
    static constexpr int IDC_FINISH = 1065;
    static constexpr int IDC_PRINT = 1066;
    static constexpr int IDC_DISK = 1068;
    static constexpr int IDC_HOUSEBOUND = 1069;
    static constexpr int IDC_PROMPT_LABEL = 1070;
    static constexpr int IDC_BORROWER_NAME = 1071;
    static constexpr int IDC_BARCODE = 1072;
    static constexpr int IDC_LOCATION = 1073;
    static constexpr int IDC_SEARCH = 1075;
    static constexpr int IDC_MESSAGE = 1076;
    static constexpr int IDC_MESSAGE_ICON = 1077;
    static constexpr int IDC_STUDENT_CODE = 1078;
    static constexpr int IDC_STUDENT_LABEL = 1152;
    static constexpr int IDC_HELP = 57670;
    // The return panel's Status button, whose command the desk handles.
    static constexpr int IDC_ITEM_STATUS = 1090;
    // Empties the message line and focuses the data entry (no control).
    static constexpr int ID_CLEAR_MESSAGE = 1131;
    // The find list of borrowers by name.
    static constexpr UINT IDD_FIND_NAME = 5711;
    // The membership renewal command (no control of its own).
    static constexpr int IDC_RENEW_MEMBERSHIP = 1045;

    // Colours of the current mode button (COLORREF).
    static constexpr COLORREF COLOUR_IDLE = 0x00FFFF;
    static constexpr COLORREF COLOUR_STOP = 0x0000FF;
    static constexpr COLORREF COLOUR_GO = 0x00FF00;

    // pPermission: the component's, not owned. nMode: the starting mode;
    // bSelfCirculation: borrowers serve themselves (loan mode's component).
    CCirculateDlg(CWnd* pParent, CPermission* pPermission, int nMode, int bSelfCirculation);
    ~CCirculateDlg() override;

    // Ends a running chain (prompts answered Finish) before the window goes.
    BOOL DestroyWindow() override;

    static UINT TemplateId();

    // ---- own virtual operations -------------------------------------------

    virtual void OnPromptBarClosed() {}
    // Fills the due-date cache for today (see CirculateDlg.cpp).
    virtual void LoadDueDates();
    virtual void EnableNameButton(int bEnable);
    virtual void EnableItemButton(int bEnable);
    // Writes the security device's byte for cRequest ('+' "R", any other
    // "I"); 1 when written or no device is configured, 0 when the port
    // could not be opened (after one simple beep). UI thread.
    virtual int SendSecurityCommand(char cRequest);
    virtual int GetMode() const { return m_nMode; }
    virtual void SetMode(int nMode);
    virtual void EnableModeButtons(int bEnable);
    virtual void RefreshModePanel(int nState);
    virtual void SetModeColour(COLORREF crColour);
    virtual void ClearLoansPanel();
    // Loads the borrower pszBarcode (empty: none) and starts the checks.
    virtual void SetBorrower(const char* pszBarcode);
    // Runs the borrower checks from the current borrower state.
    virtual void CheckBorrower();
    // Ends the checks with state 6 (refused in this mode) or 7 (accepted).
    virtual void AcceptBorrower();
    virtual void ShowBorrower();
    virtual void SetBorrowerState(int nState);
    virtual void ShowRemaining();
    // Hands a known item to the current mode; true when a loan chain started.
    virtual bool ProcessItem(const char* pszBarcode);
    virtual void BeforeCommand() {}
    virtual void ShowInvalidBarcode(const char* pszEntry);
    virtual void ShowInvalidCyclicBarcode(const char* pszEntry);
    // Beeps (exclamation) for a non-empty text once per message shown;
    // returns the text.
    virtual CText BeepOnce(const char* pszText);
    // The message line: text and system icon (0 hides the icon).
    virtual void ShowMessage(const char* pszText, int nIcon);
    // Queues a prompt (a worker's, which waits on its event, or the desk's
    // own, owned by the desk) and shows it when it is the head.
    virtual void QueuePrompt(CCirculationPrompt* pPrompt);
    // Queues a desk prompt and returns it. Without pEvent the desk owns it
    // and deletes it when answered; with pEvent the event is set once the
    // operator answered, and the record is then the caller's (read
    // m_nAnswer, delete it).
    virtual CCirculationPrompt* RaisePrompt(const char* pszMessage1, int nIcon, const char* pszMessage2, const char* pszSound1,
                             const char* pszSound2, CEvent* pEvent);
    virtual void ShowNextPrompt();
    virtual void ClosePrompt();
    // Starts the loan chain for m_sItemBarcode; true when the head runs.
    // Throws CQorException when the chain cannot be started.
    virtual bool StartLoan();
    virtual void SetTransactionState(int nState);
    // Removes every loans-list line whose first field is pszBarcode.
    virtual void RemoveLoanLine(const char* pszBarcode);
    // Starts the return chain for m_sReturnBarcode; throws as StartLoan.
    virtual bool StartReturn();
    virtual void SetReturnState(int nState);
    virtual void SwitchToMaster();
    // The bookings panel's state: 0 idle, 1 booking, 2 failed (with the
    // message prompted and the information shown).
    virtual void SetBookingState(int nState, const char* pszMessage, const char* pszInformation);
    // The fines panel's state: 0 idle, 1 editing a fine.
    virtual void SetFineEditState(int nState);
    // The reservations panel's state (m_nReservationState), carried in the
    // prompt's m_nCode: the panel's own or the reservation worker's record
    // (CirculateDlgReservation.cpp). A worker's record of a question is
    // queued and answered on the prompt bar; the event of any other record
    // is set here, last. The caller touches the record no more afterwards.
    virtual void OnReservationPrompt(CCirculationPrompt* pPrompt);
    // Runs the catalogue inquiry "148" for the borrower at a self-circulation
    // desk; throws CQorException when it cannot be created or run.
    virtual void RunInquiry();
    // Shows the most severe message of the transaction in progress.
    virtual void ShowDetailMessage(bool bClear);

    // ---- printing and report data (CirculateDlgPrint.cpp) ----
    // The loan slip of the loans made at this visit (Print, "PRINT"); in
    // returns mode the returned resource box's report instead. While a slip
    // prints, Print is disabled and another start only beeps. UI thread.
    virtual void PrintLoanSlip();
    // Sets up report printer pComponent ("401") for the slip: the desk's
    // abort flag, the desk as its database, layout ".\RZEMAR\CIRCLD01.ZMT",
    // prefix "CIRCLD", output "406". True, or throws CQorException (4).
    virtual bool PrepareReportPrinter(CQorComponent* pComponent);
    // Runs component "289" for m_sResourceBox; a failure is shown to the
    // operator and answered false.
    bool PrintResourceBoxReport();
    // IReportDatabase, asked by the layout processor while the slip prints
    // and answered on the UI thread (CUIThreadReportDatabase): "LOAN" and
    // "LOAN_DUEDATE" the slip view (shelf and due-date order), the slip's
    // texts by name, as they stood when the print started.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool OpenViews() override { return true; }
    // The day's loan statistics, written into the calendar when the desk
    // closes with nResult IDOK (see CirculateDlgPrint.cpp).
    void AddLoansCounted(int nAdd) { m_nLoansCounted += nAdd; }
    void AddRenewalsCounted(int nAdd) { m_nRenewalsCounted += nAdd; }
    void WriteDailyCounts(int nResult);

    // ---- advance-booking dispatch (CirculateDlgDispatch.cpp) ----
    // The dispatch state: 0 idle, 1 locate the booking, 2 check the item is
    // not on loan, 3 check the return date, 4 check the loan category, 9
    // record. 0 enables Finish and Name (and Borrower for borrower state 6
    // or 7); any other state disables Name.
    virtual void SetDispatchState(int nState);
    // Runs the checks of m_sDispatchBarcode from the state reached; a check
    // that fails prompts and stops there, Override goes on from it.
    virtual void LocateDispatchBooking();
    // Records the dispatch of the booking at record nBookingRecord: the loan
    // records, the panel line, the booking marked despatched, all in one
    // transaction. Returns 1.
    virtual int RecordDispatch(int nBookingRecord);
    // Writes the loan record of one item: pView is the desk's copy view (the
    // booked item, with its dispatch line) or the resource-box view (an item
    // of the box). False when the record could not be written; true also
    // when there was nothing to write.
    virtual bool RecordDispatchItem(const char* pszBarcode, CDBViewOuter* pView);
    int GetDispatchState() const { return m_nDispatchState; }

    // ---- the loans' due-date change (CirculateDlgDueDate.cpp) ----
    // Command 1060, the loans panel's "Date due".
    void OnDateDue();

    // ---- the MARC disk export (CirculateDlgDisk.cpp) ----
    // Command 1068 and "DISK": the MARC records of the loans list (dispatch
    // list in dispatch mode) to the transfer disk, in the borrower's format.
    virtual void WriteLoansToDisk();

    // ---- handlers (public so a test can drive the desk as the operator) ----

    void OnSearch();
    void OnDataEntryChanged();
    void OnDataEntry(const char* pszEntry);
    void OnOverride();
    void OnFinish();
    void OnItem();
    // Command 1062: a borrower found by name becomes the borrower.
    void OnName();
    // Command 1131.
    void OnClearMessage();
    // Command 1090: the returned item's catalogue status.
    void OnItemStatus();
    void OnWorkerStatus(int nNumber, int nStatus);
    // Command 1045, and Override or "RENEW" on an expired borrower: renews
    // the membership (CirculateDlgMembership.cpp), then checks the borrower
    // again. While a desk loan waits it restarts that loan instead.
    void RenewMembership();

    // ---- state a caller may read ----------------------------------------------

    int GetBorrowerState() const { return m_nBorrowerState; }
    int GetTransactionState() const { return m_nTransactionState; }
    int GetReturnState() const { return m_nReturnState; }
    bool IsBusy() const { return m_bBusy; }
    // A panel's transaction runs (the reservations panel's worker).
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
    int GetReservationState() const { return m_nReservationState; }
    int GetBookingState() const { return m_nBookingState; }
    int GetFineEditState() const { return m_nFineEditState; }
    bool IsSelfCirculation() const { return m_bSelfCirculation != 0; }
    CText GetBorrower() const { return m_sBorrower; }
    CText GetMessageText() const;
    int GetMessageIcon() const { return m_nMessageIcon; }
    CText GetPromptLabel() const;
    size_t GetQueuedInputCount() const { return m_lstInput.size(); }
    size_t GetQueuedPromptCount() const { return m_arrPrompts.size(); }
    size_t GetRunningWorkerCount() const { return m_mapRunningWorkers.size(); }
    COverrideBar* GetOverrideBar() const { return m_pOverrideBar; }
    CLoansPanel* GetLoansPanel() const { return m_pLoansPanel; }
    CReservationsPanel* GetReservationsPanel() const { return m_pReservationsPanel; }
    CAvailableReservationsPanel* GetAvailableReservationsPanel() const { return m_pAvailableReservations; }
    CBorrowerLoansList* GetBorrowerLoansList() const { return m_pBorrowerLoansList; }
    CFinesPanel* GetFinesPanel() const { return m_pFinesPanel; }
    CReturnPanel* GetReturnPanel() const { return m_pReturnPanel; }
    CDispatchPanel* GetDispatchPanel() const { return m_pDispatchPanel; }
    CBookingsPanel* GetBookingsPanel() const { return m_pBookingsPanel; }
    const CThumbTab& GetPageSet() const { return m_tabPages; }
    int GetLoansCounted() const { return m_nLoansCounted; }
    int GetRenewalsCounted() const { return m_nRenewalsCounted; }
    double GetFinesTotal() const { return m_dblFinesTotal; }
    double GetRemaining(int nCategory) const { return m_adblRemaining[nCategory]; }
    const std::map<CText, CDate>& GetDueDates() const { return m_mapDueDates; }
    CDate GetDueDateDay() const { return m_dDueDatesOf; }
    CThumbButton& GetModeButton(int nMode);
    CFingerprintEdit& GetEntryEdit() { return m_editEntry; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void Size(int nStep) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void PostEndDialog() override;

    // Mode buttons and the Borrower button.
    void OnModeButton(UINT nID);

    // Window messages 4024 to 4033.
    LRESULT OnEnterLoan(WPARAM wParam, LPARAM lParam);
    LRESULT OnPromptOverride(WPARAM wParam, LPARAM lParam);
    LRESULT OnPromptFinish(WPARAM wParam, LPARAM lParam);
    LRESULT OnFinishMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPromptMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnWorkerStatusMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSecurityCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoveLoan(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableControl(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyMessage(WPARAM wParam, LPARAM lParam);

private:
    // Shows and enables Disk at a staffed desk when bOffer and the borrower
    // on the desk takes disks (LXDISK); otherwise disables and hides it.
    void ShowDiskButton(bool bOffer);
    // The views of the dispatch and the due-date change, opened on first use.
    CDeskBookingViews& BookingViews();
    // Raises a dispatch prompt; without bMayOverride only Finish is offered.
    void RaiseDispatchPrompt(const char* pszMessage1, const char* pszMessage2, const char* pszSound, bool bMayOverride);
    // Runs "959" for the dispatch barcode; true when the booking was found.
    bool RunLocateBooking(int& nState);
    // Sets the due date of the loan the loans view stands on (logged as
    // item and borrower); false when the record could not be locked.
    bool WriteDueDate(CDBViewOuter& loans, const CDate& dDue, const CText& strItem);
    // The advance-booking part of a due-date change: the renewal chain or
    // "948", "949", "958". False when the loan is to stay as it is.
    bool ChangeBookingDueDate(const CText& strItem, const CDate& dNew, const CDate& dNext, const CDate& dLent);

    // Takes the desk's own expiry prompt off the head of the queue when a
    // renewal came without Override answering it (CirculateDlgMembership.cpp).
    void DropExpiryPrompt();
    // One finding of the borrower checks as a desk prompt, owned by the desk.
    CCirculationPrompt* NewDeskPrompt(int nIcon);
    // Records the finished loan with "2091" and releases the detail.
    void EndLoanChain();
    void EndReturnChain();
    // Ends the transaction's hold on the data-entry queue and goes on with
    // the next entry.
    void ReleaseInput();
    // Takes the prompt shown out of the queue with the operator's answer
    // (CCirculationPrompt::ANSWER_FIRST or ANSWER_SECOND). True when a worker
    // waited for it: it is released and the prompt bar closed, and the
    // caller stops there; false when it was the desk's own prompt or none.
    bool AnswerPrompt(int nAnswer);
    // Plays a prompt's sounds and beeps; see ShowNextPrompt.
    void SoundPrompt(const CCirculationPrompt& prompt);
    // The checks of borrower state 1 (fills the check flags).
    void RunBorrowerChecks();
    // The label over the entry field. While a worker's question is open the
    // label says what the question awaits; the desk's own label is kept and
    // comes back when the last question is answered.
    void SetPromptLabel(const char* pszText);
    // Says on the label what the open question awaits (ShowNextPrompt).
    void ShowQuestionLabel(const CCirculationPrompt& prompt);
    void SetOverrideEnabled(bool bEnable);
    // Takes the prompt bar's first button away (a state the operator may not
    // override); nothing without a bar.
    void DisableBarOverride();
    void OpenDeskViews();
    // Closes the prompt bar, then the desk with nResult.
    void Close(int nResult);
    CText FinesText() const;

    // 1. photo and 2. template controls
    CImg m_imgPhoto;
    CStatic m_stMessageIcon;
    CStatic m_stMessage;
    CStatic m_stBorrowerBox;
    CStatic m_stPromptLabel;
    CStatic m_stHousebound;
    CEdit m_editStudentCode;
    CStatic m_stStudentLabel;
    CQorButton m_btnSearch;
    CQorButton m_btnName;
    CQorButton m_btnOverride;
    CQorButton m_btnFinish;
    CQorButton m_btnBorrower;
    CQorButton m_btnItem;
    CQorButton m_btnPrint;
    CQorButton m_btnDisk;
    CStatic m_stDiskTip;
    CQorButton m_btnHelp;
    // 3. the data-entry edit
    CFingerprintEdit m_editEntry;
    // 4. mode buttons
    CThumbButton m_btnLoan;
    CThumbButton m_btnBooking;
    CThumbButton m_btnReserve;
    CThumbButton m_btnFine;
    CThumbButton m_btnReturn;
    CThumbButton m_btnDispatch;
    // 5. texts of the borrower fields
    CText m_sBarcodeText;
    CText m_sNameText;
    CText m_sInfoText;
    CText m_sCategoryText;
    CText m_sLocationText;
    // 6. launcher buttons: 2026, 2027, 2029, 2030, 2028, 2031
    CComponentButton m_abtnLaunchers[6];
    // 7. views (only those the desk reads itself; the workers open theirs)
    std::unique_ptr<CBorrBarcode> m_pBorrower;      // the current borrower
    std::unique_ptr<CBorrBarcode> m_pOtherBorrower; // a family master
    std::unique_ptr<CCopyBarcode> m_pCopy;          // the desk's copy lookup
    std::unique_ptr<CLoanBorrower> m_pLoanBorrower;
    std::unique_ptr<CLoanHisBorr> m_pLoanHisBorr;
    std::unique_ptr<CReservationFilterView> m_pAvailReservations; // waiting for collection
    std::unique_ptr<CLType> m_pLoanType;
    std::unique_ptr<CLBorrCat> m_pBorrCat;
    std::unique_ptr<CLDueDate> m_pDueDate;
    std::unique_ptr<CLCalendr> m_pCalendar;
    std::unique_ptr<CLFineled> m_pFineled;
    std::unique_ptr<CL2Appl> m_pAppl;
    // 8.
    int m_bInitialised = 0;
    // 9.
    CThumbTab m_tabPages;
    // 11. operator groups
    int m_bMayOverrideRenew = 0;
    int m_bMayOverrideFine = 0;
    int m_bMayOverrideLarge = 0;
    int m_bMayOverrideResv = 0;
    int m_bMayOverrideUnAuth = 0;
    int m_bMayOverrideODue = 0;
    int m_bMayOverrideMax = 0;
    int m_bMayMultiResv = 0;
    // 12.
    COverrideBar* m_pOverrideBar = nullptr;
    // 13.
    int m_bNameEnabled = 0;
    int m_bItemEnabled = 0;
    // 14.
    int m_nMode;
    // 15. panels, children of the desk
    CBorrowerLoansList* m_pBorrowerLoansList = nullptr;
    CAvailableReservationsPanel* m_pAvailableReservations = nullptr;
    CLoansPanel* m_pLoansPanel = nullptr;
    CBookingsPanel* m_pBookingsPanel = nullptr;
    CReservationsPanel* m_pReservationsPanel = nullptr;
    CFinesPanel* m_pFinesPanel = nullptr;
    CReturnPanel* m_pReturnPanel = nullptr;
    CDispatchPanel* m_pDispatchPanel = nullptr;
    // The mode components whose permissions the mode buttons carry.
    std::vector<std::unique_ptr<CQorComponent>> m_vecModeComponents;
    // 16.
    int m_nPreviousMode = 0;
    bool m_bItemOnFile = false;
    bool m_bItemContainer = false;
    bool m_bItemTemporary = false;
    bool m_bDeskRenewal = false;
    bool m_bGivenDueDate = false;
    int m_nExtendDays = 0;  // booking open days
    // 17.
    int m_nTransactionState = 0;
    CText m_sItemBarcode;
    // 18. remaining allowance per limit category, indexes 1 to 5 (a count,
    // or a sum of item cost when the library limits by cost)
    double m_adblRemaining[6] = {};
    // the borrower's loans per limit category, as the checks counted them
    int m_anCategoryCounts[5] = {};
    // per limit category: nonzero once the operator has allowed a loan over
    // its maximum for this borrower; the loan rules read and set them
    int m_anOverrideMarks[5] = {};
    // 19. the due-date cache and the day it was computed for
    std::map<CText, CDate> m_mapDueDates;
    std::vector<CText> m_astrAuthorisedKeys;
    std::vector<CText> m_astrDueDateTexts;
    CDate m_dDueDatesOf;
    // 20.
    bool m_bPrintLoans = false;
    bool m_bBusy = false;
    // 21.
    int m_nReturnState = 0;
    CText m_sReturnBarcode;
    int m_nDispatchState = 0;
    CText m_sDispatchBarcode;  // the item being dispatched
    int m_nBookingRecord = -1; // its booking's record number
    CText m_sLoanBorrower;     // BORRCODE and MEMBER of the dispatch's loans
    CText m_sLoanMember;
    // Shared, not unique: its type stays private to the dispatch file.
    std::shared_ptr<CDeskBookingViews> m_pBookingViews;
    int m_nBookingState = 0;
    int m_nReservationState = 0;
    int m_nFineEditState = 0;
    // 22.
    int m_nBorrowerState = 0;
    CText m_sBorrower;
    CText m_sMaster;
    CText m_sBorrowerCategory;
    int m_bHousebound = 0;
    // 23. borrower-check flags
    int m_bBorrowerMessagePending = 0;
    int m_bClearBorrowerMessage = 0;
    int m_bExpired = 0;
    int m_bExpiredRefused = 0;
    int m_bOverdue = 0;
    int m_bOverdueRefused = 0;
    int m_bFinesOverLimit = 0;
    int m_bFinesRefused = 0;
    int m_bOverdueShown = 0;
    int m_bMasterDueRefused = 0;
    int m_bMasterDuePassed = 0;
    int m_bExpiryWarning = 0;
    int m_bFinesUnderLimit = 0;
    int m_bReservationsAvailable = 0;
    int m_bReservationsShown = 0;
    double m_dblFinesTotal = 0; // currency units
    // 24.
    int m_nPromptsShown = 0;
    bool m_bAsking = false;    // a worker's question is open: the label is the question's
    CText m_sDeskPromptLabel;  // the desk's own label meanwhile
    CText m_sLanguagePath;
    CText m_sResourceBox;
    int m_nLoansCounted = 0;
    int m_nRenewalsCounted = 0;
    // 25.
    int m_bSelfCirculation;
    std::int64_t m_tFirstKey = 0; // seconds
    int m_bFirstKeySeen = 0;
    // 26.
    bool m_bWaitingForDeskLoan = false;
    bool m_bLoansRefused = false;
    bool m_bBookingsRefused = false;
    bool m_bReservationsRefused = false;
    bool m_bFinesModeRefused = false;
    bool m_bReturnsRefused = false;
    // 27.
    int m_nOverrideBarWidth = 0;
    int m_nOverrideBarHeight = 0;
    int m_nMessageIcon = 0;
    // 28.
    CCirculationHelper m_helper;
    // 29.
    CLoanDetail* m_pLoanDetail = nullptr;
    CReturnDetail* m_pReturnDetail = nullptr;
    // 30. component number -> status
    std::map<int, int> m_mapRunningWorkers;
    // 31. the prompt queue; desk prompts (m_pComponent == this) are owned
    std::vector<CCirculationPrompt*> m_arrPrompts;
    CEvent* m_pPromptEvent = nullptr;
    CCirculationPrompt* m_pCurrentPrompt = nullptr;
    // 32.
    std::list<CText> m_lstInput;
    bool m_bInputHeld = false;
    // The drawing of the scan being handled, until its chain ends.
    std::unique_ptr<CRedrawHold> m_pRedrawHold;
    // 33.
    std::map<CText, CText> m_mapCommandTails;
    std::map<CText, CText> m_mapCommandWords;
    // The message line has beeped since the last ShowMessage.
    bool m_bMessageBeeped = false;
    // The dialog is being torn down: no new prompts are shown.
    bool m_bClosing = false;
    // Marks a running chain failed, answers its prompts with Finish and
    // handles messages until it has ended (see CirculateDlg.cpp). UI thread.
    void EndChainForClosing();
    // 34. the loan slip (CirculateDlgPrint.cpp)
    CText m_sSlipTo;
    CText m_sSlipName;
    CText m_sSlipAddress;
    CText m_sSlipBarcode;                    // the borrower's, when the slip started
    CText m_sSlipSortName;                   // the borrower's BORROWER_NAME, then
    CText m_sSlipMaster;                     // m_sMaster, then
    bool m_bAbort = false;                   // abort flag of the slip's report
    CTempLoanView* m_pSlipView = nullptr;    // only while a slip prints
    bool m_bPrinting = false;                // a slip prints: Print is refused
    IReportDatabase* m_pSlipDatabase = nullptr; // what the printer asks, while a slip prints
};
