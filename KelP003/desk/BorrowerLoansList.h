// CBorrowerLoansList: the desk's page of the loans of the borrower on the
// desk, in three views (overdue, all current, history), sortable by any
// column. The operator renews selected loans from it (each handed to the
// desk with WM_CIRC_ENTER_LOAN, which runs it as a loan at the desk and
// answers when the chain is over) and prints the list through the report
// printer "401" with the layout prefix "loansd".
//
// A child page of CCirculateDlg, which creates it, fills it (ShowLoans) and
// blocks or frees renewal (SetRenewBlocked). UI thread, the report database
// side (GetDBFile, Retrieve) included: the layout processor asks from its
// own thread and CUIThreadReportDatabase (DeskReport.h) carries each
// question over while Print pumps messages in the printer's Do. Print is
// disabled and refused until that print is over.
//
// Views: the list shows the member loans view when loans go to family
// masters and the borrower has a master, else the borrower loans view (see
// LoansView); the history follows the same rule. The panel owns every view
// and the temporary loans table of a printout (named for that print alone),
// which lives only while Print runs.
#pragma once

#include "KelDlg/QorListCtrl.h"
#include "KelRept/ReportDatabase.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CBorrBarcode;
class CCirculateDlg;
class CDate;
class CDBViewOuter;
class CLLoan;
class CLoanBorrower;
class CLoanHisBorr;
class CLoanHisMember;
class CLoanMember;
class CQorComponent;
class CTempLoanView;

class CBorrowerLoansList : public CQorDlg, public virtual IReportDatabase
{
public:
    // Control ids.
    static constexpr int IDC_TITLE = 1115;
    static constexpr int IDC_LOANS = 1151;
    static constexpr int IDC_OVERDUE = 1116;
    static constexpr int IDC_ALL = 1117;
    static constexpr int IDC_HISTORY = 1119;
    static constexpr int IDC_RENEW = 1045;
    static constexpr int IDC_PRINT = 1066;

    // m_nShow: which radio is checked.
    static constexpr int SHOW_OVERDUE = 0;
    static constexpr int SHOW_ALL = 1;
    static constexpr int SHOW_HISTORY = 2;

    // pParent: the desk.
    explicit CBorrowerLoansList(CWnd* pParent);
    ~CBorrowerLoansList() override;

    // The template of the desk's layout (the larger one with build bit 2).
    static UINT TemplateId();

    // Shows pszBorrower's loans: those due on or before *pDueBy (the
    // overdue view), or all when pDueBy is null. bRefresh: through the
    // radio's handler (heading, selection, Print); otherwise only the list.
    virtual void ShowLoans(const char* pszBorrower, const CDate* pDueBy, int bRefresh);
    virtual void SetRenewBlocked(int bBlocked);
    // An empty list disables Renew; otherwise selects the first row.
    virtual void SelectFirst();
    // Prints the overdue or all-loans list; "Nothing to print" when the
    // view is empty; while a print runs, another start only beeps. Throws
    // CQorException (type 4) when the report printer cannot be started or
    // its run fails; the temporary table is gone by then.
    virtual void Print();
    // Sets up report printer pComponent ("401") for this list: abort flag,
    // this panel as its database, layout ".\rzemar\loansd01.ZMT", prefix
    // "loansd", output "406". True, or throws as Print.
    virtual bool PrepareReportPrinter(CQorComponent* pComponent);

    // IReportDatabase (answered on the UI thread while the list prints).
    // "ITEMSONLOAN": the loans view; "LOANS_DUEDATE": a new temporary loans
    // table by due date, filled from it; other names null.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;
    bool OpenViews() override { return true; }

    // ---- handlers (public so a test can drive the page as the operator) ----
    void ShowAllLoans();
    void ShowOverdueLoans();
    void ShowLoanHistory();
    void OnRenew();
    void OnSortColumn(int nColumn);
    void OnLoanSelected(int nItem, UINT nOldState, UINT nNewState, int nSubItem);

    // ---- state a caller may read ----
    CQorListCtrl& GetList() { return m_lcLoans; }
    int GetShow() const { return m_nShow; }
    CText GetBorrower() const { return m_sBorrower; }
    CText GetTitle() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    // The radio handlers' shared part (steps 1 to 5).
    void ShowCurrent(int nShow);
    // The loans view and list field the rule chooses (see the file header).
    CLLoan* LoansViewOfRule() const;
    CDBViewOuter* HistoryViewOfRule() const;
    bool UsesMemberViews() const;
    const char* ListFieldOfRule() const;
    // Fills the list from the view it was last given.
    void FillList();
    // m_bRenewAllowed and, in self-circulation, Renew's place.
    void UpdateRenewAllowed();
    void ShowControl(CWnd& control, bool bShow);
    // Restricts both loans views to [from, to] of the borrower (to null:
    // every key of the borrower).
    void RestrictLoans(const CText& strFrom, const CText* pTo);
    void ReleaseTempLoans();
    // The borrower's name part of "CRITERIA" and "SURNAME_GIVENNAME".
    CText BorrowerWithMaster(const char* pszMasterLead);
    // "( name )" of a loan's MEMBER when the list shows family members.
    CText MemberSuffix(CDBViewOuter& view);

    CCirculateDlg* m_pDesk = nullptr;  // the parent, not owned

    CQorButton m_btnPrint;
    CQorButton m_btnRenew;
    CStatic m_stTitle;
    CButton m_rbOverdue;
    int m_nShow = -1;
    CButton m_rbAll;
    CButton m_rbHistory;
    CQorListCtrl m_lcLoans;
    CLoanBorrower* m_pLoans = nullptr;
    CLoanBorrower* m_pRenewLoans = nullptr;
    CLoanHisBorr* m_pHistory = nullptr;
    CLoanMember* m_pMemberLoans = nullptr;
    CBorrBarcode* m_pBorrowers = nullptr;
    CLoanHisMember* m_pMemberHistory = nullptr;
    CText m_sBorrower;
    CText m_sMaster;
    int m_bRenewBlocked = 1;
    int m_bRenewAllowed = 0;
    int m_bNoMaster = 1;
    PFNLVCOMPARE m_pfnLastSort = nullptr;
    bool m_bAbort = false;
    CTempLoanView* m_pTempLoans = nullptr;
    bool m_bPrinting = false;                      // a print runs: Print is refused
    IReportDatabase* m_pPrintDatabase = nullptr;   // what the printer asks, while it runs
    CText m_sItemsTitle;
    CText m_sCountTitle;

    // What the list was last given: a view (not owned) and its list field.
    CDBViewOuter* m_pListView = nullptr;
    const char* m_pszListField = "BORR_LOAN_COPYNUM_RLC";
};
