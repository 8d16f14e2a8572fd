// The loan statistics by gender dialog, its template and its side of the
// report run. The count behind "GENDER" is in GenderStatCount.cpp.
#include "GenderStatDlg.h"

#include "GenderStatTemp.h"
#include "Kel174Ids.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <cstring>
#include <strings.h>

namespace
{

// Each caption is used both by its group box and as the pszGroup of the controls inside it, so the
// two must stay identical.
constexpr const char* kDates = "Date lent";
constexpr const char* kInclude = "Include";
constexpr const char* kOther = "Other";

const DLGITEM s_aItems17400[] = {
    {.nID = IDC_174_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 4, .cx = 140, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 20, .cx = 140, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_174_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 214, .y = 4, .cx = 16, .cy = 12},
    {.nKind = DLG_GROUPBOX, .pszText = kDates, .x = 4, .y = 38, .cx = 130, .cy = 44},
    {.nID = IDC_174_FROM, .nKind = DLG_DATEEDIT,
     .pszText = "From\nThe start of the date range to generate the statistics for", .x = 38, .y = 49, .cx = 60,
     .cy = 13, .pszGroup = kDates, .nLabelCx = 30},
    {.nID = IDC_174_TO, .nKind = DLG_DATEEDIT, .pszText = "To\nThe end of the date range to generate the statistics for",
     .x = 38, .y = 65, .cx = 60, .cy = 13, .pszGroup = kDates, .nLabelCx = 30},
    {.nKind = DLG_GROUPBOX, .pszText = kInclude, .x = 138, .y = 38, .cx = 130, .cy = 44},
    {.nID = IDC_174_LOANS, .nKind = DLG_CHECK, .pszText = "Loans", .pszTip = "Include Loans in the statistical report",
     .x = 144, .y = 49, .cx = 100, .cy = 12, .pszGroup = kInclude},
    {.nID = IDC_174_RENEWALS, .nKind = DLG_CHECK, .pszText = "Renewals",
     .pszTip = "Include Renewals in the statistical report", .x = 144, .y = 65, .cx = 100, .cy = 12,
     .pszGroup = kInclude},
    {.nKind = DLG_GROUPBOX, .pszText = kOther, .x = 4, .y = 86, .cx = 264, .cy = 28},
    {.nID = IDC_174_CLASSES, .nKind = DLG_COMBO,
     .pszText = "Classifications\nWhether to include all or only numeric classifications",
     .dwStyle = CBS_DROPDOWNLIST, .x = 72, .y = 97, .cx = 130, .cy = 13, .pszGroup = kOther, .nLabelCx = 62},
    {.nID = IDC_174_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | WS_DISABLED, .x = 68, .y = 120, .cx = 42, .cy = 18},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 114, .y = 120, .cx = 42,
     .cy = 18},
    {.nID = IDC_174_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 160, .y = 120, .cx = 42,
     .cy = 18},
};
const CDlgTemplateReg s_reg17400(IDD_GENDERSTAT, "Loan statistics by gender: Reports: Circulation: Kel", s_aItems17400,
                                 272, 144);

CText Text(UINT nID)
{
    return CText(nID, true);
}

} // namespace

// Sets up the views that the count later fetches by these same names, and two views of the
// statistics table. The writing view fills the table and then serves the classifications of one
// gender, while the reading view steps through the genders, so each keeps its own position.
CGenderStatDlg::CGenderStatDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_GENDERSTAT, pParent, kGenderStatPrefix, "", 1, pPermission)
{
    MapCommand(IDC_174_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_174_FROM, EN_UPDATE, &CGenderStatDlg::OnUpdateFrom);
    MapCommand(IDC_174_TO, EN_UPDATE, &CGenderStatDlg::OnUpdateTo);

    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
    AddView("BORRBARCODE", new CBorrBarcode);
    AddView("COPYBARCODE", new CCopyBarcode);
    m_pWrite = std::make_unique<CGenderStatTemp>();
    m_pRead = std::make_unique<CGenderStatTemp>();

    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

// Both views are closed before the table is erased. The flag covers a dialog whose InitDialog
// failed or never ran and which therefore has no table to remove.
CGenderStatDlg::~CGenderStatDlg()
{
    m_aYears.FreeAll();
    m_pRead->Close();
    m_pWrite->Close();
    if (m_bTableMade)
        m_pWrite->EraseTable(1);
}

void CGenderStatDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_174_RENEWALS, m_cRenewals);
    DDX_Control(pDX, IDC_174_LOANS, m_cLoans);
    DDX_Control(pDX, IDC_174_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_174_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_174_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_174_TO, m_cTo);
    DDX_Control(pDX, IDC_174_FROM, m_cFrom);
    DDX_Control(pDX, IDC_174_CLASSES, m_cClasses);
}

// The statistics table must exist before anything else is set up. If it cannot be created, the
// user is told and 0 is returned without running the base initialisation.
int CGenderStatDlg::InitDialog()
{
    if (!m_pWrite->CreateStatTable())
    {
        MessageBoxA(Text(IDS_174_NOSTATFILE), Text(IDS_174_FILEOPEN), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    m_bTableMade = true;
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // The reading view is prepared only now, after the writing view has created the table.
    m_pRead->SetNumberOfIndices(1);
    m_pRead->SetViewIndex(1);
    m_pRead->MustUseIfOpen(1, 1);
    return nResult;
}

// The first entry, all classifications, is the default choice.
void CGenderStatDlg::PostInitDialog()
{
    BeginWaitCursor();
    m_cClasses.ResetContent();
    m_cClasses.AddString(Text(IDS_174_ALLCLASSES));
    m_cClasses.AddString(Text(IDS_174_NUMERIC));
    m_cClasses.SetCurSel(0);
    EndWaitCursor();
    CReportDlg::PostInitDialog();
}

CDate CGenderStatDlg::From() const
{
    CDate date;
    (void)m_cFrom.GetWindowText(date);
    return date;
}

CDate CGenderStatDlg::To() const
{
    CDate date;
    (void)m_cTo.GetWindowText(date);
    return date;
}

// The input fields simply follow the argument. The Print button is touched only when already
// enabled, and then disabled if the dialog is busy; one that Check has disabled for missing input
// is therefore not switched on here.
void CGenderStatDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cFrom.CWnd::EnableWindow(b);
    m_cTo.CWnd::EnableWindow(b);
    m_cClasses.CWnd::EnableWindow(b);
    m_cLoans.EnableWindow(b);
    m_cRenewals.EnableWindow(b);
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Print needs both dates and at least one of the two boxes. The order of the dates is tested only
// when both are filled in, so an empty date is reported as missing and not as out of order; equal
// dates pass and give a range of one day.
void CGenderStatDlg::Check()
{
    const CDate dFrom = From();
    const CDate dTo = To();
    CPrintNeeds needs = FormatNeeds();
    const bool bFrom = needs.Need(!dFrom.IsEmpty(), {IDC_174_FROM});
    const bool bTo = needs.Need(!dTo.IsEmpty(), {IDC_174_TO});
    if (bFrom && bTo)
        (void)needs.Need(dTo >= dFrom, ReportDlgText(kReportDlgDateOrder), {IDC_174_TO});
    (void)needs.Need(IsChecked(IDC_174_LOANS) || IsChecked(IDC_174_RENEWALS), {IDC_174_LOANS, IDC_174_RENEWALS});
    EnablePrint(m_cPrint, needs);
}

bool CGenderStatDlg::PreReport()
{
    // An empty end date takes the start date, making the range a single day. This has to happen
    // before the count reads the dates.
    if (To().IsEmpty())
        m_cTo.SetWindowText(m_cFrom.GetWindowTextString());
    return CReportDlg::PreReport();
}

// Returns the dialog to an empty request. The unique setting and the key prefix left by GetDBFile
// are lifted and the years are freed, so the year headings can no longer be retrieved after this.
void CGenderStatDlg::PostReport()
{
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    m_aYears.FreeAll();
    m_pRead->SetUnique(0);
    m_pWrite->SetKeyPrefix(0, nullptr);
    m_cLoans.SetCheck(BST_UNCHECKED);
    m_cRenewals.SetCheck(BST_UNCHECKED);
    CReportDlg::PostReport();
}

// Supplies the report's data by alias, asking the base class first. The gender alias runs the
// whole count and returns the reading view; the classes alias returns the writing view, limited to
// the current gender. Gender must be requested first, because the classes rely on its years, its
// rows and the position of the reading view.
CDBViewOuter* CGenderStatDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (pszName && strcasecmp(pszName, kGenderAlias) == 0)
    {
        BuildStatistics();
        // Set after the count, since the number of years is known only then.
        m_pRead->SetColumnCount(m_aYears.GetSize());
        m_pRead->SetUnique(1);
        return m_pRead.get();
    }
    if (pszName && strcasecmp(pszName, kGenderClassesAlias) == 0)
    {
        m_pWrite->SetColumnCount(m_aYears.GetSize());
        // Taken from the record the reading view stands on, so the classes have to be requested
        // again for each gender.
        m_pWrite->SetKeyPrefix(0, m_pRead->GetString("SEX", 0));
        return m_pWrite.get();
    }
    return nullptr;
}

// Supplies the report's text fields by name and leaves unknown names to the base class.
CText CGenderStatDlg::Retrieve(const char* pszName)
{
    const CText strName(pszName);
    if (strName == "CRITERIA")
    {
        CText str;
        if (IsChecked(IDC_174_LOANS))
            str += Text(IDS_174_WITHLOANS);
        if (IsChecked(IDC_174_RENEWALS))
        {
            // The joining word is added only when the loans text is already there, so renewals
            // alone start the line without it.
            if (!str.IsEmpty())
                str += " " + Text(IDS_174_AND) + " ";
            str += Text(IDS_174_WITHRENEWALS);
        }
        if (!str.IsEmpty())
            str += "\n";
        str += Text(IDS_174_FROM) + ": " + From().Export(-2) + "\n";
        str += Text(IDS_174_TO) + ": " + To().Export(-2);
        return str;
    }
    // Any value other than "M" gets the female text; the table's rows are made only for F and M.
    if (strName == "GENDER_DESC")
        return Text(m_pRead->GetString("SEX", 1) == "M" ? IDS_174_MALE : IDS_174_FEMALE);
    if (strName.Left(8) == "SCHYEAR_")
    {
        // The headings are numbered from 1 like the count fields: SCHYEAR_1 is m_aYears[0] and
        // heads COUNT1. A number outside the list gives an empty heading, so a layout may have
        // more columns than there are years.
        const int n = strName.Mid(8).AsInt();
        if (n >= 1 && n <= m_aYears.GetSize())
            return *m_aYears[n - 1];
        return CText();
    }
    return CReportDlg::Retrieve(pszName);
}
