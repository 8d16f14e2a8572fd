// The fine receipt report dialog and its template; see FineReceiptDlg.h.
#include "circfiles/FineReceiptDlg.h"

#include "circfiles/ReceiptTexts.h"
#include "circfiles/ReceiptsByBorrower.h"
#include "circfiles/ReceiptsByDate.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCostType.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LReceipt.h"
#include "VUMAX32/LReceiptLine.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <strings.h>

namespace
{
constexpr const char* kDirectPrefix = "RECPTD";
constexpr const char* kMenuPrefix = "RECPTN";
constexpr const char* kOutput = "406";

const DLGITEM s_aItems7605[] = {
    {.nID = IDC_RECEIPT_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a receipt layout",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_RECEIPT_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Receipt"},
    {.nID = IDC_RECEIPT_NUMBER, .nKind = DLG_EDIT, .pszTip = "Receipt number", .dwStyle = ES_UPPERCASE},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Borrower"},
    {.nID = IDC_RECEIPT_BORROWER, .nKind = DLG_EDIT, .pszTip = "Borrower barcode", .dwStyle = ES_UPPERCASE},
    {.nID = IDC_RECEIPT_SEARCH, .nKind = DLG_BUTTON, .pszText = "SEARCH", .pszTip = "Find a borrower",
     .dwStyle = BS_ICON},
    {.nID = IDC_RECEIPT_BORROWER_DESC, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Date from"},
    {.nID = IDC_RECEIPT_DATE_FROM, .nKind = DLG_DATEEDIT},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Date to"},
    {.nID = IDC_RECEIPT_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Copies"},
    {.nID = IDC_RECEIPT_COPIES, .nKind = DLG_EDIT, .pszTip = "Number of copies", .dwStyle = ES_NUMBER},
    {.nID = IDC_RECEIPT_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print the receipts now",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_RECEIPT_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg7605(IDD_FINE_RECEIPT, "Fine receipt:Notices: Circulation", s_aItems7605);

CText FineReceiptEditText(const CWnd& edit)
{
    return CText(edit.GetWindowTextString());
}

// A text that does not read as a date counts as no date.
CDate FineReceiptDateOf(const CDateEdit& edit)
{
    CDate date;
    if (!edit.GetWindowText(date))
        return CDate();
    return date;
}

CText FineReceiptAmount(double d)
{
    CText str;
    str.FromDouble(d, 2);
    return str;
}
} // namespace

// A given receipt number selects kDirectPrefix and is put in the number box by InitDialog; a null
// or empty text selects kMenuPrefix.
CFineReceiptDlg::CFineReceiptDlg(CWnd* pParent, CPermission* pPermission, const char* pszReceipt, int nCopies)
    // Mode 0, not the report dialogs' 1: a fingerprint fills the borrower
    // box of this dialog, the one report dialog that has such a box.
    : CReportDlg(IDD_FINE_RECEIPT, pParent, pszReceipt && *pszReceipt ? kDirectPrefix : kMenuPrefix, "", 0,
                 pPermission),
      m_sReceipt(pszReceipt ? pszReceipt : ""), m_nCopies(nCopies), m_pReceiptsByDate(new CReceiptsByDate),
      m_pReceiptsByBorrower(new CReceiptsByBorrower), m_cBorrower(0)
{
    MapCommand(IDC_RECEIPT_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_RECEIPT_NUMBER, EN_CHANGE, &CFineReceiptDlg::OnReceiptChange);
    MapCommand(IDC_RECEIPT_DATE_FROM, EN_UPDATE, &CFineReceiptDlg::OnUpdateDateFrom);
    MapCommand(IDC_RECEIPT_DATE_TO, EN_UPDATE, &CFineReceiptDlg::OnUpdateDateTo);
    MapCommand(IDC_RECEIPT_BORROWER, EN_UPDATE, &CFineReceiptDlg::OnUpdateBorrower);
    MapCommand(IDC_RECEIPT_SEARCH, BN_CLICKED, &CFineReceiptDlg::OnSearch);

    AddView("BorrBarcode_LookUp", new CBorrBarcode);
    AddView("BorrName_LookUp", new CBorrName);
    AddView("RECEIPTNO", new CReceiptNo);
    AddView("RECEIPTLINE", new CLReceiptLine);
    AddView("COSTTYPE", new CLCostType);
    AddView("COSTEVENT", new CCstEventEvent);
    AddView("LBORRCAT", new CLBorrCat);
    // These two views are not registered with AddView, so they get the abort pointer here, are
    // opened in OpenViews and are deleted in the destructor.
    m_pReceiptsByDate->SetAbortPtr(GetAbortPtr());
    m_pReceiptsByBorrower->SetAbortPtr(GetAbortPtr());
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CFineReceiptDlg::~CFineReceiptDlg()
{
    delete m_pReceiptsByDate;
    delete m_pReceiptsByBorrower;
}

void CFineReceiptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RECEIPT_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_RECEIPT_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_RECEIPT_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_RECEIPT_NUMBER, m_cReceipt);
    DDX_Control(pDX, IDC_RECEIPT_BORROWER, m_cBorrower);
    DDX_Control(pDX, IDC_RECEIPT_SEARCH, m_cSearch);
    DDX_Control(pDX, IDC_RECEIPT_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_RECEIPT_DATE_TO, m_cDateTo);
    DDX_Control(pDX, IDC_RECEIPT_COPIES, m_cCopies);
}

int CFineReceiptDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    m_cSearch.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_SEARCH")));

    // The lookup reads its views as the user types, before any report.
    for (const char* pszAlias : {"BorrBarcode_LookUp", "BorrName_LookUp"})
        if (CDBViewOuter* pView = GetView(pszAlias); pView && !pView->IsOpen())
            (void)pView->Use(0, 1);
    m_cBorrower.SetCodeField("BARCODE");
    m_cBorrower.SetDescField("BORROWER_NAME_ROLLCLASS");
    m_cBorrower.SetCodeView(GetView("BorrBarcode_LookUp"));
    m_cBorrower.SetCodeView2(GetView("BorrName_LookUp"));
    m_cBorrower.SetButton(IDC_RECEIPT_SEARCH);
    m_cBorrower.SetDescID(IDC_RECEIPT_BORROWER_DESC);
    m_cBorrower.SetFindTemplate(IDD_FINE_RECEIPT_FIND);
    m_cBorrower.SetOption1(1);
    m_cBorrower.SetOption2(1);

    // The limit holds for typing only, so the user can type 0 to 9, while a larger count set by
    // SetWindowText below stays whole.
    m_cCopies.LimitText(1);
    CText strCopies;
    strCopies.Format("%d", m_nCopies);
    m_cCopies.SetWindowText(strCopies.c_str());
    m_cReceipt.SetWindowText(m_sReceipt.c_str());
    return nResult;
}

void CFineReceiptDlg::PostInitDialog()
{
    if (m_cReportCombo.GetCount() == 1)
        m_cReportCombo.SetCurSel(0);
    CReportDlg::PostInitDialog();
    // The command is posted, not sent, so the run starts from the message loop after this method
    // has returned.
    if (IsDirect())
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_RECEIPT_PRINT, BN_CLICKED));
}

// A text in the number box shuts out the borrower and date boxes, as PreReport ignores those when
// a number is given. Date to also waits for a text in date from: with both number and date from
// empty, borrower, search and date from are on and date to is off.
void CFineReceiptDlg::EnableSelection(bool bEnable)
{
    const bool bNoNumber = bEnable && FineReceiptEditText(m_cReceipt).IsEmpty();
    m_cBorrower.CWnd::EnableWindow(bNoNumber);
    m_cSearch.CWnd::EnableWindow(bNoNumber);
    m_cDateFrom.CWnd::EnableWindow(bNoNumber);
    m_cDateTo.CWnd::EnableWindow(bNoNumber && !FineReceiptEditText(m_cDateFrom).IsEmpty());
}

void CFineReceiptDlg::OnReceiptChange()
{
    // During a run m_bBusy keeps the boxes disabled whatever the change.
    EnableSelection(!m_bBusy);
}

void CFineReceiptDlg::OnUpdateDateFrom()
{
    m_cDateFrom.OnUpdate();
    EnableSelection(!m_bBusy);
}

void CFineReceiptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cReceipt.CWnd::EnableWindow(b);
    m_cCopies.CWnd::EnableWindow(b);
    EnableSelection(b);
    // Only a button that is already on is touched: a run turns it off, but a button that Check
    // left off is not turned on here.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CFineReceiptDlg::Check()
{
    // One of the three is enough; a date to alone does not count, and neither does a date from
    // that cannot be read.
    const bool bGiven = !FineReceiptEditText(m_cReceipt).AllTrim().IsEmpty() ||
                        !m_cBorrower.GetCode().AllTrim().IsEmpty() || !FineReceiptDateOf(m_cDateFrom).IsEmpty();
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(bGiven, {IDC_RECEIPT_NUMBER, IDC_RECEIPT_BORROWER, IDC_RECEIPT_DATE_FROM});
    EnablePrint(m_cPrint, needs);
}

// Takes off what PreReport sets in any of its modes, since the views outlive a run and a left-over
// prefix or date bound would narrow the next one.
void CFineReceiptDlg::ClearRestrictions()
{
    if (CDBViewOuter* pNumbers = GetView("RECEIPTNO"))
        pNumbers->ClearKeyPrefixes();
    if (CDBViewOuter* pLines = GetView("RECEIPTLINE"))
        pLines->ClearKeyPrefixes();
    m_pReceiptsByBorrower->ClearKeyPrefixes();
    m_pReceiptsByBorrower->SetDateRange(CDate(), CDate(), false);
    m_pReceiptsByDate->SetRestrictLower(nullptr);
    m_pReceiptsByDate->SetRestrictUpper(nullptr);
}

// Chooses one view by precedence: number, then borrower, then dates. With number and borrower both
// given, mode 0 is set and the borrower plays no part in the selection. m_nMode must be set here
// before the layout asks for "RECEIPT", because CurrentReceipts goes by it.
bool CFineReceiptDlg::PreReport()
{
    const CText strBorrower = m_cBorrower.GetCode().AllTrim();
    const CDate dateFrom = FineReceiptDateOf(m_cDateFrom);
    CDate dateTo = FineReceiptDateOf(m_cDateTo);
    // A first day without a last one means that single day.
    if (!dateFrom.IsEmpty() && dateTo.IsEmpty())
        dateTo = dateFrom;
    const CText strReceipt = FineReceiptEditText(m_cReceipt).AllTrim();

    CDBViewOuter* pView = nullptr;
    if (!strReceipt.IsEmpty())
    {
        m_nMode = 0;
        pView = GetView("RECEIPTNO");
        if (pView)
            pView->SetKeyPrefix(0, strReceipt.c_str());
    }
    else if (!strBorrower.IsEmpty())
    {
        m_nMode = 2;
        pView = m_pReceiptsByBorrower;
        m_pReceiptsByBorrower->SetKeyPrefix(0, strBorrower.c_str());
        // The borrower's receipts are narrowed by date only when a first day is given; the third
        // argument switches the range.
        m_pReceiptsByBorrower->SetDateRange(dateFrom, dateTo, !dateFrom.IsEmpty());
    }
    else if (!dateFrom.IsEmpty())
    {
        m_nMode = 1;
        pView = m_pReceiptsByDate;
        m_pReceiptsByDate->SetRestrictLower(m_pReceiptsByDate->Key(dateFrom.DtoS().c_str()).c_str());
        m_pReceiptsByDate->SetRestrictUpper(m_pReceiptsByDate->Key(dateTo.DtoS().c_str()).c_str());
    }
    // No selection, a missing view and an empty result end alike. The restrictions come off at
    // once because no report follows.
    if (!pView || !pView->GoTop())
    {
        MessageBoxA(CText(IDS_RECEIPT_NOTHING, true), CText(IDS_RECEIPT_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
        ClearRestrictions();
        return false;
    }
    const bool bRun = CReportDlg::PreReport();
    // atoi gives 0 for an empty or unreadable text, so both become one copy, and the box is
    // corrected to show it; "3" stays 3.
    int nCopies = std::atoi(FineReceiptEditText(m_cCopies).AllTrim().c_str());
    if (nCopies < 1)
    {
        nCopies = 1;
        m_cCopies.SetWindowText("1");
    }
    // The parameters are static and outlast this dialog, so the count is written on each run that
    // found receipts, replacing the earlier one.
    CQorControl::m_sParams.SetMemLong("PrintCopies", nCopies);
    return bRun;
}

// A menu run keeps the base's choice of outputs. A direct run replaces it with kOutput alone, or
// with an empty list after the message if that component is missing or does not offer
// IReportOutput.
bool CFineReceiptDlg::RetrieveOutputs()
{
    if (!IsDirect())
        return CReportDlg::RetrieveOutputs();
    // A receipt printed at the desk goes to the printer output alone.
    std::unique_ptr<CQorComponent> pOutput(CMenuComponents().GetComponent(kOutput));
    if (!pOutput || !pOutput->ConvertTo("IReportOutput"))
    {
        MessageBoxA(CText(IDS_RECEIPT_NO_PRINTER, true), CText(IDS_RECEIPT_REPORT_ERROR, true), MB_OK | MB_ICONSTOP);
        m_bOutputsReported = true;
        SetOutputs({});
        return false;
    }
    SetOutputs({CText(kOutput)});
    return true;
}

void CFineReceiptDlg::PostReport()
{
    // The layout choice and the selection boxes are emptied, but the number of copies stays as it
    // was.
    m_cReportCombo.SetCurSel(-1);
    m_cDateFrom.SetWindowText("");
    m_cDateTo.SetWindowText("");
    m_cReceipt.SetWindowText("");
    CText strBlank;
    // The code is cleared with as many blanks as the barcode is wide: width 8 gives eight spaces,
    // which AllTrim later reduces to an empty text. The max keeps a negative width from turning
    // into a huge size_t.
    if (CDBViewOuter* pBorrowers = GetView("BorrBarcode_LookUp"); pBorrowers && pBorrowers->IsOpen())
        strBlank = CText(std::string(static_cast<size_t>(std::max(0, pBorrowers->GetFieldLength("BARCODE"))), ' '));
    m_cBorrower.SetCode(strBlank.c_str());
    ClearRestrictions();
    CReportDlg::PostReport();
    // A direct dialog serves one receipt and then cancels itself; posting lets this method finish
    // first.
    if (IsDirect())
        PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}

// The switch must match the modes set in PreReport: 1 for dates, 2 for a borrower, the rest by
// number.
CDBViewOuter* CFineReceiptDlg::CurrentReceipts()
{
    switch (m_nMode)
    {
    case 1: return m_pReceiptsByDate;
    case 2: return m_pReceiptsByBorrower;
    default: return GetView("RECEIPTNO");
    }
}

CDBViewOuter* CFineReceiptDlg::GetDBFile(const char* pszName)
{
    if (!pszName)
        return nullptr;
    if (strcasecmp(pszName, "RECEIPT") == 0)
        return CurrentReceipts();
    CDBViewOuter* pView = CReportDlg::GetDBFile(pszName);
    // Asking for the lines ties them to the receipt that is current at that moment, so the layout
    // must ask again for each receipt. The same request empties the totals, which belong to one
    // receipt.
    if (pView && strcasecmp(pszName, "RECEIPTLINE") == 0)
    {
        CDBViewOuter* pReceipts = CurrentReceipts();
        const CText strReceipt = pReceipts ? pReceipts->GetString("RECEIPT", 0) : CText();
        pView->SetKeyPrefix(0, strReceipt.c_str());
        m_mapCostTypeTotals.clear();
    }
    return pView;
}

// A cost type without a total and one with a total of 0 both give an empty text, not a printed
// zero.
CText CFineReceiptDlg::TotalText(const CText& strCostType) const
{
    const auto it = m_mapCostTypeTotals.find(strCostType);
    return it == m_mapCostTypeTotals.end() || it->second == 0 ? CText() : FineReceiptAmount(it->second);
}

CText CFineReceiptDlg::Retrieve(const char* pszName)
{
    if (!pszName)
        return CReportDlg::Retrieve(pszName);
    // Reading the balance also adds up what the line received, so each retrieval counts: a layout
    // must ask once per line and before the cost type totals. Lines of 5.00 and 2.50 under one
    // cost type leave 7.50 in m_mapCostTypeTotals.
    if (strcasecmp(pszName, "BALANCE") == 0)
    {
        CDBViewOuter* pLines = GetView("RECEIPTLINE");
        if (!pLines)
            return CText();
        const double dReceived = pLines->GetDouble("RECEIVED");
        if (dReceived > 0)
        {
            CDBViewOuter* pEvents = GetView("COSTEVENT");
            const CText strEvent = pLines->GetString("EVENT", 0);
            // The cost type is found through the line's event. An event that is not found leaves
            // the amount out of the totals, and the balance is still returned.
            if (pEvents && pEvents->Seek(pEvents->Key(strEvent.c_str()).c_str()))
                m_mapCostTypeTotals[pEvents->GetString("COSTTYPE")] += dReceived;
        }
        return FineReceiptAmount(pLines->GetDouble("BALANCE"));
    }
    if (strcasecmp(pszName, "COSTTYPE") == 0 || strcasecmp(pszName, "COSTTYPE_AMOUNT") == 0)
    {
        CDBViewOuter* pCostTypes = GetView("COSTTYPE");
        if (!pCostTypes || pCostTypes->RecNo() < 0)
            return CText();
        const CText strCostType = pCostTypes->GetString("COSTTYPE");
        const CText strTotal = TotalText(strCostType);
        if (strcasecmp(pszName, "COSTTYPE_AMOUNT") == 0)
            return strTotal;
        // The name is withheld when its total is empty, so name and amount are blank together.
        return strTotal.IsEmpty() ? CText() : strCostType;
    }
    return CReportDlg::Retrieve(pszName);
}

bool CFineReceiptDlg::OpenViews()
{
    if (!CReportDlg::OpenViews())
        return false;
    // The casts give the list one element type, which the braces need to form a range. A view
    // still open from an earlier run is not opened again.
    for (CDBViewOuter* pView : {static_cast<CDBViewOuter*>(m_pReceiptsByDate),
                                static_cast<CDBViewOuter*>(m_pReceiptsByBorrower)})
        if (!pView->IsOpen() && !pView->Use(0, 1))
            return false;
    return true;
}
