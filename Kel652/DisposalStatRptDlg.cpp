// The disposal statistics dialog and its template.
#include "DisposalStatRptDlg.h"

#include "DisposedCopyAccession.h"
#include "Kel652Ids.h"

#include "ClassStatRptDlg.h"

#include <cstring>

namespace
{

// Each name serves twice, as the caption of a group box and as the key that ties the controls to
// that box, so one constant keeps both equal.
constexpr const char* kAccGroup = "Accession Number";
constexpr const char* kBarcodeGroup = "Barcode";

// Expands to the seven controls of one range group. WS_GROUP on "All" starts a new radio group, so
// the choice in one range does not clear the choice in another. The labels and edits start
// disabled. The trailing comma lets two uses stand next to each other in the array.
#define KEL652_GROUP(GROUP, ALL, RANGE, FROM_LABEL, FROM, TO_LABEL, TO)                                              \
    {.nKind = DLG_GROUPBOX, .pszText = GROUP},                                                                       \
    {.nID = ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .pszGroup = GROUP},                      \
    {.nID = RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = GROUP},                                       \
    {.nID = FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .pszGroup = GROUP},          \
    {.nID = FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = GROUP},                      \
    {.nID = TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .pszGroup = GROUP},              \
    {.nID = TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = GROUP},

// The format list, the date group, OK, Cancel and Help come from the class
// statistics' template, under the same ids as this module's.
const DLGITEM s_aOwn8601[] = {
    KEL652_GROUP(kAccGroup, IDC_652_ACC_ALL, IDC_652_ACC_RANGE, IDC_652_ACC_FROM_LABEL, IDC_652_ACC_FROM,
                 IDC_652_ACC_TO_LABEL, IDC_652_ACC_TO)
    KEL652_GROUP(kBarcodeGroup, IDC_652_BARCODE_ALL, IDC_652_BARCODE_RANGE, IDC_652_BARCODE_FROM_LABEL,
                 IDC_652_BARCODE_FROM, IDC_652_BARCODE_TO_LABEL, IDC_652_BARCODE_TO)
};
#undef KEL652_GROUP
const CClassStatTemplateReg s_reg8601(IDD_DISPSTAT, "Disposal Statistics: Reports: Management: Kel", "Disposal Date",
                                      s_aOwn8601);

// The shared controls are created under the class statistics' ids but addressed here by this
// module's. If the two sets drift apart the build stops, instead of a lookup reaching the wrong
// control at run time.
static_assert(IDC_652_FORMAT == IDC_CLASSSTAT_FORMAT && IDC_652_OK == IDC_CLASSSTAT_OK &&
              IDC_652_ANIMATE == IDC_CLASSSTAT_ANIMATE && IDC_652_DATE_FROM == IDC_CLASSSTAT_DATE_FROM &&
              IDC_652_DATE_TO == IDC_CLASSSTAT_DATE_TO && IDC_652_DATE_ALL == IDC_CLASSSTAT_DATE_ALL &&
              IDC_652_DATE_RANGE == IDC_CLASSSTAT_DATE_RANGE &&
              IDC_652_DATE_FROM_LABEL == IDC_CLASSSTAT_DATE_FROM_LABEL &&
              IDC_652_DATE_TO_LABEL == IDC_CLASSSTAT_DATE_TO_LABEL && IDC_652_HELP == IDC_CLASSSTAT_HELP);

} // namespace

CDisposalStatRptDlg::CDisposalStatRptDlg(CWnd* pParent, CPermission* pPermission)
    : CDateRangeRptDlg(IDD_DISPSTAT, pParent, kDispStatPrefix, pPermission)
{
    // The four radios of the two added groups share one handler; the date radios are not mapped
    // here.
    for (int nID : {IDC_652_ACC_ALL, IDC_652_ACC_RANGE, IDC_652_BARCODE_ALL, IDC_652_BARCODE_RANGE})
        MapCommand(nID, BN_CLICKED, &CDisposalStatRptDlg::OnGroupClicked);

    // GetDisposedView finds the view again by this alias, so both must use the same one.
    AddView(kDispStatAlias, new CDisposedCopyAccession);
    // The groups keep the addresses of member controls, which may be taken before the windows
    // exist; DoDataExchange attaches those later. The order is From label, From, To label, To.
    m_accession = {&m_cAccAll, &m_cAccRange, nullptr, {&m_cAccFromLabel, &m_cAccFrom, &m_cAccToLabel, &m_cAccTo}, {}};
    m_barcode = {&m_cBarcodeAll, &m_cBarcodeRange, nullptr,
                 {&m_cBarcodeFromLabel, &m_cBarcodeFrom, &m_cBarcodeToLabel, &m_cBarcodeTo}, {}};
}

CDisposalStatRptDlg::~CDisposalStatRptDlg() = default;

CDisposedCopyAccession* CDisposalStatRptDlg::GetDisposedView()
{
    // Null when the alias has no view or one of another type; PreReport checks for that.
    return dynamic_cast<CDisposedCopyAccession*>(GetView(kDispStatAlias));
}

void CDisposalStatRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CDateRangeRptDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_652_ACC_ALL, m_cAccAll);
    DDX_Control(pDX, IDC_652_ACC_RANGE, m_cAccRange);
    DDX_Control(pDX, IDC_652_ACC_FROM_LABEL, m_cAccFromLabel);
    DDX_Control(pDX, IDC_652_ACC_TO_LABEL, m_cAccToLabel);
    DDX_Control(pDX, IDC_652_ACC_FROM, m_cAccFrom);
    DDX_Control(pDX, IDC_652_ACC_TO, m_cAccTo);
    DDX_Control(pDX, IDC_652_BARCODE_ALL, m_cBarcodeAll);
    DDX_Control(pDX, IDC_652_BARCODE_RANGE, m_cBarcodeRange);
    DDX_Control(pDX, IDC_652_BARCODE_FROM_LABEL, m_cBarcodeFromLabel);
    DDX_Control(pDX, IDC_652_BARCODE_TO_LABEL, m_cBarcodeToLabel);
    DDX_Control(pDX, IDC_652_BARCODE_FROM, m_cBarcodeFrom);
    DDX_Control(pDX, IDC_652_BARCODE_TO, m_cBarcodeTo);
}

void CDisposalStatRptDlg::Check()
{
    // No order test of From and To: a From above its To prints nothing.
    CDate from;
    (void)m_cDateFrom.GetWindowText(from);
    // Each group reports whether its From is filled. To is not looked at, which fits Retrieve,
    // where a range may have no To. All three groups add to the same needs before OK is set from
    // them.
    CPrintNeeds needs = FormatNeeds();
    (void)m_date.NeedChoice(needs, !from.IsEmpty(), true, IDC_652_DATE_FROM);
    (void)m_accession.NeedChoice(needs, !EditText(m_cAccFrom).IsEmpty(), true, IDC_652_ACC_FROM);
    (void)m_barcode.NeedChoice(needs, !EditText(m_cBarcodeFrom).IsEmpty(), true, IDC_652_BARCODE_FROM);
    EnablePrint(m_cOK, needs);
}

// Passes the chosen limits to the view, then moves to its first record to learn whether there is
// anything to print. The limits and the abort pointer must be set before GoTop, which would
// otherwise search with those of an earlier run. True leaves the wait cursor on for the run.
bool CDisposalStatRptDlg::PreReport()
{
    BeginWaitCursor();
    CDisposedCopyAccession* pView = GetDisposedView();
    if (pView)
    {
        // Both dates stay empty unless Range is chosen, and they are passed on either way, so a
        // range from an earlier run does not linger.
        CDate from, to;
        if (m_date.IsRange())
        {
            (void)m_cDateFrom.GetWindowText(from);
            (void)m_cDateTo.GetWindowText(to);
        }
        pView->SetDateRange(from, to);
        const bool bBarcodes = m_barcode.IsRange();
        // The texts are temporaries, but they live until the whole call ends, so their pointers
        // are valid inside SetBarcodeRange and no longer.
        pView->SetBarcodeRange(bBarcodes ? EditText(m_cBarcodeFrom).c_str() : "",
                               bBarcodes ? EditText(m_cBarcodeTo).c_str() : "");
        // "All" gives the keys of empty texts, which leave the bounds open.
        const bool bAccessions = m_accession.IsRange();
        // Accession numbers are limited by bounds on the view's key, so the typed text goes
        // through Key first to take the form the bounds are compared in.
        pView->SetRestrictLower(pView->Key(bAccessions ? EditText(m_cAccFrom).c_str() : "").c_str());
        pView->SetRestrictUpper(pView->Key(bAccessions ? EditText(m_cAccTo).c_str() : "").c_str());
        pView->SetAbortPtr(GetAbortPtr());
        if (pView->GoTop())
        {
            // A refusal by the base ends the run without a message from here; "Nothing to print"
            // is kept for a missing view or a failed GoTop.
            if (CReportDlg::PreReport())
                return true;
            EndWaitCursor();
            return false;
        }
    }
    MessageBoxA(CText(IDS_652_NOTHING, true), CText(IDS_652_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    // The wait cursor ends here: PostReport does not follow a refused run.
    EndWaitCursor();
    return false;
}

void CDisposalStatRptDlg::ClearOwnLimits()
{
    // Only the accession and barcode texts are emptied here; the date edits are left alone.
    for (CEdit* pEdit : {&m_cAccFrom, &m_cAccTo, &m_cBarcodeFrom, &m_cBarcodeTo})
        pEdit->SetWindowText("");
}

CText CDisposalStatRptDlg::Retrieve(const char* pszName)
{
    // Null is tested first because strcmp must not receive it. Every name but "CRITERIA" goes to
    // the base.
    if (!pszName || std::strcmp(pszName, "CRITERIA") != 0)
        return CReportDlg::Retrieve(pszName);
    CText strText;
    // Adds one criterion to the text: From "100" and To "200" give the label followed by ": 100 -
    // 200", and an empty To gives just ": 100".
    auto line = [&strText](UINT nLabel, const CText& strFrom, const CText& strTo) {
        strText += CText(nLabel, true) + ": " + strFrom;
        if (!strTo.IsEmpty())
            strText += CText(" - ") + strTo;
    };
    if (m_date.IsRange())
    {
        CDate from, to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        // An empty To date is passed as empty text, so that the line leaves out the dash.
        line(IDS_652_DATE, from.Export(-2), to.IsEmpty() ? CText() : to.Export(-2));
        strText += "\r\n";
    }
    if (m_accession.IsRange())
    {
        line(IDS_652_ACCESSION, EditText(m_cAccFrom), EditText(m_cAccTo));
        strText += "\r\n";
    }
    // The barcode comes last and takes no line break. With "All" chosen in every group the result
    // is an empty text.
    if (m_barcode.IsRange())
        line(IDS_652_BARCODE, EditText(m_cBarcodeFrom), EditText(m_cBarcodeTo));
    return strText;
}
