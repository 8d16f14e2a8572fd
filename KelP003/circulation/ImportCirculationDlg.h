// CImportCirculationDlg: import circulation. Runs loans, returns and
// reservations in bulk from tokens typed or scanned one at a time (Direct)
// or read from a transaction file (File), through the desk's own chains:
// loans start at worker 2081 and are recorded by 2091, returns start at
// 2100, reservations run in worker 2095. Nobody is asked: every prompt gets
// its first button, and whatever goes wrong or a worker has to say becomes
// a row of the error table (CLRecirc), offered as a report at closing.
//
// A run and its transactions (all on the UI thread):
//   Process (OnOK) checks the dates, books the loan counter into the old
//   transaction date's calendar record when the date changes and rebuilds
//   the due-date cache for the new date. Direct hands the entry box's text
//   to ProcessLine; File checks the file's encoding and opens it, then
//   ReadNextLine reads lines in a loop until one starts a transaction. The
//   transaction's end (OnWorkerStatus once the chain's last worker has
//   reported, OnPrompt with code 0 for a reservation) records a loan and
//   calls ReadNextLine again; the end of the file closes it. Only one
//   transaction runs at a time and the stack never grows with the lines:
//   every line that starts nothing is handled by the loop, and each
//   transaction's end arrives as a new message.
//   A file run commits its transactions in a batch (CCommitBatch): each
//   stays whole and fails alone, and they are made durable together about
//   every 50 ms instead of one sync each. It keeps the tables its chains
//   open held open to other desks until it is over (CKeepTablesOpen).
//   m_nState is 2 from Process until the run is over; Process stays
//   disabled and closing does nothing while it is. Every way a run ends,
//   refused (its first write, the file's name kept in the settings, met a
//   full disk), finished, a transaction that cannot start, or a loan that met a full
//   disk (told once, the rest of the file not read), returns to idle:
//   file closed, controls enabled, timer 1 running, state 1.
//
// Grammar of the tokens (a line's text after the start column, first line,
// trimmed; command words compared upper-cased; other tokens rearranged by
// the barcode rules): see ImportCirculationDlgLines.cpp.
#pragma once

#include "circulation/CirculationHelper.h"
#include "circulation/DueDateCache.h"
#include "desk/TransactionDetail.h"

#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

class CBorrBarcode;
class CCommitBatch;
class CKeepTablesOpen;
class CCopyBarcode;
class CLBorrow;
class CLCalendr;
class CLoanDetail;
class CLocaleTextFile;
class CLRecirc;
class CReturnDetail;

// Template and control ids.
constexpr UINT IDD_IMPORT_CIRCULATION = 5801;
constexpr int IDC_IMPORT_FIND_FILE = 5801;
constexpr int IDC_IMPORT_DIRECT = 5802;
constexpr int IDC_IMPORT_FILE = 5803;
constexpr int IDC_IMPORT_ENTRY = 5804;
constexpr int IDC_IMPORT_ENTRY_LABEL = 5805;
constexpr int IDC_IMPORT_FILE_NAME_LABEL = 5806;
constexpr int IDC_IMPORT_LINE_LABEL = 5807;
constexpr int IDC_IMPORT_COLUMN_LABEL = 5808;
constexpr int IDC_IMPORT_FILE_NAME = 5809;
constexpr int IDC_IMPORT_LINE = 5810;
constexpr int IDC_IMPORT_COLUMN = 5811;
constexpr int IDC_IMPORT_UNAUTH_DUE_LABEL = 5815;
constexpr int IDC_IMPORT_UNAUTH_DUE = 5816;
constexpr int IDC_IMPORT_DATE_LABEL = 5817;
constexpr int IDC_IMPORT_DATE = 5818;
constexpr int IDC_IMPORT_HELP = 57670;

class CImportCirculationDlg : public CQorDlg
{
public:
    static constexpr int STATE_IDLE = 1;
    static constexpr int STATE_RUNNING = 2;
    static constexpr int MODE_NONE = -1;
    static constexpr int MODE_LOAN = 0;
    static constexpr int MODE_RETURN = 1;
    static constexpr int MODE_RESERVE = 2;
    static constexpr int METHOD_DIRECT = 0;
    static constexpr int METHOD_FILE = 1;
    // The borrower an item without a borrower is lent to.
    static constexpr const char* kPlaceholderBorrower = "*****0000*****";
    // Marks a row's barcode or borrower that does not apply.
    static constexpr const char* kNoCode = "**************";
    // A row's message field width: a longer message goes on in MESSAGE2.
    static constexpr int kMessageWidth = 127;

    CImportCirculationDlg(CWnd* pParent = nullptr, CPermission* pPermission = nullptr);
    ~CImportCirculationDlg() override;

    // ---- the run and the transactions (see the file header) ----
    virtual void UpdateProcessButton();
    virtual bool ReadNextLine();
    virtual bool ProcessLine();
    virtual void EnableControls(int bEnable);
    virtual void LoadDueDates(const CDate& base);
    virtual void FlushMessages();
    virtual void AddError(const char* pszTrans, const char* pszBarcode, const char* pszBorrCode,
                          const char* pszMessage1, const char* pszMessage2);
    virtual void StartLoan();
    virtual void StartReturn();
    virtual void StartReserve();
    virtual int AddLoans(int n);
    void AddRenewals(int n) { m_nRenewals += n; }

    // The Process button and closing (public for the menu-less callers).
    void OnOK() override;
    void OnCancel() override;

    // ---- state, for the callers that watch a run ----
    int GetState() const { return m_nState; }
    int GetMode() const { return m_nMode; }
    int GetLoanCount() const { return m_nLoans; }
    int GetRenewalCount() const { return m_nRenewals; }
    const CText& GetBorrower() const { return m_sBorrower; }
    const CText& GetItem() const { return m_sItem; }
    const CDueDateMap& GetDueDates() const { return m_mapDueDates; }
    CLRecirc* GetErrors() const { return m_pErrors.get(); }
    bool IsFileOpen() const { return m_pFile != nullptr; }
    bool IsTransactionRunning() const { return m_bTransaction; }

    CButton m_radioFile;
    CDateEdit m_editDate;
    CStatic m_stDate;
    CDateEdit m_editUnauthDue;
    CStatic m_stUnauthDue;
    CButton m_radioDirect;
    CEdit m_editDirect;
    CQorButton m_btnProcess;
    CButton m_btnFindFile;
    CEdit m_editColumn;
    CEdit m_editFileName;
    CEdit m_editLine;
    CStatic m_stColumn;
    CStatic m_stDirect;
    CStatic m_stFileName;
    CStatic m_stLine;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void PostEndDialog() override;

private:
    // ---- handlers ----
    void OnDirect();
    void OnFile();
    void OnFindFile();
    void OnChangeFileName();
    void OnChangeEntry();
    void OnUpdateDate();
    void OnUpdateUnauthDue();
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrompt(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnWorkerStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowWait(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoveLoan(WPARAM wParam, LPARAM lParam);
    LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);

    // ---- the run ----
    // Steps 8 and 9 of a File run: the encoding check, the question on a
    // mismatch, opening the file and reading it; false when refused.
    void RunFile(const CText& strName);
    // Back to idle: the file closed, the controls enabled, timer 1, state 1;
    // the focus in pFocus (or the box of the run's method) with its text
    // selected.
    void ReturnToIdle(CWnd* pFocus = nullptr);
    // Shows the token being processed in the entry box. A file run shows
    // at most one every kShowTokenMs (timer 2 brings the latest), so that a
    // run of thousands of lines does not wait on its screen; the end of the
    // run shows the last.
    void ShowToken(const CText& strToken);
    void ShowPendingToken();
    // Runs fn (a part of a run that may start a transaction); a class-library
    // exception is shown to the operator and the dialog returns to idle.
    void RunGuarded(const std::function<void()>& fn);
    void SelectAll(CWnd& box);
    // Adds nLoans and nRenewals to the calendar record of date; true when
    // the record was found and written.
    bool BookCounters(const CDate& date, int nLoans, int nRenewals);

    // ---- the grammar (ImportCirculationDlgLines.cpp) ----
    // Interprets m_sLine; true when a transaction was started.
    bool InterpretLine();
    void DataToken(const CText& strToken);
    // The borrower's limits; true when pszBarcode is a borrower.
    bool FindBorrower(const CText& strBarcode);
    bool FindItem(const CText& strBarcode);
    // Makes sure the placeholder borrower is on file; false (with its row
    // written) when it cannot be added.
    bool EnsurePlaceholderBorrower(const CText& strItem);
    // Writes a detail's four messages as rows and clears them.
    template <class TDetail>
    void FlushDetail(TDetail& detail, const char* pszTrans, const CText& strBorrower);
    void AddMessageRows(const char* pszTrans, const CText& strMessage, const CText& strBorrower);
    CText ReturnBorrower();
    // Records the ended loan with 2091 and counts it.
    void RecordLoan();
    // A file run keeps the ended transaction's views for the next one.
    void KeepViews(CTransactionDetail& detail);
    // The end of a transaction: the next line (File) or idle (Direct).
    void TransactionEnded();

    CDueDateMap m_mapDueDates;
    std::map<int, void*> m_mapWorkers;   // workers started and not yet ended
    CCirculationHelper m_circHelper;
    std::unique_ptr<CLoanDetail> m_pLoanDetail;
    std::unique_ptr<CReturnDetail> m_pReturnDetail;
    bool m_bOverResv = true;
    double m_dLimits[5] = {0, 0, 0, 0, 0};   // LIMITCAT1 to 5 of the borrower
    int m_nCounts[5] = {0, 0, 0, 0, 0};
    std::unique_ptr<CLCalendr> m_pCalendar;
    std::unique_ptr<CLBorrow> m_pBorrow;
    std::unique_ptr<CBorrBarcode> m_pBorrBarcode;
    std::unique_ptr<CCopyBarcode> m_pCopyBRLK;
    std::unique_ptr<CLRecirc> m_pErrors;
    CText m_sLine;
    std::unique_ptr<CLocaleTextFile> m_pFile;
    int m_nLoans = 0;       // recorded, not yet booked into the calendar
    int m_nRenewals = 0;
    bool m_bFileValid = false;
    CText m_sBorrower;
    CText m_sItem;
    CText m_sReturnBorrower;
    int m_nState = STATE_IDLE;
    int m_nMode = MODE_NONE;
    int m_nEntryMethod = -1;    // bound to the radio group: 0 Direct, 1 File
    int m_nRunMethod = -1;      // the method of the run in progress
    CDate m_dTransDate;
    CDate m_dUnauthDue;
    int m_nSkipLines = 1;
    int m_nColumn = 1;
    bool m_bThisCopy = false;
    bool m_bGrabMode = false;
    bool m_bFuture = false;
    CText m_sReserveType;
    bool m_bTransaction = false;  // a started transaction has not ended
    bool m_bReserving = false;    // the running transaction is a reservation
    bool m_bDiskFull = false;     // the last loan met a full disk: the run ends
    bool m_bErrorTable = false;   // the error table was created
    CText m_sPendingToken;        // the token a file run has not shown yet
    bool m_bTokenPending = false;
    bool m_bShowTimer = false;    // timer 2 runs
    // A file run's transactions share their syncs, one every ~50 ms, from
    // the file's opening until the run returns to idle.
    std::unique_ptr<CCommitBatch> m_pCommitBatch;
    // ... and take each table's file lock once, from then until idle.
    std::unique_ptr<CKeepTablesOpen> m_pTablesKept;
    // The views of a file run's last ended transaction, open and on no
    // record, given to the next one (CTransactionDetail::SViews); let go
    // at idle.
    CTransactionDetail::SViews m_spareViews;
};
