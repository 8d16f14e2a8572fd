// The fines report dialog; see FinesReportDlg.h.
#include "circfiles/FinesReportDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LMemtype.h"

#include <cstdio>
#include <string>

namespace
{

constexpr unsigned IDS_DATES = 15329;
constexpr unsigned IDS_NO_TEMP_FILE = 15336;
constexpr unsigned IDS_FILE_CREATION = 15337;

// Print starts out disabled and is enabled through Check. Its BS_ICON style is needed for the
// image that InitDialog sends to it.
const DLGITEM s_aItems[] = {
    {.nID = IDC_FINESREPORT_LAYOUT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_FINESREPORT_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nKind = DLG_GROUPBOX, .pszText = "Dates", .pszTip = "The dates the report covers"},
    {.nID = IDC_FINESREPORT_FROM, .nKind = DLG_DATEEDIT, .pszText = "From\nThe first date the report covers",
     .pszGroup = "Dates"},
    {.nID = IDC_FINESREPORT_TO, .nKind = DLG_DATEEDIT, .pszText = "To\nThe last date the report covers",
     .pszGroup = "Dates"},
    {.nID = IDC_FINESREPORT_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    // Kept for its id; there is no help behind it.
    {.nID = IDC_FINESREPORT_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg(IDD_FINESREPORT, "Fines: Reports: Circulation: Kel", s_aItems);

CText Money(double d)
{
    char sz[64];
    // Adding 0.0 turns a negative zero into a plain one, so an exact zero prints as "0.00" and not
    // "-0.00". snprintf cuts the text off at the buffer's size instead of overrunning it.
    std::snprintf(sz, sizeof sz, "%.2f", d + 0.0);
    return CText(sz);
}

CText Whole(int n) { return CText(std::to_string(n)); }

CDate DateOf(const CDateEdit& edit)
{
    // The result of reading the edit is dropped; Check judges the date by IsEmpty instead.
    CDate date;
    (void)edit.GetWindowText(date);
    return date;
}

} // namespace

CFinesReportDlg::CFinesReportDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_FINESREPORT, pParent, "EXINCR", "", 1, pPermission), m_pTable(std::make_unique<CFinesReportTable>())
{
    // Print goes straight to the base's OnReport. This class takes part in the run through its
    // overrides, such as PreReport, GetDBFile, Retrieve and PostReport.
    MapCommand(IDC_FINESREPORT_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_FINESREPORT_FROM, EN_UPDATE, &CFinesReportDlg::OnUpdateFrom);
    MapCommand(IDC_FINESREPORT_TO, EN_UPDATE, &CFinesReportDlg::OnUpdateTo);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base works with this class's combo and animation through pointers. They are set in the
    // body because the members do not exist yet while the base is being constructed.
    m_pReportCombo = &m_cLayouts;
    m_pAnimateCtrl = &m_cAnimate;
    // BuildMembershipTable and CalculateStatistics look views up by these names with GetView and
    // pass over the work when one is not found, so a name changed here must change there too.
    AddView("LBORROW", new CLBorrow);
    AddView("LFINELOG", new CLFinelog);
    AddView("LFINELED", new CLFineled);
    AddView("LBORRCAT", new CLBorrCat);
    AddView("LMEMTYPE", new CLMemtype);
}

CFinesReportDlg::~CFinesReportDlg()
{
    // Does nothing when PostEndDialog has already erased the tables; it covers a dialog destroyed
    // without getting that far.
    EraseTables();
}

// Leaves both pointers null, so it may be called again. Exceptions are swallowed because the
// destructor calls it too, and one escaping from there would end the program.
void CFinesReportDlg::EraseTables()
{
    // The first view is released before the second closes and erases the table, so that it no
    // longer holds the files at that point.
    m_pTable.reset();
    if (m_pRows)
    {
        try
        {
            m_pRows->Close();
            m_pRows->EraseTable(1);
        }
        catch (const CException&)
        {
        }
        m_pRows.reset();
    }
}

void CFinesReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FINESREPORT_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_FINESREPORT_LAYOUT, m_cLayouts);
    DDX_Control(pDX, IDC_FINESREPORT_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_FINESREPORT_FROM, m_cFrom);
    DDX_Control(pDX, IDC_FINESREPORT_TO, m_cTo);
}

int CFinesReportDlg::InitDialog()
{
    BeginWaitCursor();
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    EndWaitCursor();
    return nResult;
}

void CFinesReportDlg::PostInitDialog()
{
    if (!m_pTable)
        m_pTable = std::make_unique<CFinesReportTable>(); // the one of an earlier run was erased
    // Without the table there is nothing to report from: the user is told, the dialog ends with 3,
    // and the rest of the set-up is skipped, the base's part included.
    if (!m_pTable->CreateView())
    {
        MessageBoxA(CText(IDS_NO_TEMP_FILE, true), CText(IDS_FILE_CREATION, true), MB_OK | MB_ICONERROR);
        EndDialog(3);
        return;
    }
    // A second view of the same table with its own position and key prefix. It lets a layout step
    // through the membership types of a category while m_pTable keeps its place in the loop over
    // categories.
    m_pRows.reset(m_pTable->Copy());
    // Both ends of the range start as today, so an untouched dialog reports on a single day.
    const CText strToday = CDate::GetSysDate().Export(-2);
    m_cFrom.SetWindowText(strToday);
    m_cTo.SetWindowText(strToday);
    CReportDlg::PostInitDialog();
}

void CFinesReportDlg::PostEndDialog()
{
    EraseTables();
    CReportDlg::PostEndDialog();
}

// Switches the input controls and not the dialog itself, so Cancel is left as it is. The qualified
// calls go directly to CWnd's version, past any override in the control classes. Print follows
// m_bBusy and not the argument.
void CFinesReportDlg::EnableWindow(int bEnable)
{
    const BOOL b = bEnable ? TRUE : FALSE;
    m_cLayouts.CWnd::EnableWindow(b);
    m_cFrom.CWnd::EnableWindow(b);
    m_cTo.CWnd::EnableWindow(b);
    m_cPrint.Enable(!m_bBusy);
}

// Print needs whatever FormatNeeds asks for plus both dates; each missing date is noted with the
// id of its edit.
void CFinesReportDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(!DateOf(m_cFrom).IsEmpty(), {IDC_FINESREPORT_FROM});
    (void)needs.Need(!DateOf(m_cTo).IsEmpty(), {IDC_FINESREPORT_TO});
    EnablePrint(m_cPrint, needs);
}

// Fixes the range for the whole run: the passes over the files read m_dFrom and m_dTo, not the
// edits, so typing during a run does not change the figures. It replaces whatever SetRange had
// set.
bool CFinesReportDlg::PreReport()
{
    BeginWaitCursor();
    m_dFrom = DateOf(m_cFrom);
    m_dTo = DateOf(m_cTo);
    m_sCriteria = CText(IDS_DATES, true) + ": " + m_dFrom.Export(-2) + " - " + m_dTo.Export(-2);
    // Both views get the run's abort pointer before the base starts its own preparation.
    if (m_pTable)
        m_pTable->SetAbortPtr(GetAbortPtr());
    if (m_pRows)
        m_pRows->SetAbortPtr(GetAbortPtr());
    const bool bResult = CReportDlg::PreReport();
    EndWaitCursor();
    return bResult;
}

// Undoes what GetDBFile left on the views, the unique setting from "BLC" and the key prefix from
// "MEMTYPE", so that the next run starts from the full table.
void CFinesReportDlg::PostReport()
{
    if (m_pTable)
        m_pTable->SetUnique(0);
    if (m_pRows && m_pRows->GetNumKeyPrefix() > 0)
        m_pRows->ClearKeyPrefixes();
    // An index of -1 clears the combo's selection, and the focus then moves there, ready for the
    // next choice of layout.
    m_cLayouts.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    GotoDlgCtrl(&m_cLayouts);
    CReportDlg::PostReport();
}

// The base is asked first, so a view it knows by that name wins. The names handled below do work
// as a side effect of being asked for, which makes the order of a layout's requests matter.
CDBViewOuter* CFinesReportDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    const CText strName(pszName ? pszName : "");
    if (strName == "BLC" && m_pTable && m_pTable->IsOpen())
    {
        BuildMembershipTable();
        // Switched on only after the build, which has to reach every pair of category and type,
        // not just one row per category.
        m_pTable->SetUnique(1);
        return m_pTable.get();
    }
    if (strName == "MEMTYPE" && m_pTable && m_pRows)
    {
        // The prefix is taken from the row m_pTable stands on at this moment, so "MEMTYPE" has to
        // be requested again for each category of the "BLC" loop.
        m_pRows->SetKeyPrefix(0, m_pTable->GetString("BLC"));
        return m_pRows.get();
    }
    // Falls through to the null return, as the results are figures and not a view. Retrieve hands
    // them out, so this request must come before the layout asks for any of them.
    if (strName == "STATISTICS")
        CalculateStatistics();
    return nullptr;
}

bool CFinesReportDlg::SeekOrAppendRow(const CText& strBLC, const CText& strMemtype, const CText& strBLCDesc,
                                      const CText& strMemDesc)
{
    // On true, m_pTable stands on the pair's row, found or new, and the callers write to it
    // straight away. The descriptions are stored only when the row is appended, so those of the
    // first record met for a pair stay.
    if (m_pTable->Seek(m_pTable->MakeKey(strBLC, strMemtype)))
        return true;
    if (!m_pTable->AppendBlank())
        return false;
    m_pTable->Replace("BLC", strBLC);
    m_pTable->Replace("BLCDESC", strBLCDesc);
    m_pTable->Replace("MEMTYPE", strMemtype);
    m_pTable->Replace("MEMDESC", strMemDesc);
    m_pTable->ReplaceRecord();
    return true;
}

// Fills the table in two passes: the borrowers give the rows and the membership counts, then the
// fines log adds the payments. It starts from an empty table each time, so a repeated request does
// not count anything twice.
void CFinesReportDlg::BuildMembershipTable()
{
    CDBViewOuter* pBorrowers = GetView("LBORROW");
    CDBViewOuter* pLog = GetView("LFINELOG");
    if (!pBorrowers || !pLog || !m_pTable || !m_pTable->IsOpen())
        return;
    // A previous run may have left the unique setting on, and the searches below need to see each
    // pair.
    m_pTable->SetUnique(0);
    m_pTable->Zap();
    m_pTable->ReIndex(-1, nullptr);
    if (m_pRows)
        m_pRows->Pack();

    for (int b = pBorrowers->GoTop(); b; b = pBorrowers->Skip(1))
    {
        const CText strBLC = pBorrowers->GetString("BORRCAT");
        const CText strMemtype = pBorrowers->GetString("MEMTYPE", 0);
        if (strBLC.IsEmpty() || strMemtype.AllTrim().IsEmpty())
            continue;
        // The row is made before the dates are looked at, so a pair with borrowers but no activity
        // in the range still appears in the report.
        if (!SeekOrAppendRow(strBLC, strMemtype, pBorrowers->GetString("LBorrCat->DESC"),
                             pBorrowers->GetString("LMemtype->DESC")))
            continue;
        const CDate start = pBorrowers->GetDate("MEMBSTART");
        const CDate since = pBorrowers->GetDate("MEMSINCE");
        if (start.IsEmpty() || since.IsEmpty())
            continue;
        // Both ends of the range count, here and in the tests below.
        if (m_dFrom <= start && start <= m_dTo)
        {
            m_pTable->Replace("NEWMEM", m_pTable->GetLong("NEWMEM") + 1);
            m_pTable->ReplaceRecord();
        }
        // The two tests are independent. For a range of 1 to 31 March, a start and since date both
        // on 5 March count as new only; a start on 5 March with since on 20 March counts as new
        // and renewed; a start in January with since on 20 March counts as renewed only.
        if (m_dFrom <= since && since <= m_dTo && start < since)
        {
            m_pTable->Replace("RENEWMEM", m_pTable->GetLong("RENEWMEM") + 1);
            m_pTable->ReplaceRecord();
        }
    }

    for (int b = pLog->GoTop(); b; b = pLog->Skip(1))
    {
        const CDate date = pLog->GetDate("DATE");
        if (date.IsEmpty() || date < m_dFrom || m_dTo < date)
            continue;
        // Only the first character of the event decides, the same test by which
        // CalculateStatistics recognises a payment.
        if (pLog->GetString("EVENT", 0).Left(1) != "P")
            continue;
        // The category and type come through the BorrBarcode link and not from the log entry. A
        // payment for which either is blank gets no row here, but CalculateStatistics still counts
        // it, so the PAYMENTS total can differ from the sum of this column.
        const CText strBLC = pLog->GetString("BorrBarcode->BORRCAT");
        const CText strMemtype = pLog->GetString("BorrBarcode->MEMTYPE", 0);
        if (strBLC.IsEmpty() || strMemtype.AllTrim().IsEmpty())
            continue;
        if (!SeekOrAppendRow(strBLC, strMemtype, pLog->GetString("BorrBarcode->LBorrCat->DESC"),
                             pLog->GetString("BorrBarcode->LMemtype->DESC")))
            continue;
        m_pTable->Replace("PAYMENTS", m_pTable->GetDouble("PAYMENTS") + pLog->GetDouble("AMOUNT"));
        m_pTable->ReplaceRecord();
    }
}

void CFinesReportDlg::CalculateStatistics()
{
    // Cleared first because the dialog can run several reports. If a view is then not found, its
    // figures stay at zero.
    for (int i = 0; i < kSums; ++i)
    {
        m_adSums[i] = 0;
        m_anCounts[i] = 0;
    }
    if (CDBViewOuter* pLog = GetView("LFINELOG"))
    {
        for (int b = pLog->GoTop(); b; b = pLog->Skip(1))
        {
            const CDate date = pLog->GetDate("DATE");
            if (date.IsEmpty() || date < m_dFrom || m_dTo < date)
                continue;
            // The first character of the event picks the slot. An entry with any other character
            // keeps -1 and is left out of both the sums and the counts.
            const CText strEvent = pLog->GetString("EVENT", 0).Left(1);
            int nSlot = -1;
            if (strEvent == "M")
                nSlot = kMembers;
            else if (strEvent == "R")
                nSlot = kRenewals;
            else if (strEvent == "O")
                nSlot = kOverdue;
            else if (strEvent == "+")
                nSlot = kEditDebit;
            else if (strEvent == "-")
                nSlot = kEditCredit;
            else if (strEvent == "D")
                nSlot = kDeleted;
            else if (strEvent == "P")
                nSlot = kPayments;
            if (nSlot < 0)
                continue;
            m_adSums[nSlot] += pLog->GetDouble("AMOUNT");
            ++m_anCounts[nSlot];
        }
    }
    // What is outstanding is what the ledger still holds unpaid, whatever
    // the range: the count and the amount of one line of the report come
    // from the same entries. The range's levies less its payments would
    // print beside that count a figure nobody owes (nothing, or less than
    // nothing, in a range with more payments than fines).
    if (CDBViewOuter* pLedger = GetView("LFINELED"))
        for (int b = pLedger->GoTop(); b; b = pLedger->Skip(1))
        {
            const double dDebit = pLedger->GetDouble("DEBIT");
            const double dCredit = pLedger->GetDouble("CREDIT");
            // A ledger entry counts by what is left on it: debit 10 and credit 4 add one to the
            // count and 6 to the sum. An entry paid in full or overpaid adds nothing, so it does
            // not reduce what others owe.
            if (dCredit < dDebit)
            {
                ++m_anCounts[kOutstanding];
                m_adSums[kOutstanding] += dDebit - dCredit;
            }
        }
}

// Turns the figures of the last CalculateStatistics into text by name; it computes nothing from
// the files itself. Names not listed here go to the base.
CText CFinesReportDlg::Retrieve(const char* pszName)
{
    const CText strName(pszName ? pszName : "");
    const double* s = m_adSums;
    const int* n = m_anCounts;
    if (strName == "CRITERIA")
        return m_sCriteria;
    if (strName == "PAYMENTS")
        return Money(s[kPayments]);
    if (strName == "DELETED")
        return Money(s[kDeleted]);
    if (strName == "OVERDUE")
        return Money(s[kOverdue]);
    if (strName == "MEMBERS")
        return Money(s[kMembers]);
    if (strName == "RENEWALS")
        return Money(s[kRenewals]);
    if (strName == "EDIT_DEBIT")
        return Money(s[kEditDebit]);
    if (strName == "EDIT_CREDIT")
        return Money(s[kEditCredit]);
    // The sums are added with the signs the log gives them, so 5.00 of debits and -2.00 of credits
    // come to 3.00. The count below adds both kinds of entry as well.
    if (strName == "EDIT_NETT")
        return Money(s[kEditDebit] + s[kEditCredit]);
    // Charges for memberships, renewals and overdue loans only; edits and deletions have their own
    // names. Sums of 20, 15 and 2.50 give "37.50".
    if (strName == "LEVIED")
        return Money(s[kMembers] + s[kRenewals] + s[kOverdue]);
    if (strName == "OUTSTANDING")
        return Money(s[kOutstanding]);
    if (strName == "PAYMENTCOUNT")
        return Whole(n[kPayments]);
    if (strName == "DELETEDCOUNT")
        return Whole(n[kDeleted]);
    if (strName == "OVERDUECOUNT")
        return Whole(n[kOverdue]);
    if (strName == "MEMBERCOUNT")
        return Whole(n[kMembers]);
    if (strName == "RENEWALCOUNT")
        return Whole(n[kRenewals]);
    if (strName == "EDIT_DEBIT_COUNT")
        return Whole(n[kEditDebit]);
    if (strName == "EDIT_CREDIT_COUNT")
        return Whole(n[kEditCredit]);
    if (strName == "EDIT_NETT_COUNT")
        return Whole(n[kEditDebit] + n[kEditCredit]);
    if (strName == "LEVIEDCOUNT")
        return Whole(n[kMembers] + n[kRenewals] + n[kOverdue]);
    if (strName == "OUTSTANDING_COUNT")
        return Whole(n[kOutstanding]);
    return CReportDlg::Retrieve(pszName);
}
