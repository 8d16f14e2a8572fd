// The collection statistics dialog, its template and the supplier find list.
#include "CollectionStatRptDlg.h"

#include "CollectionStatTempView.h"
#include "Kel653Ids.h"

#include "QORDB32/Icon.h"
#include "VUMAX32/LSupplr.h"

namespace
{

// Each caption also serves as the pszGroup of the controls inside the box, so box and members must
// use the same constant.
constexpr const char* kSupplierGroup = "Supplier";
constexpr const char* kBarcodeGroup = "Barcode";

// The controls this report adds to the common class statistics template. WS_GROUP on each All
// radio starts a new set, so a choice of supplier does not undo the choice of barcode. The labels,
// edits and find button start disabled, as they serve One or Range. The supplier code and the
// barcodes are forced to upper case, the supplier names are taken as typed.
const DLGITEM s_aOwn8701[] = {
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
};
// Built as the module's statics are initialised, so the template is registered before a dialog
// asks for it by id.
const CClassStatTemplateReg s_reg8701(IDD_COLLSTAT,
                                      "Collection Statistics (by classification): Reports: Management: Kel",
                                      "Accession Date", s_aOwn8701);

// Ids 2013 and 2014 also name barcode controls of template 8701. That is no clash, since control
// ids need to be unique only within one dialog.
const DLGITEM s_aItems6002[] = {
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszText = "Suppliers"},
    {.nID = 2014, .nKind = DLG_SCROLLBAR},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept this supplier", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_653_HELP, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_reg6002(IDD_653_FIND, "Find supplier", s_aItems6002);

} // namespace

// Sets up what needs no window yet: the command map, the supplier views and the two groups. The
// controls get their windows later, in DoDataExchange.
CCollectionStatRptDlg::CCollectionStatRptDlg(CWnd* pParent, CPermission* pPermission)
    : CClassStatRptDlg(IDD_COLLSTAT, pParent, kCollStatPrefix, pPermission, kCollStatAlias,
                       {IDS_653_NO_TEMP, IDS_653_FILE_OPEN, IDS_653_NOTHING, IDS_653_REPORT, IDS_653_DATE},
                       KEL_THIS_MODULE_STRINGS)
{
    // All five radios share one handler, as any of them can change which edits apply.
    for (int nID : {IDC_653_BARCODE_ALL, IDC_653_BARCODE_RANGE, IDC_653_SUPPLIER_ALL, IDC_653_SUPPLIER_ONE,
                    IDC_653_SUPPLIER_RANGE})
        MapCommand(nID, BN_CLICKED, &CCollectionStatRptDlg::OnGroupClicked);
    MapCommand(IDC_653_SUPPLIER_FIND, BN_CLICKED, &CCollectionStatRptDlg::OnFindSupplier);
    MapCommand(IDC_653_SUPPLIER, EN_UPDATE, &CCollectionStatRptDlg::OnUpdateSupplier);

    // PostInitDialog fetches the views again by these names, so the strings must match there.
    AddView("SUPPCODE", new CSuppCode);
    AddView("SUPPNAME", new CSuppName);

    // The order is All, Range, One, then the controls of Range and those of One. Barcode has no
    // One, hence the null and the empty list. The groups keep pointers to members of this dialog,
    // so they are valid as long as it lives.
    m_barcode = {&m_cBarcodeAll, &m_cBarcodeRange, nullptr,
                 {&m_cBarcodeFromLabel, &m_cBarcodeFrom, &m_cBarcodeToLabel, &m_cBarcodeTo}, {}};
    m_supplier = {&m_cSupplierAll, &m_cSupplierRange, &m_cSupplierOne,
                  {&m_cSupplierFromLabel, &m_cSupplierFrom, &m_cSupplierToLabel, &m_cSupplierTo},
                  {&m_cSupplierLabel, &m_cSupplier, &m_cSupplierFind}};
}

CCollectionStatRptDlg::~CCollectionStatRptDlg() = default;

// The unchecked cast holds because NewTable makes no other type; a null table stays null.
CCollectionStatTempView* CCollectionStatRptDlg::GetTable()
{
    return static_cast<CCollectionStatTempView*>(Table());
}

std::unique_ptr<CClassStatTempView> CCollectionStatRptDlg::NewTable()
{
    return std::make_unique<CCollectionStatTempView>();
}

// Until this has run, the control members have no window, and a message such as the one InitDialog
// sends to the find button would go nowhere.
void CCollectionStatRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CClassStatRptDlg::DoDataExchange(pDX);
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
    const int nResult = CClassStatRptDlg::InitDialog();
    // Without a table the base's result goes back as it is, and the icon is not set.
    if (!Table())
        return nResult;
    // The button has the BS_ICON style and an empty text, so it shows nothing until it is given an
    // image.
    m_cSupplierFind.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_SEARCH")));
    return nResult;
}

// The base goes first; the lookup is then given its fields, its views, its button and the find
// list.
void CCollectionStatRptDlg::PostInitDialog()
{
    CClassStatRptDlg::PostInitDialog();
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

// Tells each group whether its From is filled, whether From and To make a valid range, and which
// control the need belongs to. The supplier group also learns whether a code is entered. The code
// is trimmed first because ClearOwnLimits leaves six blanks there, which must count as no
// supplier.
void CCollectionStatRptDlg::NeedOwnLimits(CPrintNeeds& needs)
{
    (void)m_barcode.NeedChoice(needs, !EditText(m_cBarcodeFrom).IsEmpty(),
                               IsRangeValid(EditText(m_cBarcodeFrom), EditText(m_cBarcodeTo)), IDC_653_BARCODE_FROM);
    (void)m_supplier.NeedChoice(needs, !EditText(m_cSupplierFrom).IsEmpty(),
                                IsRangeValid(EditText(m_cSupplierFrom), EditText(m_cSupplierTo)),
                                IDC_653_SUPPLIER_FROM, !m_cSupplier.GetCode().MakeAllTrim().IsEmpty(), IDC_653_SUPPLIER);
}

// Decides whether one copy counts; every limit in use must hold. The groups are asked for the kind
// of limit on each call, but the bounds are those stored by ReadOwnLimits, so that has to run
// before the first copy is tested.
bool CCollectionStatRptDlg::Passes(CDBViewOuter& copy)
{
    if (!InDateRange(copy.GetDate("RECEIVED")))
        return false;
    if (m_barcode.IsRange())
    {
        const CText strBarcode = copy.GetString("BARCODE", 1);
        // Both ends belong to the range, and an empty To leaves it open. With From B100 and no To,
        // B100 and everything sorting after it pass.
        if (!(strBarcode >= m_strBarcodeFrom) || (!m_strBarcodeTo.IsEmpty() && !(strBarcode <= m_strBarcodeTo)))
            return false;
    }
    // Range compares supplier names, One compares the code. Two suppliers of the same name
    // therefore fall into the same range but stay apart under One.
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

// Takes the limits out of the controls once per run, so Passes need not read the edits for every
// copy.
void CCollectionStatRptDlg::ReadOwnLimits()
{
    m_strBarcodeFrom = EditText(m_cBarcodeFrom);
    m_strBarcodeTo = EditText(m_cBarcodeTo);
    // The supplier limits that are not chosen become empty, which also drops those of an earlier
    // run. The barcode bounds need no such test, as Passes looks at them only under Range.
    m_strSupplierCode = m_supplier.IsOne() ? m_cSupplier.GetCode() : CText();
    m_strSupplierFrom = m_supplier.IsRange() ? EditText(m_cSupplierFrom) : CText();
    m_strSupplierTo = m_supplier.IsRange() ? EditText(m_cSupplierTo) : CText();
}

void CCollectionStatRptDlg::ClearOwnLimits()
{
    for (CEdit* pEdit : {&m_cBarcodeFrom, &m_cBarcodeTo, &m_cSupplierFrom, &m_cSupplierTo})
        pEdit->SetWindowText("");
    // Six blanks stand for no supplier; NeedOwnLimits trims them away.
    m_cSupplier.SetCode("      ");
}

// Reads the controls themselves, not the stored limits, so the text is right even before
// ReadOwnLimits has run.
void CCollectionStatRptDlg::AddOwnCriteria(CText& strText)
{
    if (m_barcode.IsRange())
        AddCriteriaLine(strText, CText(IDS_653_BARCODE, true), EditText(m_cBarcodeFrom), EditText(m_cBarcodeTo));
    // One supplier is shown by its description instead of its code, with an empty To as there is
    // no range.
    if (m_supplier.IsOne())
        AddCriteriaLine(strText, CText(IDS_653_SUPPLIER, true), m_cSupplier.GetDesc(), CText());
    else if (m_supplier.IsRange())
        AddCriteriaLine(strText, CText(IDS_653_SUPPLIER, true), EditText(m_cSupplierFrom), EditText(m_cSupplierTo));
    // The text may arrive with lines already in it, so the closing break can be added even when
    // neither group here sets a limit.
    if (!strText.IsEmpty())
        strText += "\r\n";
}
