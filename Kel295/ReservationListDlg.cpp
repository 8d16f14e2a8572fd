// The reservations list dialog, its template and its side of the report
// run. The lists behind the names are built in ReservationLists.cpp.
#include "ReservationListDlg.h"

#include "Kel295Ids.h"
#include "ReservationTempView.h"
#include "ReservedOnLoanView.h"

#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LReserve.h"

#include <strings.h>

namespace
{

// The group box has this text as its caption and the four date items name it as their group, so
// one constant keeps the two in step.
constexpr const char* kRange = "Reservation date range";

const DLGITEM s_aItems29501[] = {
    {.nID = IDC_295_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 4, .cx = 150, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 20, .cx = 150, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_295_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 224, .y = 4, .cx = 16, .cy = 12},
    {.nKind = DLG_GROUPBOX, .pszText = kRange, .x = 4, .y = 38, .cx = 264, .cy = 30},
    {.nID = IDC_295_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From",
     .pszTip = "Limit report by date - start of date range", .x = 10, .y = 52, .cx = 24, .cy = 9, .pszGroup = kRange},
    {.nID = IDC_295_FROM, .nKind = DLG_DATEEDIT, .pszTip = "Limit report by date - start of date range", .x = 36,
     .y = 50, .cx = 70, .cy = 13, .pszGroup = kRange},
    {.nID = IDC_295_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .pszTip = "Limit report by date - end of date range",
     .x = 130, .y = 52, .cx = 20, .cy = 9, .pszGroup = kRange},
    {.nID = IDC_295_TO, .nKind = DLG_DATEEDIT, .pszTip = "Limit report by date - end of date range", .x = 152, .y = 50,
     .cx = 70, .cy = 13, .pszGroup = kRange},
    {.nID = IDC_295_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED, .x = 68, .y = 74, .cx = 42, .cy = 18},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close", .pszTip = "Cancel", .x = 114, .y = 74, .cx = 42,
     .cy = 18},
    {.nID = IDC_295_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 160, .y = 74, .cx = 42,
     .cy = 18},
};
const CDlgTemplateReg s_reg29501(IDD_RESERVATIONLIST, "Reservations: Reports: Kel", s_aItems29501, 272, 98);

CText Text(UINT nID)
{
    return CText(nID, true);
}

} // namespace

CReservationListDlg::CReservationListDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_RESERVATIONLIST, pParent, kReservationPrefix, "", 1, pPermission)
{
    MapCommand(IDC_295_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_295_FROM, EN_UPDATE, &CReservationListDlg::OnUpdateFrom);
    MapCommand(IDC_295_TO, EN_UPDATE, &CReservationListDlg::OnUpdateTo);
    MapCommand(IDC_295_FORMAT, CBN_SELCHANGE, &CReservationListDlg::OnReportFormatChange);

    // The builders in ReservationLists.cpp fetch the reservations, copies, loans and rules by
    // these names through GetView, and return with an empty table when one they need is null.
    AddView("RSVBORROWER", new CRsvBorrower);
    AddView("LLOCATN", new CLLocatn);
    AddView("BORRNAME", new CBorrName);
    AddView("LNONSTUD", new CLNonStud);
    AddView("BORRFNAME", new CBorrFName);
    AddView("RESBRLK", new CResBRLK);
    AddView("COPYBRLK", new CCopyBRLK);
    AddView("LGMD", new CLGMD);
    AddView("LOANBARCODE", new CLoanBarcode);
    AddView("LDUEDATE", new CLDueDate);
    m_pTable = std::make_unique<CReservationTempView>();

    // The combo and the animation are members of this class, so the base class is given pointers
    // to them.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    m_cPrint.SetType(CPermission::RightPrint);
}

// The second view is a copy of the table's view, so it goes before the table is closed and erased.
// If InitDialog never ran or could not make the table, m_bTableMade is false and nothing is
// erased.
CReservationListDlg::~CReservationListDlg()
{
    m_pSecond.reset();
    m_pTable->Close();
    if (m_bTableMade)
        m_pTable->EraseTable(1);
}

void CReservationListDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_295_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_295_TO, m_cTo);
    DDX_Control(pDX, IDC_295_FROM, m_cFrom);
    DDX_Control(pDX, IDC_295_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_295_ANIMATE, m_cAnimate);
}

int CReservationListDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    // The result is kept in a member because the destructor must know whether there is a table to
    // erase.
    m_bTableMade = m_pTable->CreateAndIndex();
    if (!m_bTableMade)
    {
        // The dialog cannot work without its table, so it tells the user and ends with code 3;
        // m_pSecond and m_pOnLoan are still null then.
        MessageBoxA(Text(IDS_295_NOTEMPFILE), Text(IDS_295_FILEOPEN), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    // A second view of the same table lets a layout read the copies of a line while m_pTable stays
    // on that line; each view has its own order, switches and restriction.
    m_pSecond.reset(static_cast<CReservationTempView*>(m_pTable->Copy()));
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // The fields start as 1 January 1980 to today, so an untouched range takes in the reservations
    // starting on any day between, both ends included.
    m_cFrom.SetWindowText(CDate(1, 1, 1980).Export(-2));
    m_cTo.SetWindowText(CDate::GetSysDate().Export(-2));
    m_pOnLoan = std::make_unique<CReservedOnLoanView>();
    m_pOnLoan->MustUse(0, 1);
    return nResult;
}

// The number is read from the first two characters of the chosen entry: one beginning with 51
// disables both date fields, any other enables them. With nothing selected strEntry stays empty,
// which also leaves them enabled.
void CReservationListDlg::OnReportFormatChange()
{
    CText strEntry;
    if (const int n = m_cReportCombo.GetCurSel(); n >= 0)
        m_cReportCombo.GetLBText(n, strEntry);
    const bool bDates = strEntry.Left(2).AsInt() != kOnLoanFormat;
    // Naming CWnd calls its EnableWindow directly, past any version the date edit may have.
    m_cFrom.CWnd::EnableWindow(bDates);
    m_cTo.CWnd::EnableWindow(bDates);
}

void CReservationListDlg::Check()
{
    CDate dFrom;
    (void)m_cFrom.GetWindowText(dFrom);
    // On top of the format's own needs, Print waits for a From date; an empty To does not hold it
    // back, since the run takes it as From.
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(!dFrom.IsEmpty(), {IDC_295_FROM});
    EnablePrint(m_cPrint, needs);
}

bool CReservationListDlg::PreReport()
{
    m_pTable->SetAbortPtr(GetAbortPtr());
    if (m_pOnLoan)
        m_pOnLoan->SetFilter(1);
    if (!CReportDlg::PreReport())
        return false;
    // The range the lists read, and the heading's range as the fields stand
    // before an empty To is shown as From (the heading is printed before the
    // first list is built). From now on the printer's threads ask for the
    // lists without a hop to this thread for every record printed.
    m_pfnRunBuilt = nullptr;
    (void)m_cFrom.GetWindowText(m_dRunFrom);
    (void)m_cTo.GetWindowText(m_dRunTo);
    FixRunAnswers({"CRITERIA"});
    if (m_dRunTo.IsEmpty())
    {
        // An empty To makes a range of one day: From 5 March reads the reservations starting on 5
        // March and no others.
        m_dRunTo = m_dRunFrom;
        m_cTo.SetWindowText(m_dRunFrom.Export(-2));
    }
    return true;
}

void CReservationListDlg::PostReport()
{
    // The next run may have another range, so the list built in this one must not be taken for its
    // own.
    m_pfnRunBuilt = nullptr;
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    if (m_pOnLoan)
        m_pOnLoan->SetFilter(0);
    CReportDlg::PostReport();
}

CText CReservationListDlg::Retrieve(const char* pszName)
{
    if (!pszName || strcasecmp(pszName, "CRITERIA") != 0)
        return CText();
    if (InRun())
        return CReportDlg::Retrieve(pszName); // as fixed before the run
    CDate dFrom;
    CDate dTo;
    (void)m_cFrom.GetWindowText(dFrom);
    (void)m_cTo.GetWindowText(dTo);
    return Text(IDS_295_FROM) + " " + dFrom.Export(-2) + " " + Text(IDS_295_TO) + " " + dTo.Export(-2);
}
