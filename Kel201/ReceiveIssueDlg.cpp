/*
 * Builds and fills the dialog that collects what the copies of one expected periodical issue will
 * get. InitDialog opens the views and sets text limits, then PostInitDialog fills the combos, asks
 * for first barcode and number through OnChange, and loads defaults. ReadControls copies most of
 * the text boxes into members, which the receive run reads; combos, dates and amounts stay in
 * their controls until the run asks for them. The caller must set the issue view and the BRLK
 * before the dialog opens, because both initialisation steps use them.
 */
#include "ReceiveIssueDlg.h"

#include "InitiateReceiveDlg.h"
#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/Wnd.h"

// InitDialog reads this to propose a barcode. OnChange sets it when the barcode prompt is
// confirmed, and Run moves it on past the copies written, so the next dialog carries on from
// there.
CText g_sNextReceiveBarcode;

namespace
{

constexpr unsigned kBuildNoCopyNumber = 0x20;
constexpr unsigned kBuildAlternative = 0x200;

// True when the running build has at least one of the bits in nFlag.
bool Build(unsigned nFlag)
{
    return (CQorComponent::m_nCurrentBuild & nFlag) != 0;
}

// Fields of the left column at x 78 and of the right column at x 254, each
// with its label beside it.
#define KEL201_REC_LEFT(id, kind, text, yy, width)                                                                    \
    {.nID = id, .nKind = kind, .pszText = text, .dwStyle = ES_AUTOHSCROLL, .x = 78, .y = yy, .cx = width, .cy = 12,  \
     .nLabelCx = 72}
#define KEL201_REC_RIGHT(id, kind, text, yy, width)                                                                   \
    {.nID = id, .nKind = kind, .pszText = text, .dwStyle = ES_AUTOHSCROLL, .x = 254, .y = yy, .cx = width, .cy = 12, \
     .nLabelCx = 58}

// Copy number and Selling price are written out by hand instead of through the macros, because the
// macros give their label no ID and the code shows and hides these two labels together with their
// entries.
const DLGITEM s_aItemsReceiveIssue[] = {
    {.nID = IDC_REC_ISSUE_LABEL, .nKind = DLG_STATIC, .pszText = "Issue:", .x = 4, .y = 4, .cx = 72, .cy = 10},
    {.nID = IDC_REC_ISSUE, .nKind = DLG_STATIC, .pszText = "", .x = 78, .y = 4, .cx = 290, .cy = 10},
    {.nKind = DLG_STATIC, .pszText = "Title:", .x = 4, .y = 16, .cx = 72, .cy = 10},
    {.nID = IDC_REC_TITLE, .nKind = DLG_STATIC, .pszText = "", .x = 78, .y = 16, .cx = 290, .cy = 10},
    {.nID = IDC_REC_BARCODE_LABEL, .nKind = DLG_STATIC, .pszText = "First barcode:", .x = 4, .y = 28, .cx = 72,
     .cy = 10},
    {.nID = IDC_REC_FIRST_BARCODE, .nKind = DLG_STATIC, .pszText = "", .x = 78, .y = 28, .cx = 110, .cy = 10},
    {.nKind = DLG_STATIC, .pszText = "Number:", .x = 196, .y = 28, .cx = 56, .cy = 10},
    {.nID = IDC_REC_NUMBER, .nKind = DLG_STATIC, .pszText = "", .x = 254, .y = 28, .cx = 40, .cy = 10},
    KEL201_REC_LEFT(IDC_REC_LOCATION, DLG_COMBO, "Location", 44, 110),
    KEL201_REC_RIGHT(IDC_REC_STATUS, DLG_COMBO, "Status", 44, 110),
    KEL201_REC_LEFT(IDC_REC_CLASS, DLG_EDIT, "Classification", 58, 110),
    KEL201_REC_RIGHT(IDC_REC_SUFFIX, DLG_EDIT, "Suffix", 58, 50),
    KEL201_REC_LEFT(IDC_REC_ACCESSION, DLG_EDIT, "Accession no.", 72, 110),
    KEL201_REC_RIGHT(IDC_REC_ACCESSIONED, DLG_DATEEDIT, "Accessioned", 72, 60),
    KEL201_REC_LEFT(IDC_REC_LOANCAT, DLG_COMBO, "Loan category", 86, 110),
    {.nID = IDC_REC_COPYNO_LABEL, .nKind = DLG_STATIC, .pszText = "Copy number", .x = 196, .y = 88, .cx = 56, .cy = 10},
    {.nID = IDC_REC_COPYNO, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 254, .y = 86, .cx = 40, .cy = 12},
    KEL201_REC_LEFT(IDC_REC_ISSUE_DESC, DLG_EDIT, "Issue description", 100, 286),
    KEL201_REC_LEFT(IDC_REC_SUPPLIER, DLG_EDIT, "Supplier", 114, 60),
    {.nID = IDC_REC_SUPPLIER_SEARCH, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Search", .x = 140, .y = 114,
     .cx = 16, .cy = 12},
    {.nID = IDC_REC_SUPPLIER_DESC, .nKind = DLG_STATIC, .pszText = "", .x = 160, .y = 116, .cx = 204, .cy = 10},
    KEL201_REC_LEFT(IDC_REC_COST, DLG_CURRENCYEDIT, "Cost", 128, 60),
    {.nID = IDC_REC_SELLPRICE_LABEL, .nKind = DLG_STATIC, .pszText = "Selling price", .x = 196, .y = 130, .cx = 56,
     .cy = 10},
    {.nID = IDC_REC_SELLPRICE, .nKind = DLG_CURRENCYEDIT, .x = 254, .y = 128, .cx = 60, .cy = 12},
    KEL201_REC_LEFT(IDC_REC_ORDERNO, DLG_EDIT, "Order number", 142, 110),
    KEL201_REC_RIGHT(IDC_REC_ORDER_DATE, DLG_DATEEDIT, "Order date", 142, 60),
    KEL201_REC_LEFT(IDC_REC_INVOICE, DLG_EDIT, "Invoice number", 156, 110),
    KEL201_REC_RIGHT(IDC_REC_INVOICE_DATE, DLG_DATEEDIT, "Invoice date", 156, 60),
    KEL201_REC_LEFT(IDC_REC_ITEMCODE, DLG_EDIT, "Item code", 170, 110),
    KEL201_REC_RIGHT(IDC_REC_DISSECTION, DLG_COMBO, "Dissection", 170, 110),
    KEL201_REC_LEFT(IDC_REC_MISSING_DATE, DLG_DATEEDIT, "Missing/disposed", 184, 60),
    {.nID = IDC_REC_DISSECTION_EDIT, .nKind = DLG_EDIT, .dwStyle = CTS_HIDDEN, .x = 254, .y = 184, .cx = 60,
     .cy = 12},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Process", .pszTip = "Add the items now",
     .dwStyle = BS_DEFPUSHBUTTON, .x = 78, .y = 204, .cx = 52, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Abort the receiving process", .x = 138,
     .y = 204, .cx = 52, .cy = 14},
    {.nID = IDC_REC_CHANGE, .nKind = DLG_BUTTON, .pszText = "Change",
     .pszTip = "Change the first barcode or number of copies", .x = 198, .y = 204, .cx = 52, .cy = 14},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 258, .y = 204, .cx = 52,
     .cy = 14},
};
// Ties the item table to IDD_RECEIVE_ISSUE, the same ID the constructor hands to CQorDlg. The last
// two numbers are the dialog's width and height, so an item added below y 204 needs a larger
// height.
const CDlgTemplateReg s_regReceiveIssue(IDD_RECEIVE_ISSUE, "Receive: Issues: Periodicals: Kel", s_aItemsReceiveIssue,
                                        372, 224);

// The entries EnableControls turns on after a run.
constexpr int s_aEntries[] = {IDC_REC_LOCATION,     IDC_REC_CLASS,        IDC_REC_SUFFIX,    IDC_REC_ACCESSION,
                              IDC_REC_LOANCAT,      IDC_REC_STATUS,       IDC_REC_ACCESSIONED, IDC_REC_MISSING_DATE,
                              IDC_REC_ISSUE_DESC,   IDC_REC_SUPPLIER,     IDC_REC_SUPPLIER_SEARCH, IDC_REC_COST,
                              IDC_REC_ORDERNO,      IDC_REC_ORDER_DATE,   IDC_REC_INVOICE,   IDC_REC_INVOICE_DATE,
                              IDC_REC_ITEMCODE,     IDC_REC_DISSECTION,   IDC_REC_COPYNO};

// Gives the amount as text, so that callers can test for a cost that rounds to nothing by
// comparing with "0.00".
CText TwoDecimals(double f)
{
    CText str;
    str.FromDouble(f, 2, 0);
    return str;
}

} // namespace

// The supplier entry handles its own typing and search button; the two lambdas only pass the
// events on with this dialog. Process needs no entry here because IDOK arrives through OnOK.
CReceiveIssueDlg::CReceiveIssueDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_RECEIVE_ISSUE, pParent, 1, pPermission)
{
    MapCommand(IDC_REC_CHANGE, BN_CLICKED, &CReceiveIssueDlg::OnChange);
    MapCommand(IDC_REC_LOANCAT, CBN_SELCHANGE, &CReceiveIssueDlg::OnLoanCategory);
    AddCommand(IDC_REC_SUPPLIER, IDC_REC_SUPPLIER, EN_CHANGE, [this](UINT) { m_edSupplier.OnUpdate(this); });
    AddCommand(IDC_REC_SUPPLIER_SEARCH, IDC_REC_SUPPLIER_SEARCH, BN_CLICKED,
               [this](UINT) { m_edSupplier.OnButton(this); });
}

CReceiveIssueDlg::~CReceiveIssueDlg() = default;

// A null title is stored as an empty one, and the previous title is returned.
CText CReceiveIssueDlg::SetTitle(const char* pszTitle)
{
    CText strOld = m_sTitle;
    m_sTitle = pszTitle ? pszTitle : "";
    return strOld;
}

// Null becomes empty here too. InitDialog looks the resource up by this value, and Run replaces it
// when the issue gets a resource of its own.
CText CReceiveIssueDlg::SetBrlk(const char* pszBrlk)
{
    CText strOld = m_sBrlk;
    m_sBrlk = pszBrlk ? pszBrlk : "";
    return strOld;
}

// Only the label in front of the issue depends on this; PostInitDialog shows a letter other than
// 'M' or 'F' as a current issue.
void CReceiveIssueDlg::SetIssueKind(char chKind)
{
    m_chIssueKind = chKind;
}

// Attaches the control members to their windows. Calls such as m_edCost.LimitText or
// m_cbLocation.Fill need this to have happened first. Entries without a member are reached by ID.
void CReceiveIssueDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REC_LOCATION, m_cbLocation);
    DDX_Control(pDX, IDC_REC_STATUS, m_cbStatus);
    DDX_Control(pDX, IDC_REC_LOANCAT, m_cbLoanCat);
    DDX_Control(pDX, IDC_REC_DISSECTION, m_cbDissection);
    DDX_Control(pDX, IDC_REC_SUPPLIER, m_edSupplier);
    DDX_Control(pDX, IDC_REC_COST, m_edCost);
    DDX_Control(pDX, IDC_REC_SELLPRICE, m_edSellPrice);
    DDX_Control(pDX, IDC_REC_ACCESSIONED, m_edAccessioned);
    DDX_Control(pDX, IDC_REC_MISSING_DATE, m_edMissing);
    DDX_Control(pDX, IDC_REC_ORDER_DATE, m_edOrderDate);
    DDX_Control(pDX, IDC_REC_INVOICE_DATE, m_edInvoiceDate);
}

// Returns 0 as soon as a view cannot be opened or the caller's issue view is missing or closed;
// the later steps read from these views without checking again.
int CReceiveIssueDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // With a next barcode of 100045 the box starts as {100045}. OnChange hands this text to the
    // barcode prompt and overwrites it with the prompt's own barcode on OK.
    m_sFirstBarcode = "{" + g_sNextReceiveBarcode + "}";
    SetDlgItemText(IDC_REC_FIRST_BARCODE, m_sFirstBarcode.c_str());
    CDBView* aViews[] = {&m_suppCode, &m_suppName, &m_copyBRLK, &m_copyBarcode, &m_resource, &m_resource2,
                         &m_period,   &m_series,   &m_lists,    &m_lists2,      &m_articles};
    for (CDBView* pView : aViews)
        if (!pView->UseIfOpen(1, 1))
            return 0;
    if (!m_pIssues || !m_pIssues->IsOpen())
        return 0;
    // In this build the copy number is hidden and also disabled. With the box left empty m_nCopyNo
    // stays 0, and WriteCopies then leaves COPYNUM alone.
    if (Build(kBuildNoCopyNumber))
    {
        GetDlgItem(IDC_REC_COPYNO_LABEL)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_REC_COPYNO)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_REC_COPYNO)->EnableWindow(FALSE);
    }
    if (auto* pSearch = GetDlgItemAs<CQorButton>(this, IDC_REC_SUPPLIER_SEARCH))
        pSearch->SetIconName("IDI_SEARCH");
    // Each entry is limited to the length of the copy field it is stored in, so that typed text
    // fits the record. nLess would take characters off that length; it is 0 in each row here.
    const struct
    {
        int nID;
        const char* pszField;
        int nLess;
    } aLimits[] = {{IDC_REC_CLASS, "DEWCLASS", 0},    {IDC_REC_SUFFIX, "DEWSUFFIX", 0}, {IDC_REC_ACCESSION, "REFNO", 0},
                   {IDC_REC_ORDERNO, "ORDERNO", 0},   {IDC_REC_INVOICE, "INVOICE", 0},  {IDC_REC_ITEMCODE, "ITEMCODE", 0},
                   {IDC_REC_DISSECTION_EDIT, "DISSCODE", 0}, {IDC_REC_COPYNO, "COPYNUM", 0}};
    for (const auto& limit : aLimits)
        if (auto* pEdit = GetDlgItemAs<CEdit>(this, limit.nID))
            pEdit->LimitText(m_copyBRLK.GetFieldLength(limit.pszField) - limit.nLess);
    // The two amounts get one character less than their field: a field length of 10 allows 9 typed
    // characters.
    m_edCost.LimitText(m_copyBRLK.GetFieldLength("COST") - 1);
    m_edSellPrice.LimitText(m_copyBRLK.GetFieldLength("SELLPRICE") - 1);
    // The dissection is chosen in the combo, and WriteCopies takes the code from there; the plain
    // edit stays hidden.
    m_cbDissection.ShowWindow(SW_SHOW);
    GetDlgItem(IDC_REC_DISSECTION_EDIT)->ShowWindow(SW_HIDE);
    // A hire factor is a number: "not blank" is a factor above 0.
    m_bBookHire = m_resource.Seek(m_resource.Key(m_sBrlk.c_str())) && m_resource.GetDouble("HIREFAC") > 0.0;
    return 1;
}

// The order matters: the period record is found first because the defaults read it, the combos are
// filled before a code is selected in them, and the number of copies is loaded before OnChange
// offers it.
void CReceiveIssueDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    (void)m_period.Seek(m_period.Key(m_pIssues->GetString("PERCODE").c_str()));
    m_cbLocation.Fill();
    m_cbLoanCat.Fill();
    m_cbStatus.Fill();
    m_cbDissection.Fill();
    m_edSupplier.SetDescField("SUPNAME");
    m_edSupplier.SetCodeField("SUPCODE");
    // The lookup gets two views of the suppliers, one by code and one by name, both owned by this
    // dialog and so alive as long as the entry.
    m_edSupplier.SetCodeView(&m_suppCode);
    m_edSupplier.SetCodeView2(&m_suppName);
    m_edSupplier.SetButton(IDC_REC_SUPPLIER_SEARCH);
    m_edSupplier.SetDescID(IDC_REC_SUPPLIER_DESC);
    m_edSupplier.SetFindTemplate(IDD_LOOKUP_FIND);
    m_edSupplier.SetFindHeadings(CText(IDS_201_HEAD_SUPPLIER_LOOKUP, true).c_str());
    m_edSupplier.SetOption1(5);
    m_edSupplier.SetOption2(1000);

    m_nRemaining = m_pIssues->GetLong("COPIES");
    OnChange();
    // OnChange runs a modal prompt, during which this dialog may have been closed; the windows
    // used below would then be gone.
    if (!IsOpen())
        return;
    SetDlgItemText(IDC_REC_TITLE, m_sTitle.c_str());
    m_sIssueText = m_pIssues->GetDate("ISSUE").Export(-2) + " - " + m_pIssues->GetString("DESC");
    SetDlgItemText(IDC_REC_ISSUE, m_sIssueText.c_str());
    // The selling price starts hidden and appears only when OnLoanCategory sees the sale category
    // chosen.
    GetDlgItem(IDC_REC_SELLPRICE_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_REC_SELLPRICE)->ShowWindow(SW_HIDE);
    ShowDefaults();
    const UINT nKindText = m_chIssueKind == 'M' ? IDS_201_MISSED_ISSUE
                           : m_chIssueKind == 'F' ? IDS_201_FUTURE_ISSUE
                                                  : IDS_201_CURRENT_ISSUE;
    SetDlgItemText(IDC_REC_ISSUE_LABEL, (CText(nKindText, true) + ":").c_str());
}

CText CReceiveIssueDlg::CostFor(double fFallback)
{
    const long nPerYear = m_period.GetLong("SUBNO");
    const double fSubscription = m_pIssues->GetDouble("LPersub->COST");
    if (nPerYear >= 1)
    {
        CText strCost = TwoDecimals(fSubscription / static_cast<double>(nPerYear));
        // The test is on the rounded text, so a tiny share counts as no cost: 0.05 over 12 issues
        // is 0.004, shown as "0.00", and the periodical's own SUBSCOST is divided instead.
        if (strCost == "0.00")
            strCost = TwoDecimals(m_period.GetDouble("SUBSCOST") / static_cast<double>(nPerYear));
        return strCost;
    }
    return TwoDecimals(fFallback);
}

// Fills the entries from three sources: the issue, the periodical with its subscription, and an
// earlier copy of the same resource. Ends with ReadControls so that the members match what is
// shown.
void CReceiveIssueDlg::ShowDefaults()
{
    CSystemParameters& params = CQorControl::m_sParams;
    // This marker is what IsNextMarker recognises: the run then takes a new number for each copy
    // instead of counting up from a typed one.
    SetDlgItemText(IDC_REC_ACCESSION, ".NEXT.");
    SetDlgItemText(IDC_REC_ISSUE_DESC, m_pIssues->GetString("DESC").c_str());
    m_edAccessioned.SetWindowText(CDate::GetSysDate());
    m_edSupplier.SetCode(m_period.GetString("SUPCODE").c_str());
    // An earlier copy of this library's, else of any library's.
    bool bCopy = m_copyBRLK.Seek(m_copyBRLK.Key(m_sBrlk.c_str(), params.GetSchoolNum().c_str())) != 0;
    // The second search uses the BRLK alone, so it accepts a copy of another library when this
    // library has none.
    if (!bCopy)
        bCopy = m_copyBRLK.Seek(m_copyBRLK.Key(m_sBrlk.c_str())) != 0;
    const CText strSubDissection = m_pIssues->GetString("LPersub->DISSCODE");
    CText strDissection;
    CText strCost;
    if (bCopy)
    {
        (void)m_cbLocation.SelectCode(m_copyBRLK.GetString("LOCATION").c_str());
        SetDlgItemText(IDC_REC_CLASS, m_copyBRLK.GetString("DEWCLASS").c_str());
        SetDlgItemText(IDC_REC_SUFFIX, m_copyBRLK.GetString("DEWSUFFIX").c_str());
        (void)m_cbLoanCat.SelectCode(m_copyBRLK.GetString("LOANSTATUS").c_str());
        // The periodical's supplier wins; the earlier copy's is used only when that code is blank.
        if (m_edSupplier.GetCode().AllTrim().IsEmpty())
            m_edSupplier.SetCode(m_copyBRLK.GetString("SUPCODE").c_str());
        strCost = CostFor(m_copyBRLK.GetDouble("COST"));
        SetDlgItemText(IDC_REC_ITEMCODE, m_copyBRLK.GetString("ITEMCODE").c_str());
        // The subscription's dissection goes before the earlier copy's.
        strDissection = strSubDissection.AllTrim().IsEmpty() ? m_copyBRLK.GetString("DISSCODE") : strSubDissection;
    }
    else
    {
        strCost = CostFor(m_pIssues->GetDouble("LPersub->COST"));
        // Without an earlier copy or a yearly number, CostFor has returned the subscription's cost
        // undivided. If that is zero, the full SUBSCOST is shown, also undivided.
        if (strCost == "0.00" && m_period.GetLong("SUBNO") < 1)
            strCost = TwoDecimals(m_period.GetDouble("SUBSCOST"));
        if (Build(kBuildAlternative))
            (void)m_cbLocation.SelectCode(m_period.GetString("LOCATION").c_str());
        strDissection = strSubDissection;
    }
    m_edCost.SetAmount(strCost.AsDouble());
    // Stored codes carry a hyphen, as WriteCopies writes them, while the combo's codes do not, so
    // it is removed before selecting.
    if (!strDissection.AllTrim().IsEmpty())
        (void)m_cbDissection.SelectCode(CSubdisCombo::WithoutHyphen(strDissection).c_str());
    ReadControls();
}

// Serves both the first prompt from PostInitDialog and the Change button. Cancelling the prompt
// leaves the barcode and number as they were.
void CReceiveIssueDlg::OnChange()
{
    CInitiateReceiveDlg initiate(this);
    const CText strShown = GetDlgItemText(IDC_REC_FIRST_BARCODE);
    if (!strShown.IsEmpty())
        initiate.SetBarcode(strShown.c_str());
    // The prompt proposes all copies still expected, not the number entered last time.
    initiate.SetNumber(m_nRemaining);
    if (initiate.DoModal() == IDOK)
    {
        SetDlgItemText(IDC_REC_FIRST_BARCODE, initiate.GetBarcode().c_str());
        g_sNextReceiveBarcode = initiate.GetBarcode();
        SetDlgItemText(IDC_REC_NUMBER, initiate.GetNumber().c_str());
    }
    ReadControls();
    // Process stays off without a first barcode, since the run has nothing to count up from.
    GetDlgItem(IDOK)->EnableWindow(!m_sFirstBarcode.IsEmpty());
}

// The selling price is shown only for the library's sale category. The second test matters when no
// sale category is set up: a blank choice would otherwise equal the blank setting.
void CReceiveIssueDlg::OnLoanCategory()
{
    const bool bSale = m_cbLoanCat.GetCode().AllTrim() == CQorControl::m_sParams.GetSellRLC().AllTrim() &&
                       !m_cbLoanCat.GetCode().AllTrim().IsEmpty();
    for (int nID : {IDC_REC_SELLPRICE_LABEL, IDC_REC_SELLPRICE})
        GetDlgItem(nID)->ShowWindow(bSale ? SW_SHOW : SW_HIDE);
    for (int nID : {IDC_REC_COPYNO_LABEL, IDC_REC_COPYNO})
        GetDlgItem(nID)->ShowWindow(SW_SHOW);
}

// A missing control or a text that is not accepted as a date gives a cleared date, never a partly
// filled one.
CDate CReceiveIssueDlg::BoxDate(int nID) const
{
    CDate date;
    if (const auto* pEdit = GetDlgItemAs<CDateEdit>(this, nID); !pEdit || !pEdit->GetWindowText(date))
        date.Clear();
    return date;
}

// Must run after each change made to the boxes by code, and again at the start of Process, because
// the run uses these members and not the boxes. A blank copy number is meant to read as 0, which
// means no numbering.
void CReceiveIssueDlg::ReadControls()
{
    m_sFirstBarcode = BoxText(IDC_REC_FIRST_BARCODE);
    m_sNumber = BoxText(IDC_REC_NUMBER);
    m_sAccession = BoxText(IDC_REC_ACCESSION);
    m_sClassification = BoxText(IDC_REC_CLASS);
    m_sSuffix = BoxText(IDC_REC_SUFFIX);
    m_sIssueDesc = BoxText(IDC_REC_ISSUE_DESC);
    m_nCopyNo = BoxText(IDC_REC_COPYNO).AllTrim().AsLong();
    m_sDissection = BoxText(IDC_REC_DISSECTION_EDIT);
    m_sInvoice = BoxText(IDC_REC_INVOICE);
    m_sItemCode = BoxText(IDC_REC_ITEMCODE);
    m_sOrderNo = BoxText(IDC_REC_ORDERNO);
}

// Passing false switches off Process, Cancel and Change, so that a second run or a close cannot
// start while the first one pumps messages. The entries themselves are touched only when enabling.
void CReceiveIssueDlg::EnableControls(bool bEnable)
{
    if (bEnable)
    {
        for (int nID : s_aEntries)
            GetDlgItem(nID)->EnableWindow(TRUE);
        GetDlgItem(IDC_REC_DISSECTION_EDIT)->EnableWindow(FALSE);
        const CText strSale = CQorControl::m_sParams.GetSellRLC().AllTrim();
        // The selling price follows the same sale test as OnLoanCategory, so enabling the rest
        // does not open it for other categories.
        GetDlgItem(IDC_REC_SELLPRICE)
            ->EnableWindow(!strSale.IsEmpty() && m_cbLoanCat.GetCode().AllTrim() == strSale);
    }
    GetDlgItem(IDOK)->EnableWindow(bEnable && !GetDlgItemText(IDC_REC_BARCODE_LABEL).IsEmpty() &&
                                   !GetDlgItemText(IDC_REC_FIRST_BARCODE).IsEmpty());
    GetDlgItem(IDCANCEL)->EnableWindow(bEnable);
    GetDlgItem(IDC_REC_CHANGE)->EnableWindow(bEnable);
}

// The base class is not called, so the dialog stays open after a partial run; Process closes it
// once a run has completed.
void CReceiveIssueDlg::OnOK()
{
    Process();
}
