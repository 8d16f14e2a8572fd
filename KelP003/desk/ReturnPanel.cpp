/*
 * Shows one return at the circulation desk: the item, its loan and borrower, its resource box, and
 * the date used for recording returns. The return chain drives it with three window messages whose
 * lParam is a CCirculationWait record; each handler reads the record's CReturnDetail, fills the
 * boxes and sets the record's event, if it has one, on leaving. A show request uses the snapshot
 * stored in the detail or, without one, takes a snapshot from the detail on the spot, and both
 * ways end in the same ShowItem. The started and ended kinds lock and unlock the date controls,
 * whose radio buttons choose today, yesterday or a typed date.
 */
#include "desk/ReturnPanel.h"

#include "CircMessages.h"
#include "desk/CirculateDlg.h"
#include "desk/ReturnDetail.h"
#include "desk/ReturnShown.h"
#include "rules/ReturnWorker.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LTmploan.h"
#include "win/Sync.h"

#include <cstdio>

namespace
{
// These IDs join the template items below to their members in DoDataExchange. The other IDs in the
// table are CReturnPanel's own constants.
constexpr int IDC_BARCODE = 1000;
constexpr int IDC_DUE_DATE = 1051;
constexpr int IDC_TITLE = 1016;
constexpr int IDC_AUTHOR = 1083;
constexpr int IDC_CALL_NO = 1084;
constexpr int IDC_STATUS = 1085;
constexpr int IDC_LOAN_CATEGORY = 1086;
constexpr int IDC_BORROWER_LABEL = 1011;
constexpr int IDC_BORROWER = 1055;
constexpr int IDC_ACCESSION_NO = 1087;
constexpr int IDC_ACCESSIONED = 1088;
constexpr int IDC_COST_LABEL = 1009;
constexpr int IDC_COST = 1089;
constexpr int IDC_LENT_DATE = 1133;
constexpr int IDC_DATE_RETURNED = 1007;
constexpr int IDC_RESOURCE_BOX = 1098;
constexpr int IDC_BOX_CALL_NO_LABEL = 1100;
constexpr int IDC_BOX_CALL_NO = 1096;
constexpr int IDC_BOX_TITLE_LABEL = 1099;
constexpr int IDC_BOX_TITLE = 1097;
constexpr int IDC_BOX_BORROWER_BARCODE_LABEL = 1020;
constexpr int IDC_BOX_BORROWER_BARCODE = 1018;
constexpr int IDC_BOX_BORROWER_LABEL = 1021;
constexpr int IDC_BOX_BORROWER = 1019;

constexpr unsigned IDS_FOLDER = 10000;
// ShowItem joins this text and the next two, in this order, into the one title shown for an item
// that is not on file.
constexpr unsigned IDS_NOT_ON_FILE_OPEN = 10001;
constexpr unsigned IDS_NOT_ON_FILE = 10002;
constexpr unsigned IDS_NOT_ON_FILE_CLOSE = 10003;

constexpr const char* kDateReturned = "Date returned";
constexpr const char* kResourceBox = "Resource box";

// Two columns: the item and its loan on the left; accession, the return date
// and the resource box (shown for an item kept in one) on the right.
const DLGITEM s_items[] = {
    {.nID = IDC_BARCODE, .nKind = DLG_EDIT, .pszText = "Barcode",
     .pszTip = "The barcode of the returned item is displayed here", .dwStyle = ES_READONLY,
     .x = 60, .y = 0, .cx = 76, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_DUE_DATE, .nKind = DLG_EDIT, .pszText = "Due date",
     .pszTip = "The date this loan was due to be returned", .dwStyle = ES_READONLY,
     .x = 60, .y = 15, .cx = 76, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Title", .pszTip = "The title of the returned item",
     .dwStyle = ES_READONLY | ES_MULTILINE, .x = 60, .y = 30, .cx = 76, .cy = 24, .nLabelCx = 60},
    {.nID = IDC_AUTHOR, .nKind = DLG_EDIT, .pszText = "Author", .pszTip = "The author of the returned item",
     .dwStyle = ES_READONLY, .x = 60, .y = 56, .cx = 76, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_CALL_NO, .nKind = DLG_EDIT, .pszText = "Call No.", .pszTip = "The call number of the returned item",
     .dwStyle = ES_READONLY, .x = 60, .y = 71, .cx = 76, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_STATUS, .nKind = DLG_EDIT, .pszText = "Status",
     .pszTip = "The catalogue status of the returned item", .dwStyle = ES_READONLY,
     .x = 60, .y = 86, .cx = 34, .cy = 13, .nLabelCx = 60},
    {.nID = CReturnPanel::IDC_STATUS_BUTTON, .nKind = DLG_BUTTON, .pszText = "Status",
     .pszTip = "Change the catalogue Status of the returned item", .dwStyle = CTS_HIDDEN | WS_DISABLED,
     .x = 96, .y = 85, .cx = 40, .cy = 15},
    {.nID = IDC_LOAN_CATEGORY, .nKind = DLG_EDIT, .pszText = "Loan category",
     .pszTip = "The lending rule category of the returned item", .dwStyle = ES_READONLY,
     .x = 60, .y = 101, .cx = 76, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_BORROWER_LABEL, .nKind = DLG_STATIC, .pszText = "Borrower",
     .pszTip = "The name of the borrower who had the item on loan", .x = 0, .y = 118, .cx = 58, .cy = 9},
    {.nID = IDC_BORROWER, .nKind = DLG_EDIT,
     .pszTip = "The name of the borrower who had the item on loan", .dwStyle = ES_READONLY,
     .x = 60, .y = 116, .cx = 76, .cy = 13},
    {.nID = IDC_ACCESSION_NO, .nKind = DLG_EDIT, .pszText = "Accession No.",
     .pszTip = "The accession number of the returned item", .dwStyle = ES_READONLY,
     .x = 200, .y = 0, .cx = 78, .cy = 13, .nLabelCx = 58},
    {.nID = IDC_ACCESSIONED, .nKind = DLG_DATEEDIT, .pszText = "Accessioned",
     .pszTip = "The accession date of the returned item", .dwStyle = ES_READONLY,
     .x = 200, .y = 15, .cx = 78, .cy = 13, .nLabelCx = 58},
    {.nID = IDC_COST_LABEL, .nKind = DLG_STATIC, .pszText = "Cost", .pszTip = "The cost of the returned item",
     .x = 142, .y = 32, .cx = 56, .cy = 9},
    {.nID = IDC_COST, .nKind = DLG_EDIT, .pszTip = "The cost of the returned item",
     .dwStyle = ES_READONLY, .x = 200, .y = 30, .cx = 78, .cy = 13},
    {.nID = IDC_LENT_DATE, .nKind = DLG_EDIT, .pszText = "Lent date", .pszTip = "The date this loan was made",
     .dwStyle = ES_READONLY, .x = 60, .y = 131, .cx = 76, .cy = 13, .nLabelCx = 60},
    // A box comes before its members, which lie inside its frame.
    {.nID = IDC_DATE_RETURNED, .nKind = DLG_GROUPBOX, .pszText = kDateReturned, .x = 142, .y = 45, .cx = 136, .cy = 42},
    {.nID = CReturnPanel::IDC_RETURN_DATE, .nKind = DLG_DATEEDIT,
     .pszTip = "The date to use for recording returns", .x = 148, .y = 56, .cx = 62, .cy = 13},
    {.nID = CReturnPanel::IDC_TODAY, .nKind = DLG_RADIO, .pszText = "Today",
     .pszTip = "Set the return date to Today", .dwStyle = WS_GROUP | WS_DISABLED,
     .x = 214, .y = 56, .cx = 60, .cy = 12},
    {.nID = CReturnPanel::IDC_YESTERDAY, .nKind = DLG_RADIO, .pszText = "Yesterday",
     .pszTip = "Set the return date to Yesterday", .dwStyle = WS_DISABLED, .x = 148, .y = 71, .cx = 62, .cy = 12},
    {.nID = CReturnPanel::IDC_OTHER, .nKind = DLG_RADIO, .pszText = "Other",
     .pszTip = "Set the return date manually", .dwStyle = WS_DISABLED, .x = 214, .y = 71, .cx = 60, .cy = 12},
    {.nID = IDC_RESOURCE_BOX, .nKind = DLG_GROUPBOX, .pszText = kResourceBox, .dwStyle = CTS_HIDDEN,
     .x = 142, .y = 89, .cx = 136, .cy = 78},
    {.nID = IDC_BOX_CALL_NO_LABEL, .nKind = DLG_STATIC, .pszText = "Call No.",
     .pszTip = "The call number of the resource box to which the item belongs", .dwStyle = CTS_HIDDEN,
     .x = 148, .y = 102, .cx = 58, .cy = 9},
    {.nID = IDC_BOX_CALL_NO, .nKind = DLG_EDIT,
     .pszTip = "The call number of the resource box to which the item belongs",
     .dwStyle = ES_READONLY | CTS_HIDDEN, .x = 208, .y = 100, .cx = 66, .cy = 13},
    {.nID = IDC_BOX_TITLE_LABEL, .nKind = DLG_STATIC, .pszText = "Title",
     .pszTip = "The title of the resource box to which the item belongs", .dwStyle = CTS_HIDDEN,
     .x = 148, .y = 117, .cx = 58, .cy = 9},
    {.nID = IDC_BOX_TITLE, .nKind = DLG_EDIT,
     .pszTip = "The title of the resource box to which the item belongs", .dwStyle = ES_READONLY | CTS_HIDDEN,
     .x = 208, .y = 115, .cx = 66, .cy = 13},
    {.nID = IDC_BOX_BORROWER_BARCODE_LABEL, .nKind = DLG_STATIC, .pszText = "Borrower barcode",
     .pszTip = "The barcode of the borrower who has borrowed the resource box to which the item belongs",
     .dwStyle = CTS_HIDDEN, .x = 148, .y = 130, .cx = 58, .cy = 16},
    {.nID = IDC_BOX_BORROWER_BARCODE, .nKind = DLG_EDIT,
     .pszTip = "The barcode of the borrower who has borrowed the resource box to which the item belongs",
     .dwStyle = ES_READONLY | CTS_HIDDEN, .x = 208, .y = 130, .cx = 66, .cy = 13},
    {.nID = IDC_BOX_BORROWER_LABEL, .nKind = DLG_STATIC, .pszText = "Borrower",
     .pszTip = "The borrower who has borrowed the resource box to which the item belongs", .dwStyle = CTS_HIDDEN,
     .x = 148, .y = 147, .cx = 58, .cy = 9},
    {.nID = IDC_BOX_BORROWER, .nKind = DLG_EDIT,
     .pszTip = "The borrower who has borrowed the resource box to which the item belongs",
     .dwStyle = ES_READONLY | CTS_HIDDEN, .x = 208, .y = 145, .cx = 66, .cy = 13},
};
// Both templates use the same item table, so a control added there appears in either layout.
// TemplateId picks the one to use.
const CDlgTemplateReg s_reg5718(5718, "Returns", s_items);
const CDlgTemplateReg s_reg5732(5732, "Returns", s_items, 400, 0);

// Sets the record's event when the handler leaves, by any path: the worker
// that posted it waits without a time-out.
class CReleaseWait
{
public:
    explicit CReleaseWait(CCirculationWait* pWait) : m_pWait(pWait) {}
    ~CReleaseWait()
    {
        // A record may come without an event when nobody waits for it; then there is nothing to
        // set.
        if (m_pWait && m_pWait->m_pEvent)
            m_pWait->m_pEvent->SetEvent();
    }
    // A copy would set the same event a second time, perhaps while the handler was still using the
    // record.
    CReleaseWait(const CReleaseWait&) = delete;
    CReleaseWait& operator=(const CReleaseWait&) = delete;

private:
    CCirculationWait* m_pWait;
};

void Show(CWnd& wnd, bool bShow)
{
    // SW_SHOWNA shows the control without activating it, so the focus stays where the user is
    // working.
    wnd.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

// Disabling matters as well as hiding: at the end of a return OnShowReturn brings the status
// button back only if it is enabled.
void DisableAndHide(CWnd& wnd)
{
    wnd.EnableWindow(FALSE);
    wnd.ShowWindow(SW_HIDE);
}

// True when the view stands on a record.
bool OnRecord(CDBView* pView)
{
    return pView && pView->RecNo() >= 0;
}

CText BorrowerNameAndClass(CLBorrow& borrow)
{
    // Two spaces part the name from the class: "Lee" in class "7B" reads "Lee  7B".
    return borrow.GetString("BORROWER_NAME") + "  " + borrow.GetString("ROLLCLASS");
}

CText TwoDecimals(double dAmount)
{
    // Formats 12.5 as "12.50". snprintf cuts off text too long for the buffer and still ends it
    // with a null.
    char szText[64];
    std::snprintf(szText, sizeof szText, "%.2f", dAmount);
    return CText(szText);
}
} // namespace

// TemplateId is static, so it can be called here before the base is constructed.
CReturnPanel::CReturnPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton)
{
    MapCommand(IDC_TODAY, BN_CLICKED, &CReturnPanel::OnToday);
    MapCommand(IDC_YESTERDAY, BN_CLICKED, &CReturnPanel::OnYesterday);
    MapCommand(IDC_OTHER, BN_CLICKED, &CReturnPanel::OnOther);
    MapCommand(IDC_RETURN_DATE, EN_UPDATE, &CReturnPanel::OnUpdateReturnDate);
    MapCommand(IDC_STATUS_BUTTON, BN_CLICKED, &CReturnPanel::OnStatus);
    // These three carry a record in lParam that a worker may be waiting on, so a handler added
    // here needs a CReleaseWait too.
    MapMessage(WM_CIRC_SHOW_RETURN, &CReturnPanel::OnShowReturn);
    MapMessage(WM_CIRC_SHOW_RESOURCE_BOX, &CReturnPanel::OnShowResourceBox);
    MapMessage(WM_CIRC_SHOW_CONTAINER_BORROWER, &CReturnPanel::OnShowContainerBorrower);
}

CReturnPanel::~CReturnPanel() = default;

UINT CReturnPanel::TemplateId()
{
    // Only bit 2 of the build counts: build 3 gives 5732, build 1 gives 5718.
    return (CQorComponent::m_nCurrentBuild & 2) ? 5732 : 5718;
}

void CReturnPanel::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_BARCODE, m_editBarcode);
    DDX_Control(pDX, IDC_TITLE, m_editTitle);
    DDX_Control(pDX, IDC_AUTHOR, m_editAuthor);
    DDX_Control(pDX, IDC_CALL_NO, m_editCallNo);
    DDX_Control(pDX, IDC_BOX_BORROWER, m_editBoxBorrowerName);
    DDX_Control(pDX, IDC_BOX_BORROWER_BARCODE, m_editBoxBorrowerBarcode);
    DDX_Control(pDX, IDC_BOX_BORROWER_LABEL, m_stBoxBorrowerName);
    DDX_Control(pDX, IDC_BOX_BORROWER_BARCODE_LABEL, m_stBoxBorrowerBarcode);
    DDX_Control(pDX, IDC_DUE_DATE, m_editDueDate);
    DDX_Control(pDX, IDC_DATE_RETURNED, m_grpDateReturned);
    DDX_Control(pDX, IDC_RESOURCE_BOX, m_grpResourceBox);
    DDX_Control(pDX, IDC_RETURN_DATE, m_editReturnDate);
    DDX_Control(pDX, IDC_BOX_CALL_NO, m_editBoxCallNo);
    DDX_Control(pDX, IDC_BOX_TITLE, m_editBoxTitle);
    DDX_Control(pDX, IDC_BOX_TITLE_LABEL, m_stBoxTitle);
    DDX_Control(pDX, IDC_BOX_CALL_NO_LABEL, m_stBoxCallNo);
    DDX_Control(pDX, IDC_STATUS_BUTTON, m_btnStatus);
    DDX_Control(pDX, IDC_STATUS, m_editStatus);
    DDX_Control(pDX, IDC_LOAN_CATEGORY, m_editLoanCategory);
    DDX_Control(pDX, IDC_ACCESSION_NO, m_editAccessionNo);
    DDX_Control(pDX, IDC_ACCESSIONED, m_editAccessioned);
    DDX_Control(pDX, IDC_COST_LABEL, m_stCost);
    DDX_Control(pDX, IDC_COST, m_editCost);
    DDX_Control(pDX, IDC_BORROWER_LABEL, m_stBorrower);
    DDX_Control(pDX, IDC_BORROWER, m_editBorrower);
    DDX_Control(pDX, IDC_LENT_DATE, m_editLentDate);
    DDX_Control(pDX, IDC_TODAY, m_btnToday);
    DDX_Control(pDX, IDC_YESTERDAY, m_btnYesterday);
    DDX_Control(pDX, IDC_OTHER, m_btnOther);
    // The value is the position of the checked button counted from IDC_TODAY, which opens the
    // group: 0 Today, 1 Yesterday, 2 Other. The handlers and LockReturnDate use the CHOICE
    // constants for the same member, so the order of the radio items in the template must agree
    // with them.
    DDX_Radio(pDX, IDC_TODAY, m_nReturnDateChoice);
}

int CReturnPanel::InitDialog()
{
    // The base goes first because the code below works on the control members, which must be
    // attached to their windows by then.
    const int nResult = CQorDlg::InitDialog();
    m_pLoanTypes = std::make_unique<CLType>();
    // The result is not checked here; LoanCategoryText tests that the table is open before each
    // lookup.
    m_pLoanTypes->MustUse(0, 1);
    m_pStatusCodes = std::make_unique<CALUCodes>("J");
    if (!m_pStatusCodes->Use(0, 1))
        m_pStatusCodes.reset(); // the stored description stands in

    // With a parent that is not a CCirculateDlg the cast gives null, and the panel is treated as
    // one that is not for self-circulation.
    const auto* pDesk = dynamic_cast<const CCirculateDlg*>(GetParent());
    if (pDesk && pDesk->IsSelfCirculation())
    {
        // Self-circulation shows neither the date choice nor the borrower and the cost. Hiding the
        // borrower box also stops later names from being written, since the code that shows a
        // loan's borrower tests first whether the box is visible.
        for (CWnd* pWnd : std::initializer_list<CWnd*>{&m_grpDateReturned, &m_editReturnDate, &m_btnToday,
                                                       &m_btnYesterday, &m_btnOther, &m_editBorrower, &m_editCost})
            DisableAndHide(*pWnd);
        m_stBorrower.ShowWindow(SW_HIDE);
        m_stCost.ShowWindow(SW_HIDE);
    }
    else if (GetPermission() && !GetPermission()->Get(CPermission::RightModify))
    {
        // Without the modify right only the date choice goes; borrower and cost stay. A panel that
        // has no permission object keeps everything.
        for (CWnd* pWnd : std::initializer_list<CWnd*>{&m_grpDateReturned, &m_editReturnDate, &m_btnToday,
                                                       &m_btnYesterday, &m_btnOther})
            DisableAndHide(*pWnd);
    }
    // The panel starts on today's date with the date controls locked; they stay so until
    // LockReturnDate(0), which OnShowReturn calls when a return has ended.
    m_editReturnDate.SetWindowText(CDate::GetSysDate());
    LockReturnDate(1);
    return nResult;
}

// Locking makes the date box read-only and disables the radio buttons. Unlocking enables the
// buttons but opens the box only under Other: with Yesterday chosen, LockReturnDate(0) leaves the
// box read-only with its date, and the user must click Other to type one.
void CReturnPanel::LockReturnDate(int bLock)
{
    if (bLock)
        m_editReturnDate.SetReadOnly(TRUE);
    else if (m_nReturnDateChoice == CHOICE_OTHER)
        m_editReturnDate.SetReadOnly(FALSE);
    for (CButton* pRadio : {&m_btnToday, &m_btnYesterday, &m_btnOther})
        pRadio->EnableWindow(bLock ? FALSE : TRUE);
}

void CReturnPanel::OnToday()
{
    // The choice is stored here by hand because LockReturnDate reads the member, and no data
    // exchange is run on a click to update it.
    m_nReturnDateChoice = CHOICE_TODAY;
    m_editReturnDate.SetWindowText(CDate::GetSysDate());
    m_editReturnDate.SetReadOnly(TRUE);
}

void CReturnPanel::OnYesterday()
{
    m_nReturnDateChoice = CHOICE_YESTERDAY;
    // One day before the system date, written into the box as an ordinary date, so GetReturnDate
    // needs no special case for the choice.
    m_editReturnDate.SetWindowText(CDate::GetSysDate() - 1);
    m_editReturnDate.SetReadOnly(TRUE);
}

void CReturnPanel::OnOther()
{
    // The date in the box is kept as the starting point for typing: after Yesterday, Other opens
    // the box with yesterday's date still in it.
    m_nReturnDateChoice = CHOICE_OTHER;
    m_editReturnDate.SetReadOnly(FALSE);
}

// EN_UPDATE arrives after the text has changed but before it is drawn, and is handed to the date
// control itself. Its result is not needed here, because GetReturnDate checks the box whenever the
// date is wanted.
void CReturnPanel::OnUpdateReturnDate()
{
    (void)m_editReturnDate.OnUpdate();
}

// The desk gets the click in the form its own buttons would send it: ID and BN_CLICKED in wParam,
// the button's handle in lParam. SendMessage returns only when the desk has dealt with it.
void CReturnPanel::OnStatus()
{
    // The desk owns the item status dialog and writes the new status back.
    if (CWnd* pDesk = GetParent())
        pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STATUS_BUTTON, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_btnStatus.GetSafeHwnd()));
}

// The return date and its radio buttons are left alone, so the user's choice carries over to the
// next return. The two box borrower fields are not emptied either: they are hidden with the rest
// of the resource box, and OnShowResourceBox rewrites them before showing it again.
void CReturnPanel::Clear()
{
    for (CEdit* pBox : {&m_editBarcode, &m_editTitle, &m_editAuthor, &m_editCallNo, &m_editStatus,
                        &m_editLoanCategory, &m_editBorrower, &m_editAccessionNo, &m_editCost, &m_editBoxTitle,
                        &m_editBoxCallNo, &m_editDueDate, &m_editLentDate})
        pBox->SetWindowText("");
    m_editAccessioned.SetWindowText(CDate());
    ShowResourceBox(false);
}

void CReturnPanel::ShowResourceBox(bool bShow)
{
    // Frame, labels and boxes change together; a control added to the resource box group must be
    // listed here, or it will stay in its template state.
    for (CWnd* pWnd : std::initializer_list<CWnd*>{&m_grpResourceBox, &m_stBoxCallNo, &m_editBoxCallNo, &m_stBoxTitle,
                                                   &m_editBoxTitle, &m_stBoxBorrowerBarcode, &m_editBoxBorrowerBarcode,
                                                   &m_stBoxBorrowerName, &m_editBoxBorrowerName})
        Show(*pWnd, bShow);
}

// Gives the category's description, or the code itself when it is empty, the table is not open or
// the code is not in it. The box thus shows at least the code.
CText CReturnPanel::LoanCategoryText(const CText& strCode)
{
    if (m_pLoanTypes && m_pLoanTypes->IsOpen() && !strCode.IsEmpty() &&
        m_pLoanTypes->Seek(m_pLoanTypes->Key(strCode.c_str())))
        return m_pLoanTypes->GetString("DESC");
    return strCode;
}

// Tries three sources in turn: the code table's description, the description stored with the item,
// and last the bare code. For a code "A" whose table entry is blank, a stored "On shelf" is shown;
// if that is blank too, "A" is. Blanks around the code are trimmed before the lookup.
CText CReturnPanel::StatusText(const CText& strStatusCode, const CText& strStatusDesc)
{
    const CText strCode = strStatusCode.AllTrim();
    if (m_pStatusCodes && !strCode.IsEmpty() && m_pStatusCodes->Seek(m_pStatusCodes->Key(strCode.c_str())))
    {
        const CText strDesc = m_pStatusCodes->GetString("DESC");
        if (!strDesc.AllTrim().IsEmpty())
            return strDesc;
    }
    return strStatusDesc.AllTrim().IsEmpty() ? strCode : strStatusDesc;
}

// True only when the box yields a date and that date is not the empty one. On false the caller
// must not use dReturn.
bool CReturnPanel::GetReturnDate(CDate& dReturn)
{
    return m_editReturnDate.GetWindowText(dReturn) && !dReturn.IsEmpty();
}

// Reads the detail's borrower view directly, so it may be called only while the chain is not
// working with that view. Without a loan borrower or a current record the box keeps its text.
void CReturnPanel::ShowLoanBorrower(CReturnDetail& detail)
{
    if (!m_editBorrower.IsWindowVisible() || detail.GetLoanBorrower().IsEmpty())
        return;
    CLBorrow* pBorrow = detail.GetBorrowView();
    if (OnRecord(pBorrow))
        m_editBorrower.SetWindowText(BorrowerNameAndClass(*pBorrow).c_str());
}

// Takes the name from the snapshot and touches no view, so it can run while the chain goes on.
// When the snapshot has no borrower the box keeps its text.
void CReturnPanel::ShowLoanBorrower(const SReturnShown& shown)
{
    if (m_editBorrower.IsWindowVisible() && shown.bBorrower)
        m_editBorrower.SetWindowText(shown.strBorrower.c_str());
}

void CReturnPanel::ShowItem(CReturnDetail& detail)
{
    // A box emptied or typed over under Other holds no date: the return keeps
    // the date the chain gave it (today) rather than none, and the box shows it.
    CDate dReturn;
    // Here the panel decides the date: a valid one in the box replaces the detail's. This has to
    // come before the snapshot below is taken.
    if (GetReturnDate(dReturn))
        detail.SetReturnDate(dReturn);
    else
        m_editReturnDate.SetWindowText(detail.GetReturnDate());
    // Taking the snapshot on the spot lets this case share its display code with the requests that
    // bring one along.
    ShowItem(TakeReturnShown(detail));
}

void CReturnPanel::ShowTakenItem(const SReturnShown& shown)
{
    // The desk gave the chain the box's date as the return started; a box
    // without one shows the date the chain goes on with.
    CDate dReturn;
    // Unlike the version for a live detail, this one never writes to the detail: the chain has
    // already gone on with its date.
    if (!GetReturnDate(dReturn))
        m_editReturnDate.SetWindowText(shown.dReturn);
    ShowItem(shown);
}

// Fills only the boxes that the kind of item has. The others keep what they held, so they are
// blank only if Clear has run before. Without a record, a temporary item or a copy changes little
// beyond the barcode and the loan dates.
void CReturnPanel::ShowItem(const SReturnShown& shown)
{
    m_editBarcode.SetWindowText(shown.strBarcode.c_str());
    switch (shown.nItem)
    {
    case SReturnShown::ITEM_TEMP:
        if (shown.bRecord)
        {
            // A temporary item's category is a code to be looked up; for a copy, below, the text
            // in the snapshot is shown as it is.
            m_editLoanCategory.SetWindowText(LoanCategoryText(shown.strLoanCategory).c_str());
            m_editTitle.SetWindowText(shown.strTitle.c_str());
        }
        break;
    case SReturnShown::ITEM_COPY:
        if (shown.bRecord)
        {
            m_editTitle.SetWindowText(shown.strTitle.c_str());
            m_editAuthor.SetWindowText(shown.strAuthor.c_str());
            m_editCallNo.SetWindowText(shown.strCallNo.c_str());
            m_editLoanCategory.SetWindowText(shown.strLoanCategory.c_str());
            m_editAccessionNo.SetWindowText(shown.strAccessionNo.c_str());
            m_editAccessioned.SetWindowText(shown.dAccessioned);
            // OnShowReturn writes the borrower after this, and only if there is one. Without this
            // line an item that was not on loan would keep the previous item's borrower.
            m_editBorrower.SetWindowText("");
            m_editCost.SetWindowText(TwoDecimals(shown.dblCost).c_str());
            m_editStatus.SetWindowText(StatusText(shown.strStatusCode, shown.strStatusDesc).c_str());
        }
        break;
    case SReturnShown::ITEM_CONTAINER:
        m_editTitle.SetWindowText(CText(IDS_FOLDER, true).c_str());
        break;
    case SReturnShown::ITEM_NOT_ON_FILE:
        m_editTitle.SetWindowText(
            (CText(IDS_NOT_ON_FILE_OPEN, true) + CText(IDS_NOT_ON_FILE, true) + CText(IDS_NOT_ON_FILE_CLOSE, true))
                .c_str());
        break;
    }

    // Both dates are emptied when there is no loan, so those of an earlier item cannot be taken
    // for this one's.
    m_editDueDate.SetWindowText(shown.bLoan ? shown.strDueDate.c_str() : "");
    m_editLentDate.SetWindowText(shown.bLoan ? shown.strLentDate.c_str() : "");

    // During a return the enabled state only notes that the button is wanted. With bStatusButton
    // set the button is hidden here but enabled, and the KIND_RETURN_ENDED request then shows it;
    // with it clear the button is disabled and that request leaves it hidden.
    if (m_btnStatus.IsWindowEnabled())
        m_btnStatus.ShowWindow(SW_HIDE);
    m_btnStatus.EnableWindow(shown.bStatusButton ? TRUE : FALSE);
}

LRESULT CReturnPanel::OnShowReturn(WPARAM, LPARAM lParam)
{
    auto* pWait = reinterpret_cast<CCirculationWait*>(lParam);
    // Made before the checks, so that the early return sets the event too. The event is set as the
    // handler leaves, after the last use of the detail; a waiting worker may then go on.
    CReleaseWait release(pWait);
    if (!pWait || !pWait->m_pDetail)
        return 0;
    CReturnDetail& detail = *pWait->m_pDetail;
    // The head's requests come after it has gone on (ReturnShown.h): they
    // show what it took, never the views the chain is working with now.
    const bool bTaken = (pWait->m_nKind == CCirculationWait::KIND_CLEAR ||
                         pWait->m_nKind == CCirculationWait::KIND_SHOW) &&
                        detail.HasShown();
    // One copy serves both the item and the borrower below, so the two belong to the same
    // snapshot.
    const SReturnShown shown = bTaken ? detail.GetShown() : SReturnShown();
    switch (pWait->m_nKind)
    {
    // Clear empties the borrower box as well, but if a snapshot with a borrower is present the
    // name is written back after the switch.
    case CCirculationWait::KIND_CLEAR:
        Clear();
        break;
    case CCirculationWait::KIND_SHOW:
        // Without a snapshot the request is answered from the detail itself, which also receives
        // the date from the box.
        if (bTaken)
            ShowTakenItem(shown);
        else
            ShowItem(detail);
        break;
    // The status button still belongs to the previous item, so it goes at once. The date controls
    // are locked so that the date cannot be changed while the return is running.
    case KIND_RETURN_STARTED:
        DisableAndHide(m_btnStatus);
        LockReturnDate(1);
        break;
    case KIND_RETURN_ENDED:
        // Enabled here means that ShowItem found the button wanted for this item.
        if (m_btnStatus.IsWindowEnabled())
            m_btnStatus.ShowWindow(SW_SHOWNA);
        LockReturnDate(0);
        break;
    // Other kinds change nothing in the switch, but the borrower is still brought up to date
    // below.
    default:
        break;
    }
    // A return that has just started runs on: its head owns the detail's
    // views until it posts its own requests, so they are not read here.
    if (bTaken)
        ShowLoanBorrower(shown);
    else if (pWait->m_nKind != KIND_RETURN_STARTED)
        ShowLoanBorrower(detail);
    return 0;
}

LRESULT CReturnPanel::OnShowResourceBox(WPARAM wParam, LPARAM lParam)
{
    auto* pWait = reinterpret_cast<CCirculationWait*>(lParam);
    CReleaseWait release(pWait);
    if (!pWait || !pWait->m_pDetail)
        return 0;
    CReturnDetail& detail = *pWait->m_pDetail;
    // A nonzero wParam fills and shows the resource box; zero hides it.
    if (wParam)
    {
        CLBaritem* pOwner = detail.GetOwnerView();
        if (!OnRecord(pOwner))
        {
            // The frame is shown even without an owner record, so its four boxes must be emptied
            // first. The borrower pair in particular may hold an earlier box's data, as Clear does
            // not touch it.
            for (CEdit* pBox : {&m_editBoxCallNo, &m_editBoxTitle, &m_editBoxBorrowerBarcode, &m_editBoxBorrowerName})
                pBox->SetWindowText("");
        }
        else
        {
            m_editBoxCallNo.SetWindowText(pOwner->GetString("CALLNO").c_str());
            m_editBoxTitle.SetWindowText(pOwner->GetString("ResBRLK->TITLE_GMD").c_str());
            m_editBoxBorrowerBarcode.SetWindowText(pOwner->GetString("LoanBarcode->BORRCODE").c_str());
            m_editBoxBorrowerName.SetWindowText(
                pOwner->GetString("LoanBarcode->BorrBarcode->BORROWER_NAME_ROLLCLASS").c_str());
        }
        ShowResourceBox(true);
    }
    else
    {
        // Hiding can also change the detail: when its on-loan value is not 0, the returning box is
        // emptied. This happens before the event is set, so a worker waiting on it finds the new
        // value.
        if (detail.GetOnLoan() != 0)
            (void)detail.SetReturningBox("");
        ShowResourceBox(false);
    }
    return 0;
}

// Shows the name at the detail's borrower view, without asking for a loan borrower as
// ShowLoanBorrower does. The view is read before the event is set, while the waiting worker stands
// still.
LRESULT CReturnPanel::OnShowContainerBorrower(WPARAM, LPARAM lParam)
{
    auto* pWait = reinterpret_cast<CCirculationWait*>(lParam);
    CReleaseWait release(pWait);
    // A hidden borrower box, as in self-circulation, ends the handler here, and the event is still
    // set.
    if (!pWait || !pWait->m_pDetail || !m_editBorrower.IsWindowVisible())
        return 0;
    CLBorrow* pBorrow = pWait->m_pDetail->GetBorrowView();
    // Without a current borrower record the box keeps the name it has.
    if (OnRecord(pBorrow))
        m_editBorrower.SetWindowText(BorrowerNameAndClass(*pBorrow).c_str());
    return 0;
}
