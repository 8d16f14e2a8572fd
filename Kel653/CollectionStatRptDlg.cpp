// The collection statistics dialog, its template and the supplier find list.
#include "CollectionStatRptDlg.h"

#include "CollectionStatTempView.h"
#include "Kel653Ids.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LSupplr.h"

#include <cstring>

namespace
{

constexpr const char* kDateGroup = "Accession Date";
constexpr const char* kSupplierGroup = "Supplier";
constexpr const char* kBarcodeGroup = "Barcode";

const DLGITEM s_aItems8701[] = {
    {.nID = IDC_653_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDC_653_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nKind = DLG_GROUPBOX, .pszText = kDateGroup},
    {.nID = IDC_653_DATE_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .pszGroup = kDateGroup},
    {.nID = IDC_653_DATE_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = kDateGroup},
    {.nID = IDC_653_DATE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
     .pszGroup = kDateGroup},
    {.nID = IDC_653_DATE_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDateGroup},
    {.nID = IDC_653_DATE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
     .pszGroup = kDateGroup},
    {.nID = IDC_653_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDateGroup},
    {.nKind = DLG_GROUPBOX, .pszText = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP,
     .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_ONE, .nKind = DLG_RADIO, .pszText = "One", .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_LABEL, .nKind = DLG_STATIC, .pszText = "Supplier", .dwStyle = WS_DISABLED,
     .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_FIND, .nKind = DLG_BUTTON, .pszText = "", .pszTip = "Search for a supplier",
     .dwStyle = BS_ICON | WS_DISABLED, .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
     .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_FROM, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
     .pszGroup = kSupplierGroup},
    {.nID = IDC_653_SUPPLIER_TO, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kSupplierGroup},
    {.nKind = DLG_GROUPBOX, .pszText = kBarcodeGroup},
    {.nID = IDC_653_BARCODE_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .pszGroup = kBarcodeGroup},
    {.nID = IDC_653_BARCODE_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = kBarcodeGroup},
    {.nID = IDC_653_BARCODE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
     .pszGroup = kBarcodeGroup},
    {.nID = IDC_653_BARCODE_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED,
     .pszGroup = kBarcodeGroup},
    {.nID = IDC_653_BARCODE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
     .pszGroup = kBarcodeGroup},
    {.nID = IDC_653_BARCODE_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = kBarcodeGroup},
    {.nID = IDC_653_OK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON | BS_ICON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_653_HELP, .nKind = DLG_BUTTON, .pszText = "Button1"},
};
const CDlgTemplateReg s_reg8701(IDD_COLLSTAT, "Collection Statistics (by classification): Reports: Management: Kel",
                                s_aItems8701);

const DLGITEM s_aItems6002[] = {
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszText = "Suppliers"},
    {.nID = 2014, .nKind = DLG_SCROLLBAR},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept this supplier", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_653_HELP, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_reg6002(IDD_653_FIND, "Find supplier", s_aItems6002);

} // namespace

CCollectionStatRptDlg::CCollectionStatRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_COLLSTAT, pParent, kCollStatPrefix, "", 1, pPermission)
{
    MapCommand(IDC_653_OK, BN_CLICKED, &CReportDlg::OnReport);
    for (int nID : {IDC_653_DATE_ALL, IDC_653_DATE_RANGE, IDC_653_BARCODE_ALL, IDC_653_BARCODE_RANGE,
                    IDC_653_SUPPLIER_ALL, IDC_653_SUPPLIER_ONE, IDC_653_SUPPLIER_RANGE})
        MapCommand(nID, BN_CLICKED, &CCollectionStatRptDlg::OnGroupClicked);
    MapCommand(IDC_653_SUPPLIER_FIND, BN_CLICKED, &CCollectionStatRptDlg::OnFindSupplier);
    MapCommand(IDC_653_SUPPLIER, EN_UPDATE, &CCollectionStatRptDlg::OnUpdateSupplier);
    MapCommand(IDC_653_DATE_FROM, EN_UPDATE, &CCollectionStatRptDlg::OnUpdateDateFrom);
    MapCommand(IDC_653_DATE_TO, EN_UPDATE, &CCollectionStatRptDlg::OnUpdateDateTo);

    AddView("COPYBRLK", new CCopyBRLK);
    AddView("SUPPCODE", new CSuppCode);
    AddView("SUPPNAME", new CSuppName);
    m_cOK.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;

    m_date = {&m_cDateAll, &m_cDateRange, nullptr, {&m_cDateFromLabel, &m_cDateFrom, &m_cDateToLabel, &m_cDateTo}, {}};
    m_barcode = {&m_cBarcodeAll, &m_cBarcodeRange, nullptr,
                 {&m_cBarcodeFromLabel, &m_cBarcodeFrom, &m_cBarcodeToLabel, &m_cBarcodeTo}, {}};
    m_supplier = {&m_cSupplierAll, &m_cSupplierRange, &m_cSupplierOne,
                  {&m_cSupplierFromLabel, &m_cSupplierFrom, &m_cSupplierToLabel, &m_cSupplierTo},
                  {&m_cSupplierLabel, &m_cSupplier, &m_cSupplierFind}};
}

CCollectionStatRptDlg::~CCollectionStatRptDlg()
{
    if (m_pTable)
    {
        m_pTable->Close();
        (void)m_pTable->EraseTable(1);
    }
}

void CCollectionStatRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_653_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_653_OK, m_cOK);
    DDX_Control(pDX, IDC_653_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_653_DATE_ALL, m_cDateAll);
    DDX_Control(pDX, IDC_653_DATE_RANGE, m_cDateRange);
    DDX_Control(pDX, IDC_653_DATE_FROM_LABEL, m_cDateFromLabel);
    DDX_Control(pDX, IDC_653_DATE_TO_LABEL, m_cDateToLabel);
    DDX_Control(pDX, IDC_653_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_653_DATE_TO, m_cDateTo);
    DDX_Control(pDX, IDC_653_SUPPLIER_ALL, m_cSupplierAll);
    DDX_Control(pDX, IDC_653_SUPPLIER_ONE, m_cSupplierOne);
    DDX_Control(pDX, IDC_653_SUPPLIER_RANGE, m_cSupplierRange);
    DDX_Control(pDX, IDC_653_SUPPLIER_LABEL, m_cSupplierLabel);
    DDX_Control(pDX, IDC_653_SUPPLIER, m_cSupplier);
    DDX_Control(pDX, IDC_653_SUPPLIER_FIND, m_cSupplierFind);
    DDX_Control(pDX, IDC_653_SUPPLIER_FROM_LABEL, m_cSupplierFromLabel);
    DDX_Control(pDX, IDC_653_SUPPLIER_TO_LABEL, m_cSupplierToLabel);
    DDX_Control(pDX, IDC_653_SUPPLIER_FROM, m_cSupplierFrom);
    DDX_Control(pDX, IDC_653_SUPPLIER_TO, m_cSupplierTo);
    DDX_Control(pDX, IDC_653_BARCODE_ALL, m_cBarcodeAll);
    DDX_Control(pDX, IDC_653_BARCODE_RANGE, m_cBarcodeRange);
    DDX_Control(pDX, IDC_653_BARCODE_FROM_LABEL, m_cBarcodeFromLabel);
    DDX_Control(pDX, IDC_653_BARCODE_TO_LABEL, m_cBarcodeToLabel);
    DDX_Control(pDX, IDC_653_BARCODE_FROM, m_cBarcodeFrom);
    DDX_Control(pDX, IDC_653_BARCODE_TO, m_cBarcodeTo);
}

int CCollectionStatRptDlg::InitDialog()
{
    m_pTable = std::make_unique<CCollectionStatTempView>();
    int nResult = 0;
    if (!m_pTable->CreateTempTable())
    {
        m_pTable.reset();
        MessageBoxA(CText(IDS_653_NO_TEMP, true), CText(IDS_653_FILE_OPEN, true), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    nResult = CReportDlg::InitDialog();
    m_cOK.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    m_cSupplierFind.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_SEARCH")));
    return nResult;
}

void CCollectionStatRptDlg::PostInitDialog()
{
    CReportDlg::PostInitDialog();
    // The lookup reads the supplier views before any Print opens them.
    (void)OpenViews();
    m_cSupplier.SetOption1(1);
    m_cSupplier.SetOption2(1);
    m_cSupplier.SetDescField("SUPNAME");
    m_cSupplier.SetCodeField("SUPCODE");
    m_cSupplier.SetCodeView2(GetView("SUPPNAME"));
    m_cSupplier.SetCodeView(GetView("SUPPCODE"));
    m_cSupplier.SetButton(IDC_653_SUPPLIER_FIND);
    m_cSupplier.SetFindTemplate(IDD_653_FIND);
}

CText CCollectionStatRptDlg::EditText(const CEdit& edit) const
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

void CCollectionStatRptDlg::OnGroupClicked()
{
    for (SRangeGroup* pGroup : {&m_date, &m_barcode, &m_supplier})
        pGroup->Enable(true);
}

void CCollectionStatRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    for (SRangeGroup* pGroup : {&m_date, &m_barcode, &m_supplier})
        pGroup->Enable(b);
    if (m_cOK.IsWindowEnabled())
        m_cOK.Enable(!m_bBusy);
}

void CCollectionStatRptDlg::Check()
{
    bool bOK = m_cReportCombo.SendMessage(CB_GETCURSEL) >= 0;
    CDate from, to;
    (void)m_cDateFrom.GetWindowText(from);
    (void)m_cDateTo.GetWindowText(to);
    bOK = bOK && (m_date.IsRange() ? IsRangeValid(from, to) : m_date.IsAll());
    bOK = bOK && (m_barcode.IsRange() ? IsRangeValid(EditText(m_cBarcodeFrom), EditText(m_cBarcodeTo))
                                      : m_barcode.IsAll());
    if (m_supplier.IsRange())
        bOK = bOK && IsRangeValid(EditText(m_cSupplierFrom), EditText(m_cSupplierTo));
    else if (m_supplier.IsOne())
        bOK = bOK && !m_cSupplier.GetCode().MakeAllTrim().IsEmpty();
    else
        bOK = bOK && m_supplier.IsAll();
    m_cOK.Enable(bOK);
}

bool CCollectionStatRptDlg::Passes(CDBViewOuter& copy)
{
    if (m_date.IsRange())
    {
        const CDate received = copy.GetDate("RECEIVED");
        if (!(received >= m_dateFrom) || (!m_dateTo.IsEmpty() && !(received <= m_dateTo)))
            return false;
    }
    if (m_barcode.IsRange())
    {
        const CText strBarcode = copy.GetString("BARCODE", 1);
        if (!(strBarcode >= m_strBarcodeFrom) || (!m_strBarcodeTo.IsEmpty() && !(strBarcode <= m_strBarcodeTo)))
            return false;
    }
    if (m_supplier.IsRange())
    {
        const CText strName = copy.GetString("SUPNAME", 1);
        if (!(strName >= m_strSupplierFrom) || (!m_strSupplierTo.IsEmpty() && !(strName <= m_strSupplierTo)))
            return false;
    }
    else if (m_supplier.IsOne() && copy.GetString("SUPCODE", 1) != m_strSupplierCode)
        return false;
    return true;
}

bool CCollectionStatRptDlg::RefuseRun()
{
    if (m_pTable)
        m_pTable->Empty();
    m_buckets.Clear();
    EndWaitCursor();
    return false;
}

bool CCollectionStatRptDlg::PreReport()
{
    BeginWaitCursor();
    CDBViewOuter* pCopies = GetView("COPYBRLK");
    if (pCopies && m_pTable)
    {
        m_pTable->Empty();
        (void)m_cDateFrom.GetWindowText(m_dateFrom);
        (void)m_cDateTo.GetWindowText(m_dateTo);
        m_strBarcodeFrom = EditText(m_cBarcodeFrom);
        m_strBarcodeTo = EditText(m_cBarcodeTo);
        m_strSupplierCode = m_supplier.IsOne() ? m_cSupplier.GetCode() : CText();
        m_strSupplierFrom = m_supplier.IsRange() ? EditText(m_cSupplierFrom) : CText();
        m_strSupplierTo = m_supplier.IsRange() ? EditText(m_cSupplierTo) : CText();
        // Cancel pressed during the pass: nothing is printed, and nothing said.
        if (!RunClassBucketPass(*pCopies, [this](CDBViewOuter& copy) { return Passes(copy); }, m_buckets,
                                GetAbortPtr()))
            return RefuseRun();
        m_pTable->Fill(m_buckets);
        if (m_buckets.bFound && m_pTable->GoTop())
            return CReportDlg::PreReport() ? true : RefuseRun();
    }
    MessageBoxA(CText(IDS_653_NOTHING, true), CText(IDS_653_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    // The wait cursor ends here: PostReport does not follow a refused run.
    EndWaitCursor();
    return false;
}

void CCollectionStatRptDlg::PostReport()
{
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    for (SRangeGroup* pGroup : {&m_date, &m_barcode, &m_supplier})
        pGroup->Clear();
    m_cDateFrom.SetWindowText(CDate());
    m_cDateTo.SetWindowText(CDate());
    for (CEdit* pEdit : {&m_cBarcodeFrom, &m_cBarcodeTo, &m_cSupplierFrom, &m_cSupplierTo})
        pEdit->SetWindowText("");
    m_cSupplier.SetCode("      ");
    if (m_pTable)
        m_pTable->Empty();
    m_buckets.Clear();
    CReportDlg::PostReport();
    EndWaitCursor();
}

CDBViewOuter* CCollectionStatRptDlg::GetDBFile(const char* pszName)
{
    CDBViewOuter* pView = CReportDlg::GetDBFile(pszName);
    if (!pView && pszName && std::strcmp(pszName, kCollStatAlias) == 0)
        return m_pTable.get();
    return pView;
}

CText CCollectionStatRptDlg::Retrieve(const char* pszName)
{
    if (!pszName || std::strcmp(pszName, "CRITERIA") != 0)
        return CReportDlg::Retrieve(pszName);
    CText strText;
    if (m_date.IsRange())
    {
        CDate from, to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        AddCriteriaLine(strText, CText(IDS_653_DATE, true), from.Export(-2), to.IsEmpty() ? CText() : to.Export(-2));
    }
    if (m_barcode.IsRange())
        AddCriteriaLine(strText, CText(IDS_653_BARCODE, true), EditText(m_cBarcodeFrom), EditText(m_cBarcodeTo));
    if (m_supplier.IsOne())
        AddCriteriaLine(strText, CText(IDS_653_SUPPLIER, true), m_cSupplier.GetDesc(), CText());
    else if (m_supplier.IsRange())
        AddCriteriaLine(strText, CText(IDS_653_SUPPLIER, true), EditText(m_cSupplierFrom), EditText(m_cSupplierTo));
    if (!strText.IsEmpty())
        strText += "\r\n";
    return strText;
}
