// The borrower's loans page: its views, the three listings, renewal through
// the desk, sorting and the printout. See BorrowerLoansList.h.
#include "desk/BorrowerLoansList.h"

#include "CircMessages.h"
#include "CircTexts.h"
#include "desk/CirculateDlg.h"
#include "desk/DeskReport.h"
#include "desk/TempLoanView.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "win/User.h"

#include <memory>

namespace
{
// The three radios stand in the order Overdue, All, History, and WS_GROUP on the first opens their
// group. DDX_Radio counts from there, so the order must match SHOW_OVERDUE 0, SHOW_ALL 1 and
// SHOW_HISTORY 2. A radio moved or inserted here changes what m_nShow means.
const DLGITEM s_itemsBorrowerLoansList[] = {
    {.nID = CBorrowerLoansList::IDC_TITLE, .nKind = DLG_STATIC,
     .pszText = "OVERDUE LOANS\nCurrent loans to this borrower", .dwStyle = SS_CENTER},
    {.nID = CBorrowerLoansList::IDC_LOANS, .nKind = DLG_LISTVIEW, .dwStyle = LVS_REPORT | LVS_SHOWSELALWAYS},
    {.nID = CBorrowerLoansList::IDC_OVERDUE, .nKind = DLG_RADIO, .pszText = "Overdue loans",
     .pszTip = "Show only Overdue loans", .dwStyle = WS_GROUP},
    {.nID = CBorrowerLoansList::IDC_ALL, .nKind = DLG_RADIO, .pszText = "All loans", .pszTip = "Show all current loans"},
    {.nID = CBorrowerLoansList::IDC_HISTORY, .nKind = DLG_RADIO, .pszText = "Loan history",
     .pszTip = "Show loan history"},
    {.nID = CBorrowerLoansList::IDC_RENEW, .nKind = DLG_BUTTON, .pszText = "Renew", .pszTip = "Renew the selected loan"},
    {.nID = CBorrowerLoansList::IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print the list"},
};
// Both template ids register the same item table, so a control added to it appears in either
// layout. TemplateId picks the id.
const CDlgTemplateReg s_reg5712(5712, "Borrower Loans", s_itemsBorrowerLoansList);
const CDlgTemplateReg s_reg5736(5736, "Borrower Loans", s_itemsBorrowerLoansList);

constexpr const char* kLayoutFile = ".\\rzemar\\loansd01.ZMT";
constexpr const char* kLayoutPrefix = "loansd";

// A null desk, which the constructor's dynamic_cast gives for any other parent, counts as an
// ordinary desk, so none of the self-circulation limits apply to it.
bool InSelf(const CCirculateDlg* pDesk)
{
    return pDesk && pDesk->IsSelfCirculation();
}

// Callers ask this only once they know the page stands on a self-circulation desk. At an ordinary
// desk the operator's groups do not limit renewal on this page.
bool MayRenewHere()
{
    return CQorControl::GroupsIntersect(CQorControl::m_sParams.GetAllowRenew());
}

bool MayShowHistory()
{
    return CQorControl::GroupsIntersect(CQorControl::m_sParams.GetAllowHist());
}
} // namespace

// The views are only constructed here and are opened in InitDialog, so code that can run earlier
// has to test IsOpen first, as ShowLoans does with m_pBorrowers. The raw pointers belong to this
// object, and the destructor deletes them.
CBorrowerLoansList::CBorrowerLoansList(CWnd* pParent)
    : CQorDlg(TemplateId(), pParent, 2, nullptr, CCirculateDlg::MODE_BORROWER_LOANS, nullptr),
      m_pDesk(dynamic_cast<CCirculateDlg*>(pParent))
{
    m_pLoans = new CLoanBorrower;
    m_pRenewLoans = new CLoanBorrower;
    m_pHistory = new CLoanHisBorr;
    m_pMemberLoans = new CLoanMember;
    m_pBorrowers = new CBorrBarcode;
    m_pMemberHistory = new CLoanHisMember;
    m_btnPrint.SetType(2);

    MapCommand(IDC_ALL, BN_CLICKED, &CBorrowerLoansList::ShowAllLoans);
    MapCommand(IDC_OVERDUE, BN_CLICKED, &CBorrowerLoansList::ShowOverdueLoans);
    MapCommand(IDC_HISTORY, BN_CLICKED, &CBorrowerLoansList::ShowLoanHistory);
    MapCommand(IDC_RENEW, BN_CLICKED, &CBorrowerLoansList::OnRenew);
    // Print throws when the report printer cannot start or its run fails, so unlike the other
    // buttons it is run through Guarded.
    AddCommand(IDC_PRINT, IDC_PRINT, BN_CLICKED, [this](UINT) { Guarded([this] { Print(); }); });
    MapMessage(WM_NOTIFY, &CBorrowerLoansList::OnNotify);
}

// The temporary table goes first, then the window, and the views last. The list was filled from
// one of these views and m_pListView still points at it, so no view may be deleted while the
// window can still handle messages.
CBorrowerLoansList::~CBorrowerLoansList()
{
    ReleaseTempLoans();
    if (IsOpen())
        DestroyWindow();
    delete m_pLoans;
    delete m_pRenewLoans;
    delete m_pHistory;
    delete m_pMemberLoans;
    delete m_pBorrowers;
    delete m_pMemberHistory;
}

UINT CBorrowerLoansList::TemplateId()
{
    // Only the bit with value 2 counts: build 6 (binary 110) gives 5736, build 5 (binary 101)
    // gives 5712. CCirculateDlg::TemplateId tests the same bit, so the page and the desk round it
    // change layout together.
    return (CQorComponent::m_nCurrentBuild & 2) ? 5736 : 5712;
}

void CBorrowerLoansList::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PRINT, m_btnPrint);
    DDX_Control(pDX, IDC_RENEW, m_btnRenew);
    DDX_Control(pDX, IDC_TITLE, m_stTitle);
    DDX_Control(pDX, IDC_OVERDUE, m_rbOverdue);
    // Moves the checked radio's position in its group to or from m_nShow: All checked reads as 1,
    // and -1 stands for no radio checked. UpdateData(TRUE) reads it and UpdateData(FALSE) sets the
    // radios from it.
    DDX_Radio(pDX, IDC_OVERDUE, m_nShow);
    DDX_Control(pDX, IDC_ALL, m_rbAll);
    DDX_Control(pDX, IDC_HISTORY, m_rbHistory);
    DDX_Control(pDX, IDC_LOANS, m_lcLoans);
}

CText CBorrowerLoansList::GetTitle() const
{
    return m_stTitle.GetWindowTextString();
}

// ---- the rule of views -----------------------------------------------------------

bool CBorrowerLoansList::UsesMemberViews() const
{
    // m_bNoMaster starts at 1, so the borrower views are used until ShowLoans finds a borrower who
    // has a master.
    return CQorControl::m_sParams.GetLoansToMaster() && !m_bNoMaster;
}

// The list, the printout and the report's questions all ask here, so they agree on the view as
// long as m_bNoMaster does not change between them.
CLLoan* CBorrowerLoansList::LoansViewOfRule() const
{
    if (UsesMemberViews())
        return m_pMemberLoans;
    return m_pLoans;
}

CDBViewOuter* CBorrowerLoansList::HistoryViewOfRule() const
{
    if (UsesMemberViews())
        return m_pMemberHistory;
    return m_pHistory;
}

const char* CBorrowerLoansList::ListFieldOfRule() const
{
    // The member name field is used in one case only: loans go to masters and this borrower has
    // none. With the parameter off, or with a master found, the RLC field is used. MemberSuffix
    // tests the same pair of conditions for the printout.
    return CQorControl::m_sParams.GetLoansToMaster() && m_bNoMaster ? "BORR_LOAN_COPYNUM_MEMBER_NAME"
                                                                     : "BORR_LOAN_COPYNUM_RLC";
}

void CBorrowerLoansList::FillList()
{
    // View and field are remembered from the last listing, so OnRenew can refill whatever is on
    // show without working out the rule again.
    m_lcLoans.FillFromView(m_pListView, m_pszListField);
}

void CBorrowerLoansList::ShowControl(CWnd& control, bool bShow)
{
    // The control is disabled as well as hidden, so it cannot be reached from the keyboard while
    // out of sight. SW_SHOWNA shows it without activating it.
    control.EnableWindow(bShow ? TRUE : FALSE);
    control.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

// Run at opening and again in each ShowLoans, because the answer depends on the state of the
// borrower now at the desk. A self-circulation desk needs both the group right and a state other
// than 6, and shows or hides the button to match. An ordinary desk looks at the state alone and
// leaves the button to the selection handlers.
void CBorrowerLoansList::UpdateRenewAllowed()
{
    const bool bRefused = m_pDesk && m_pDesk->GetBorrowerState() == 6;
    if (InSelf(m_pDesk))
    {
        m_bRenewAllowed = MayRenewHere() && !bRefused ? 1 : 0;
        ShowControl(m_btnRenew, m_bRenewAllowed != 0);
    }
    else
        m_bRenewAllowed = bRefused ? 0 : 1;
}

void CBorrowerLoansList::RestrictLoans(const CText& strFrom, const CText* pTo)
{
    // Both views get the same range, so whichever one the rule picks afterwards is already
    // restricted. The casts give the list a single element type, which the two different classes
    // would not yield by themselves.
    for (CLLoan* pView : {static_cast<CLLoan*>(m_pLoans), static_cast<CLLoan*>(m_pMemberLoans)})
        pView->SetRestrictTo(strFrom.c_str(), pTo ? pTo->c_str() : nullptr);
}

// ---- opening -------------------------------------------------------------------------

int CBorrowerLoansList::InitDialog()
{
    const int nResult = CQorDlg::InitDialog();
    if (!nResult)
        return nResult;

    m_pLoans->MustUseIfOpen(1, 1);
    // This second view of the same class as m_pLoans lets OnRenew move to a record without moving
    // the view the list and the printout read.
    m_pRenewLoans->MustUseIfOpen(0, 1);
    m_pHistory->MustUseIfOpen(0, 1);
    m_pMemberHistory->MustUse(0, 1);
    m_pMemberLoans->MustUse(1, 1);
    m_pBorrowers->MustUse(1, 1);

    m_btnPrint.SetIconName("IDI_BAR_PRINT");
    m_btnRenew.SetIconName("IDI_BAR_RENEW");

    if (InSelf(m_pDesk))
    {
        ShowControl(m_rbHistory, MayShowHistory());
        UpdateRenewAllowed();
        ShowControl(m_btnPrint, CQorControl::m_sParams.GetEnquiryPr());
    }
    else
        UpdateRenewAllowed();

    // Empty until the desk names a borrower: the range of a key no loan has.
    m_pListView = m_pLoans;
    m_pszListField = "BORR_LOAN_COPYNUM_RLC";
    const CText strNone = m_pLoans->Key("", "");
    RestrictLoans(strNone, &strNone);

    // Widths in pixels that leave the title, the last column, room within
    // the page of the desk's smaller layout; it takes whatever is left.
    const bool bNoCopyNumber = (CQorComponent::m_nCurrentBuild & 0x20) != 0;
    m_lcLoans.InsertColumn(0, CText(IDS_LIST_BARCODE, true).c_str(), 0, 68);
    // Without copy numbers the column stays in place with no heading and zero width. Taking it out
    // would shift the columns after it, and the tables in OnSortColumn, which go by column index,
    // would no longer fit.
    m_lcLoans.InsertColumn(1, bNoCopyNumber ? "" : CText(IDS_LIST_COPY, true).c_str(), 0, bNoCopyNumber ? 0 : 26);
    m_lcLoans.InsertColumn(
        2, CText(CQorControl::m_sParams.GetDisplayLent() ? IDS_LIST_LENT : IDS_LIST_RETURN, true).c_str(), 0, 82);
    m_lcLoans.InsertColumn(3, CText(IDS_LIST_CALLNO, true).c_str(), 0, 76);
    m_lcLoans.InsertColumn(4, CText(IDS_LIST_RLC, true).c_str(), 0, 34);
    m_lcLoans.InsertColumn(5, CText(IDS_LIST_TITLE, true).c_str(), 0, 90);
    FillList();
    return nResult;
}

// ---- listings --------------------------------------------------------------------------

void CBorrowerLoansList::SetRenewBlocked(int bBlocked)
{
    // The flag is read when a row becomes selected, so a change here reaches the Renew button with
    // the next selection.
    m_bRenewBlocked = bBlocked;
}

// With bRefresh set, the work runs through the radio's handler, which comes back here through
// ShowCurrent with bRefresh 0, so the nesting stops after one level. On that inner call
// ShowCurrent supplies its own date, yesterday, for the overdue range.
void CBorrowerLoansList::ShowLoans(const char* pszBorrower, const CDate* pDueBy, int bRefresh)
{
    UpdateRenewAllowed();
    m_sBorrower = pszBorrower ? pszBorrower : "";
    if (m_pBorrowers->IsOpen() && m_pBorrowers->Seek(m_pBorrowers->Key(m_sBorrower.c_str())))
    {
        // A borrower without a master clears the last one's: the printout
        // would otherwise name another family's master.
        m_sMaster = m_pBorrowers->GetString("MASTER");
        m_bNoMaster = m_sMaster.IsEmpty() ? 1 : 0;
    }
    UpdateData(TRUE);
    if (pDueBy)
    {
        // Loans with no due date key before every date and count as overdue,
        // as the desk's own overdue check has them.
        const CText strFrom = m_pLoans->Key(m_sBorrower.c_str(), "");
        // The upper end includes the date itself. When ShowCurrent passes yesterday and today is
        // the 10th, a loan due on the 9th is listed and one due on the 10th is not.
        const CText strTo = m_pLoans->Key(m_sBorrower.c_str(), pDueBy->DtoS().c_str());
        RestrictLoans(strFrom, &strTo);
        m_nShow = SHOW_OVERDUE;
        if (bRefresh)
            ShowOverdueLoans();
    }
    else
    {
        // No borrower named: the key no loan has, as before the desk names
        // one (the key of an empty text alone would lift the restriction).
        const CText strKey = m_pLoans->Key(m_sBorrower.c_str());
        if (strKey == m_pLoans->Key(""))
        {
            const CText strNone = m_pLoans->Key("", "");
            RestrictLoans(strNone, &strNone);
        }
        else
            RestrictLoans(strKey, nullptr);
        m_nShow = SHOW_ALL;
        if (bRefresh)
            ShowAllLoans();
    }
    UpdateData(FALSE);
    if (!bRefresh)
    {
        m_pLoans->GoTop();
        m_pMemberLoans->GoTop();
        // The rule is asked again because the lookup above may have changed m_bNoMaster. Both
        // views have been moved to the top of their new range first, so either can be shown.
        m_pListView = LoansViewOfRule();
        FillList();
    }
}

// View, field and heading are set first, then ShowLoans with bRefresh 0 restricts the views and
// fills the list. Selection and the Print button come last because both depend on the rows now in
// it.
void CBorrowerLoansList::ShowCurrent(int nShow)
{
    m_pListView = LoansViewOfRule();
    m_pszListField = ListFieldOfRule();
    m_stTitle.SetWindowText(CText(nShow == SHOW_ALL ? IDS_TITLE_ALL : IDS_TITLE_OVERDUE, true).c_str());
    const CDate yesterday = CDate::GetSysDate() - 1;
    ShowLoans(m_sBorrower.c_str(), nShow == SHOW_ALL ? nullptr : &yesterday, 0);
    const bool bSelf = InSelf(m_pDesk);
    // SelectFirst works the Renew button, so it is left out at a self-circulation desk where
    // renewal is not allowed and the button is hidden.
    if (!bSelf || MayRenewHere())
        SelectFirst();
    if (!bSelf || CQorControl::m_sParams.GetEnquiryPr())
        m_btnPrint.EnableWindow(m_lcLoans.GetItemCount() > 0 ? TRUE : FALSE);
}

void CBorrowerLoansList::ShowAllLoans()
{
    ShowCurrent(SHOW_ALL);
}

void CBorrowerLoansList::ShowOverdueLoans()
{
    ShowCurrent(SHOW_OVERDUE);
}

void CBorrowerLoansList::ShowLoanHistory()
{
    // This listing does not pass through ShowLoans, which sets m_nShow for the other two, so the
    // value is read from the radio that was clicked.
    UpdateData(TRUE);
    const bool bSelf = InSelf(m_pDesk);
    // Neither Renew nor Print applies to history: renewal works on loan records, and Print reads
    // the loans view whatever the list shows. OnLoanSelected keeps Renew off while the history
    // radio is checked.
    if (!bSelf || MayRenewHere())
        m_btnRenew.EnableWindow(FALSE);
    if (!bSelf || CQorControl::m_sParams.GetEnquiryPr())
        m_btnPrint.EnableWindow(FALSE);
    CDBViewOuter* pHistory = HistoryViewOfRule();
    pHistory->SetKeyPrefix(0, m_sBorrower.c_str());
    pHistory->GoTop();
    m_pListView = pHistory;
    m_pszListField = ListFieldOfRule();
    m_stTitle.SetWindowText(CText(IDS_TITLE_HISTORY, true).c_str());
    FillList();
}

void CBorrowerLoansList::SelectFirst()
{
    // An empty list has no row to select and so sends no selection notice, which means Renew has
    // to be turned off here. Otherwise selecting row 0 makes the list send LVN_ITEMCHANGED, and
    // OnLoanSelected decides about Renew.
    if (m_lcLoans.GetItemCount() == 0)
    {
        m_btnRenew.EnableWindow(FALSE);
        return;
    }
    m_lcLoans.SetSelected(0, true);
}

// ---- selection and sorting --------------------------------------------------------------

LRESULT CBorrowerLoansList::OnNotify(WPARAM, LPARAM lParam)
{
    const auto* pNm = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // WM_NOTIFY carries a plain NMHDR for many kinds of control. Only the header is read until the
    // sender and the code show that the larger NMLISTVIEW is really there.
    if (!pNm || pNm->hdr.idFrom != static_cast<UINT_PTR>(IDC_LOANS))
        return 0;
    if (pNm->hdr.code == LVN_ITEMCHANGED)
        OnLoanSelected(pNm->iItem, pNm->uOldState, pNm->uNewState, pNm->iSubItem);
    else if (pNm->hdr.code == LVN_COLUMNCLICK)
        OnSortColumn(pNm->iSubItem);
    return 0;
}

void CBorrowerLoansList::OnLoanSelected(int nItem, UINT nOldState, UINT nNewState, int nSubItem)
{
    // Only a row going from unselected to selected counts. Old state 0 with new state 3 (focused
    // and selected) passes, while old 2 with new 3 is just a focus change and returns, as does a
    // row losing its selection.
    if (nItem < 0 || nSubItem != 0 || (nOldState & LVIS_SELECTED) || !(nNewState & LVIS_SELECTED))
        return;
    const bool bEnable = m_rbHistory.GetCheck() != BST_CHECKED && !m_bRenewBlocked &&
                         m_lcLoans.GetSelectionMark() != -1 && m_bRenewAllowed;
    m_btnRenew.EnableWindow(bEnable ? TRUE : FALSE);
}

void CBorrowerLoansList::OnSortColumn(int nColumn)
{
    // Entry n serves column n of InitDialog. A new column needs an entry at the same index in both
    // tables and a higher bound in the check below.
    static constexpr PFNLVCOMPARE s_apfnAsc[6] = {ListCtrlColumn0Asc, ListCtrlColumn1NumAsc, ListCtrlColumn2DateAsc,
                                                  ListCtrlColumn3Asc, ListCtrlColumn4Asc,    ListCtrlColumn5Asc};
    static constexpr PFNLVCOMPARE s_apfnDesc[6] = {ListCtrlColumn0Desc, ListCtrlColumn1NumDesc, ListCtrlColumn2DateDesc,
                                                   ListCtrlColumn3Desc, ListCtrlColumn4Desc,    ListCtrlColumn5Desc};
    if (nColumn < 0 || nColumn >= 6)
        return;
    BeginWaitCursor();
    // Ascending unless that was the last sort: clicking column 3 three times gives ascending,
    // descending, ascending. A click on another column starts with ascending again.
    PFNLVCOMPARE pfn = s_apfnAsc[nColumn];
    if (pfn == m_pfnLastSort)
        pfn = s_apfnDesc[nColumn];
    m_pfnLastSort = pfn;
    m_lcLoans.SortItems(pfn, reinterpret_cast<LPARAM>(&m_lcLoans));
    EndWaitCursor();
}

// ---- renewal ------------------------------------------------------------------------------

void CBorrowerLoansList::OnRenew()
{
    const bool bSelf = InSelf(m_pDesk);
    // Each send below runs a whole loan chain before it returns, and messages are handled
    // meanwhile. Disabling these controls keeps the operator from starting a second renewal, a
    // print or another listing in the middle.
    for (CWnd* pControl : std::initializer_list<CWnd*>{&m_btnPrint, &m_btnRenew, &m_rbOverdue, &m_rbAll, &m_rbHistory,
                                                       &m_lcLoans})
        pControl->EnableWindow(FALSE);

    // The rows are taken first: the desk's loan chain runs inside each send
    // and may refill or re-sort nothing here, but the selection must be the
    // operator's, not one a handler changed meanwhile.
    std::vector<long> vecRecords;
    for (int i = m_lcLoans.GetNextSelected(-1); i != -1; i = m_lcLoans.GetNextSelected(i))
        vecRecords.push_back(static_cast<long>(m_lcLoans.GetItemData(i)));

    bool bStopped = false;
    HWND hDesk = GetParent() ? GetParent()->GetSafeHwnd() : nullptr;
    for (long nRecord : vecRecords)
    {
        // A row without a usable record number, or whose record cannot be reached, is passed over
        // and the rest still go on.
        if (nRecord <= 0 || !m_pRenewLoans->IsOpen() || !m_pRenewLoans->GoTo(nRecord))
            continue;
        const CText strBarcode = m_pRenewLoans->GetString("BARCODE", 0);
        // SendMessage returns only when the desk has answered, so the barcode text outlives the
        // use of its pointer. An answer of 0 ends the run: if the second of three loans gets 0,
        // the third is never sent.
        if (::SendMessage(hDesk, WM_CIRC_ENTER_LOAN, 0, reinterpret_cast<LPARAM>(strBarcode.c_str())) == 0)
        {
            for (int n = 0; n < 3; ++n)
                ::PostMessage(hDesk, WM_CIRC_FINISH, 0, 0);
            bStopped = true;
            break;
        }
    }

    m_btnPrint.EnableWindow(!bSelf || CQorControl::m_sParams.GetEnquiryPr() ? TRUE : FALSE);
    m_btnRenew.EnableWindow(m_bRenewAllowed ? TRUE : FALSE);
    m_rbOverdue.EnableWindow(TRUE);
    m_rbAll.EnableWindow(TRUE);
    m_rbHistory.EnableWindow(!bSelf || MayShowHistory() ? TRUE : FALSE);
    m_lcLoans.EnableWindow(TRUE);
    // After a stop the finish messages are still waiting in the queue, so the list is left as it
    // is.
    if (!bStopped)
        FillList();
}

// ---- printing ------------------------------------------------------------------------------

void CBorrowerLoansList::Print()
{
    // A second start would erase the table the first print still reads.
    if (m_bPrinting)
    {
        ::MessageBeep(MB_SIMPLEBEEP);
        return;
    }
    UpdateData(TRUE);
    const bool bAll = m_rbAll.GetCheck() == BST_CHECKED;
    // Both texts are fixed before the print starts, and Retrieve hands them out when the layout
    // asks for its prompts.
    m_sItemsTitle = CText(bAll ? IDS_PRINT_ALL_ITEMS : IDS_PRINT_OVERDUE_ITEMS, true);
    m_sCountTitle = CText(bAll ? IDS_PRINT_ALL_COUNT : IDS_PRINT_OVERDUE_COUNT, true);

    CLLoan* pLoans = LoansViewOfRule();
    // Checked before the guard and the printer exist, so an empty range leaves nothing to undo.
    if (!pLoans->IsOpen() || !pLoans->GoTop())
    {
        MessageBox(CText(IDS_NOTHING_TO_PRINT_LIST, true).c_str(), CText(IDS_PRINT_CAPTION, true).c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Declared before the printer's holder and so destroyed after it: Print stays refused until
    // the printer and the temporary table are gone. The database object likewise outlives the
    // printer that was given its address.
    const CPrintGuard guard(m_bPrinting, m_btnPrint);
    CUIThreadReportDatabase database(*this);
    // Whatever way the print ends, the printer and the table go with it.
    struct SPrintEnd
    {
        CBorrowerLoansList& list;
        std::unique_ptr<CQorComponent> pPrinter;
        ~SPrintEnd()
        {
            // The printer goes first because it was handed the database, and through it the
            // temporary table. Only then can the pointer be cleared and the table erased. This
            // also runs when a failure is thrown below.
            pPrinter.reset();
            list.m_pPrintDatabase = nullptr;
            list.ReleaseTempLoans();
        }
    };
    SPrintEnd end{*this, nullptr};
    m_bAbort = false;
    m_pPrintDatabase = &database;
    end.pPrinter.reset(CMenuComponents().GetComponent("401"));
    if (!end.pPrinter)
        ThrowReportPrinterFailure();
    PrepareReportPrinter(end.pPrinter.get());
    if (!end.pPrinter->Do(true))
        ThrowReportPrinterFailure();
}

bool CBorrowerLoansList::PrepareReportPrinter(CQorComponent* pComponent)
{
    // While Print runs, the printer gets the object that carries its questions to the UI thread.
    // Called outside Print, the method gives it this panel directly.
    IReportDatabase* pDB = m_pPrintDatabase ? m_pPrintDatabase : static_cast<IReportDatabase*>(this);
    return PrepareDeskReport(pComponent, &m_bAbort, pDB, kLayoutFile, kLayoutPrefix);
}

void CBorrowerLoansList::ReleaseTempLoans()
{
    // Does nothing when there is no table, and leaves the pointer null afterwards. It can
    // therefore be called from the destructor, before a new table, after a failed creation and at
    // the end of a print, in any order.
    if (!m_pTempLoans)
        return;
    m_pTempLoans->Close();
    m_pTempLoans->EraseTable(1);
    delete m_pTempLoans;
    m_pTempLoans = nullptr;
}

// ---- report database --------------------------------------------------------------------------

CDBViewOuter* CBorrowerLoansList::GetDBFile(const char* pszName)
{
    // A null name becomes an empty text, matches neither known name and gives null. The views
    // returned stay owned by this panel, and a temporary table lasts only until the next request
    // for one or the end of the print.
    const CText strName = pszName ? pszName : "";
    if (strName == "ITEMSONLOAN")
        return LoansViewOfRule();
    if (strName != "LOANS_DUEDATE")
        return nullptr;

    // A layout may ask again: the table of the last request goes first.
    ReleaseTempLoans();
    m_pTempLoans = new CTempLoanView;
    m_pTempLoans->SetName(NewTempLoanTableName().c_str());
    if (!m_pTempLoans->CreateLoanTable())
    {
        // Released before the message box, so m_pTempLoans is already null while the box handles
        // messages.
        ReleaseTempLoans();
        MessageBox(CText(IDS_TEMP_LOAN_FILE_FAILED, true).c_str(), CText(IDS_TEMP_FILE_ERROR, true).c_str(),
                   MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    m_pTempLoans->Zap();
    m_pTempLoans->ReIndex(-1, nullptr);
    m_pTempLoans->SetOrderTo(2);
    // The heading's borrower fields read the loans view's record: it is put
    // back where the copy found it.
    CLLoan* pLoans = LoansViewOfRule();
    const long nWas = pLoans->RecNo();
    // Walks the view within the range ShowLoans set, so the table gets the loans of the current
    // listing. Names with an arrow are read through related records, and their values are copied
    // into plain fields of the new row.
    for (int bOn = pLoans->GoTop(); bOn; bOn = pLoans->Skip(1))
    {
        if (!m_pTempLoans->AppendBlank())
            break;
        m_pTempLoans->Lock(1, -1);
        m_pTempLoans->Replace("BARCODE", pLoans->GetString("BARCODE"));
        m_pTempLoans->Replace("DUEDATE", pLoans->GetDate("DUEDATE"));
        m_pTempLoans->Replace("LOCATION", pLoans->GetString("CopyBarcode->LOCATION"));
        m_pTempLoans->Replace("DEWCLASS", pLoans->GetString("CopyBarcode->DEWCLASS"));
        m_pTempLoans->Replace("DEWSUFFIX", pLoans->GetString("CopyBarcode->DEWSUFFIX"));
        m_pTempLoans->Replace("TITLE", pLoans->GetString("CopyBarcode->ResBRLK->TITLE"));
        m_pTempLoans->Replace("MEMBER", pLoans->GetString("MEMBER"));
        m_pTempLoans->ReplaceRecord();
        m_pTempLoans->Unlock(-1);
    }
    if (nWas > 0)
        pLoans->GoTo(nWas);
    return m_pTempLoans;
}

CText CBorrowerLoansList::BorrowerWithMaster(const char* pszMasterLead)
{
    CText str;
    // A view of its own, so the lookups do not move m_pBorrowers.
    CBorrBarcode borrowers;
    borrowers.MustUse(1, 1);
    if (borrowers.Seek(borrowers.Key(m_sBorrower.c_str())))
        str += borrowers.GetString("BORROWER_NAME_ROLLCLASS") + "\n";
    // The master's line is added only when the master is found and has a name. For borrower N,
    // lead L and master M the result is N, a line break, L followed by M, and another line break.
    if (!m_sMaster.IsEmpty() && borrowers.Seek(borrowers.Key(m_sMaster.c_str())))
    {
        const CText strName = borrowers.GetString("BORROWER_NAME");
        if (!strName.IsEmpty())
            str += CText(pszMasterLead) + strName + "\n";
    }
    return str;
}

CText CBorrowerLoansList::MemberSuffix(CDBViewOuter& view)
{
    // Only a list that mixes the loans of several members needs the name beside each title. For a
    // member called X the suffix reads "( X )"; in other cases, or when the member is not found,
    // it is empty.
    if (!CQorControl::m_sParams.GetLoansToMaster() || !m_bNoMaster)
        return {};
    CBorrBarcode borrowers;
    borrowers.MustUse(1, 1);
    if (!borrowers.Seek(borrowers.Key(view.GetString("MEMBER", 0).c_str())))
        return {};
    const CText strName = borrowers.GetString("BORROWER_NAME");
    return strName.IsEmpty() ? CText() : "( " + strName + " )";
}

CText CBorrowerLoansList::Retrieve(const char* pszName)
{
    const CText strName = pszName ? pszName : "";
    const CText strMasterLabel = CText(IDS_MASTER_LABEL, true) + " ";
    if (strName == "CRITERIA")
    {
        CText strBorrower;
        if (CQorControl::m_sParams.GetLoansToMaster())
            strBorrower = BorrowerWithMaster(("\n" + strMasterLabel).c_str());
        else
            strBorrower = m_pLoans->GetString("BorrBarcode->BORROWER_NAME_ROLLCLASS") + "\n";
        return CText(IDS_SLIP_TO, true) + ": " + strBorrower +
               CText(m_nShow != SHOW_OVERDUE ? IDS_CRITERIA_ALL : IDS_CRITERIA_OVERDUE, true);
    }
    if (strName == "ITEMS_ON_LOAN_PROMPT")
        return m_sItemsTitle;
    if (strName == "LOAN_COUNT_PROMPT")
        return m_sCountTitle;
    if (strName == "SURNAME_GIVENNAME")
    {
        if (!CQorControl::m_sParams.GetLoansToMaster() || m_bNoMaster)
            return m_pLoans->GetString("BorrBarcode->BORROWER_NAME");
        return BorrowerWithMaster(strMasterLabel.c_str());
    }
    if (strName == "DATE")
        return ReportDateText();
    if (strName == "TITLE_GMD_SOR_OR_AUTHOR_MEMBER_MASTER")
    {
        // The answer comes from the current row of the temporary table, so without that table the
        // text is empty. The name without MASTER at its end reads the loans view instead.
        if (!m_pTempLoans)
            return {};
        return m_pTempLoans->GetString("CopyBarcode->ResBRLK->TITLE_GMD_SOR_OR_AUTHOR") + MemberSuffix(*m_pTempLoans);
    }
    if (strName == "TITLE_GMD_SOR_OR_AUTHOR_MEMBER")
    {
        CDBViewOuter* pView = LoansViewOfRule();
        return pView->GetString("CopyBarcode->ResBRLK->TITLE_GMD_SOR_OR_AUTHOR") + MemberSuffix(*pView);
    }
    return {};
}
