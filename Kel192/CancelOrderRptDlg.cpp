// The cancelled orders and ordering statistics dialog and its template.
#include "CancelOrderRptDlg.h"

#include "CanOrdRange.h"
#include "ClassStatView.h"
#include "ClassStatistics.h"
#include "Kel192Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LOrdhist.h"

#include <array>

namespace
{

// Each of these two texts is both the caption of a group box and the pszGroup of the controls in
// it, so one constant keeps the two equal.
constexpr const char* kOrderDates = "Order dates";
constexpr const char* kDateRange = "Date range";
// The code of the total row; '{' sorts after every class letter.
constexpr const char* kTotalCode = "{{";

// The date range controls start disabled because no radio button is chosen yet; OnRange enables
// them.
const DLGITEM s_aItems19203[] = {
    {.nID = IDC_192_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_192_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_1192_DATES_BOX, .nKind = DLG_GROUPBOX, .pszText = kOrderDates},
    {.nID = IDC_1192_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "All dates", .dwStyle = WS_GROUP,
     .pszGroup = kOrderDates},
    {.nID = IDC_1192_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Range of dates",
     .pszGroup = kOrderDates},
    {.nID = IDC_1192_RANGE_BOX, .nKind = DLG_GROUPBOX, .pszText = kDateRange, .dwStyle = WS_DISABLED},
    {.nID = IDC_1192_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .pszTip = "The start of the range",
     .dwStyle = WS_DISABLED, .pszGroup = kDateRange},
    {.nID = IDC_1192_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDateRange},
    {.nID = IDC_1192_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .pszTip = "The end of the range",
     .dwStyle = WS_DISABLED, .pszGroup = kDateRange},
    {.nID = IDC_1192_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDateRange},
    {.nID = IDC_192_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .dwStyle = BS_DEFPUSHBUTTON | BS_ICON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_192_HELP, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_reg19203(IDD_CANCELORDER, "Cancelled orders: Reports: Acquisitions", s_aItems19203);

CDate DateOf(const CDateEdit& edit)
{
    CDate date;
    (void)edit.GetWindowText(date);
    return date;
}

// The percentage of fTotal that fPart makes up: 3 of 12 gives 25. A zero total gives 0 and avoids
// the division, as happens when no order was counted.
double Share(double fPart, double fTotal) { return fTotal == 0 ? 0.0 : fPart / fTotal * 100; }

} // namespace

CCancelOrderRptDlg::CCancelOrderRptDlg(CWnd* pParent, CPermission* pPermission, int nMode)
    : CReportDlg(IDD_CANCELORDER, pParent, kCancelOrderPrefix, "", 1, pPermission), m_nMode(nMode)
{
    MapCommand(IDC_192_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_1192_ALL, BN_CLICKED, &CCancelOrderRptDlg::OnAll);
    MapCommand(IDC_1192_RANGE, BN_CLICKED, &CCancelOrderRptDlg::OnRange);
    MapCommand(IDC_1192_FROM, EN_UPDATE, &CCancelOrderRptDlg::OnUpdateFrom);
    MapCommand(IDC_1192_TO, EN_UPDATE, &CCancelOrderRptDlg::OnUpdateTo);
    AddView(kOrdHistAlias, new COrdhistDate);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    // The base was given the cancelled orders prefix; the statistics replace it so that their own
    // layouts are used.
    if (m_nMode == 1)
        SetPrefix(kOrderStatPrefix);
}

// Both pointers are still null if InitDialog did not get as far as making them. The statistics
// table is closed before it is erased.
CCancelOrderRptDlg::~CCancelOrderRptDlg()
{
    if (m_pCancelled)
        m_pCancelled->Close();
    if (m_pClassStat)
    {
        m_pClassStat->Close();
        m_pClassStat->EraseTable(1);
    }
}

void CCancelOrderRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_192_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_1192_ALL, m_cAll);
    DDX_Control(pDX, IDC_1192_RANGE, m_cRange);
    DDX_Control(pDX, IDC_192_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_1192_FROM_LABEL, m_cFromLabel);
    DDX_Control(pDX, IDC_1192_TO_LABEL, m_cToLabel);
    DDX_Control(pDX, IDC_1192_FROM, m_cFrom);
    DDX_Control(pDX, IDC_1192_TO, m_cTo);
    DDX_Control(pDX, IDC_192_PRINT, m_cPrint);
    // DDX_Radio numbers the buttons from the one with WS_GROUP, so the order of the radio buttons
    // in the template decides which scope m_nScope stands for.
    DDX_Radio(pDX, IDC_1192_ALL, m_nScope);
}

// Exceptions are left to the dialog base: it reports them and ends the
// dialog with 3, since a dialog whose tables did not open must not print or
// purge through them.
int CCancelOrderRptDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // The template carries the title of the cancelled orders, so the statistics build their own in
    // the same order: item, submenu, menu.
    if (m_nMode == 1)
        SetWindowText(CText(IDS_1193_ITEM0, true) + ": " + CText(IDS_1193_SUBMENU0, true) + ": " +
                      CText(IDS_1193_MENU0, true));
    m_pCancelled = std::make_unique<CCanOrdRange>();
    m_pCancelled->MustUse(1, 1);
    m_pClassStat = std::make_unique<CClassStatView>();
    // Create reports failure by its result, so it is turned into an exception here to reach the
    // dialog base in the same way as the other failures.
    if (!m_pClassStat->Create())
        throw CQorException(0, CText(IDS_1193_NOTABLE, true).c_str());
    return nResult;
}

void CCancelOrderRptDlg::EnableDates(bool bEnable)
{
    for (int nID : {IDC_1192_RANGE_BOX, IDC_1192_FROM_LABEL, IDC_1192_FROM, IDC_1192_TO_LABEL, IDC_1192_TO})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
}

void CCancelOrderRptDlg::OnAll()
{
    // Brings m_nScope up to date with the click, since EnableWindow decides from it whether the
    // date fields may be enabled.
    UpdateData(TRUE);
    EnableDates(false);
}

void CCancelOrderRptDlg::OnRange()
{
    UpdateData(TRUE);
    EnableDates(true);
    // Must follow EnableDates, because a disabled window cannot take the focus.
    m_cFrom.SetFocus();
}

void CCancelOrderRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cAll.CWnd::EnableWindow(b);
    m_cRange.CWnd::EnableWindow(b);
    // Enabling the dialog again must not open the date fields while all dates are chosen, so they
    // also depend on the scope.
    const bool bDates = b && m_nScope == 1;
    m_cFrom.CWnd::EnableWindow(bDates);
    m_cTo.CWnd::EnableWindow(bDates);
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Printing needs what FormatNeeds asks for and, for a range, a From date. An empty To date does
// not block it, because PreReport fills that in.
void CCancelOrderRptDlg::Check()
{
    UpdateData(TRUE);
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(m_nScope != 1 || !DateOf(m_cFrom).IsEmpty(), {IDC_1192_FROM});
    EnablePrint(m_cPrint, needs);
}

// Gives both views the same scope, then probes the one that the mode reports on. Any scope other
// than 1, including none chosen, means all dates. Returning false ends the preparation before the
// base's PreReport is reached.
bool CCancelOrderRptDlg::PreReport()
{
    UpdateData(TRUE);
    m_strCriteria.Empty();
    CDBViewOuter* pHistory = GetView(kOrdHistAlias);
    if (!m_pCancelled || !pHistory)
        return false;
    const bool bRange = m_nScope == 1;
    if (bRange)
    {
        m_pCancelled->SetFilter(true);
        m_dateFrom = DateOf(m_cFrom);
        m_dateTo = DateOf(m_cTo);
        // An empty To date means a single day: From 5 March alone becomes 5 March to 5 March. The
        // date is also written back, so that the user sees the range in use.
        if (m_dateTo.IsEmpty())
        {
            m_dateTo = m_dateFrom;
            m_cTo.SetWindowText(m_dateTo);
        }
        // With both ends compared in PassFilter, a From date later than the To date lets no item
        // pass, and the cancelled orders then end at the message below.
        m_pCancelled->SetDateRange(m_dateFrom, m_dateTo);
        m_strCriteria = CText(IDS_1192_DATES_ORDERED, true) + " " + m_dateFrom.Export(-2) + " - " + m_dateTo.Export(-2);
    }
    else
        m_pCancelled->SetFilter(false);
    m_pCancelled->SetAbortPtr(GetAbortPtr());
    // The history is bounded by exported date texts, not by a filter as the cancelled items are.
    // Both must get the same range. Without a range the limits are set as well, so none remain
    // from an earlier run.
    pHistory->SetRestrictLower(bRange ? m_dateFrom.Export(-1).c_str() : "");
    pHistory->SetRestrictUpper(bRange ? m_dateTo.Export(-1).c_str() : "");
    CDBViewOuter& first = m_nMode == 2 ? static_cast<CDBViewOuter&>(*m_pCancelled) : *pHistory;
    // GoTop fails when no record lies within the scope; the user is then told so and nothing is
    // printed.
    if (first.GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_192_NOTHING, true), CText(IDS_192_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Walks the view with the filter that PreReport set, so it must run before that filter is switched
// off. The caller makes sure that m_pCancelled is set.
void CCancelOrderRptDlg::PurgePrinted()
{
    CWaitScope wait(*this);
    CCanOrdRange& items = *m_pCancelled;
    try
    {
        // The purge is one action: every printed item goes, or none.
        CDBTransaction transaction("purge the cancelled order items");
        for (int bOn = items.GoTop(); bOn; bOn = items.Skip(1))
        {
            CRecordLock lock(items, 1);
            // Deletion is tested under the lock, since another user could remove the item until
            // the lock was held. Skipping an item leaves it in place and does not undo the others.
            if (!lock.IsLocked() || items.IsDeleted())
                continue;
            CLogFileScope log(items, items.GetString("BRLK", 1).c_str());
            // An item whose change log cannot be opened is kept, so no deletion goes unlogged.
            if (!log.IsOpen())
                continue;
            items.Delete();
            log.Close();
        }
        // A CQorException raised in the loop bypasses the commit. It is reported below and goes no
        // further, so PostReport can still reset the dialog.
        transaction.Commit();
    }
    catch (const CQorException& e)
    {
        e.ReportError();
    }
}

void CCancelOrderRptDlg::PostReport()
{
    // The purge has to come before the resets below: with the filter already off it would walk all
    // cancelled items, not just those of the printed range.
    if (m_nMode == 2 && m_pCancelled &&
        MessageBoxA(CText(IDS_1192_PURGE, true), CText(IDS_1192_ORDERS, true), MB_YESNO) == IDYES)
        PurgePrinted();
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    // An index of -1 clears the selection of the combo box.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_nScope = 0;
    UpdateData(FALSE);
    // Setting the radio buttons from code sends no click, so OnAll does not run and the date
    // controls are disabled here.
    EnableDates(false);
    if (m_pCancelled)
        m_pCancelled->SetFilter(false);
    if (CDBViewOuter* pHistory = GetView(kOrdHistAlias))
    {
        pHistory->SetRestrictLower("");
        pHistory->SetRestrictUpper("");
    }
    CReportDlg::PostReport();
}

// Sums the history in memory first and writes the rows afterwards, because the shares need the
// final totals. If the run is aborted, the loop stops and the rows are written from what was
// counted so far.
void CCancelOrderRptDlg::FillClassStatistics(CClassStatView& view)
{
    // Titles, copies and cost per class letter, the total last.
    std::array<double, kClassCount + 1> aTitles{};
    std::array<double, kClassCount + 1> aCopies{};
    std::array<double, kClassCount + 1> aCost{};
    // Slots 0 to kClassCount - 1 belong to the class letters; the extra last slot holds the total.
    constexpr size_t nTotal = kClassCount;
    if (CDBViewOuter* pHistory = GetView(kOrdHistAlias))
    {
        CAbortPoll poll(GetAbortPtr());
        CText strPrevious;
        for (int bOn = pHistory->GoTop(); bOn && !poll.Aborted(); bOn = pHistory->Skip(1))
        {
            const CText strClass = pHistory->GetString("ResBRLK->CLASSN", 0);
            const CText strBrlk = pHistory->GetString("BRLK", 0);
            if (strClass.Trim().IsEmpty())
                continue;
            const int nIndex = ClassIndex(strClass.Upper().str()[0]);
            // A record whose first class character has no index is left out of the total too, so
            // the total row stays the sum of the letter rows.
            if (nIndex >= 0)
            {
                // A title counts when its BRLK differs from that of the record before. The
                // sequence 7, 7, 9, 7 gives 1 + 0 + 1 + 1 = 3, so records of one title count once
                // only while they are adjacent.
                const double fNew = strBrlk != strPrevious ? 1 : 0;
                const double fCopies = static_cast<double>(pHistory->GetLong("QUANTITY"));
                const double fCost = pHistory->GetDouble("COST");
                for (size_t n : {static_cast<size_t>(nIndex), nTotal})
                {
                    aTitles[n] += fNew;
                    aCopies[n] += fCopies;
                    aCost[n] += fCost;
                }
            }
            strPrevious = strBrlk;
        }
    }
    // The view may still hold the rows of an earlier request, which would otherwise stand beside
    // the new ones.
    view.Zap();
    view.ReIndex(-1, nullptr);
    for (size_t n = 0; n <= nTotal; ++n)
    {
        // A row that cannot be appended is left out, and the remaining rows are still written.
        if (!view.AppendBlank())
            continue;
        const bool bTotal = n == nTotal;
        // Slot n is labelled with letter n of kClassLetters, so ClassIndex must number the letters
        // in that same order.
        view.Replace("CODE", bTotal ? CText(kTotalCode) : CText(kClassLetters).Mid(static_cast<int>(n), 1));
        view.Replace("RESOURCE", aTitles[n]);
        view.Replace("COPIES", aCopies[n]);
        view.Replace("COST", aCost[n]);
        // The total row shows 100 even when nothing was counted, while the letter rows then show
        // 0. With 8 titles in all, a letter with 2 of them shows 25.
        view.Replace("RESPCNT", bTotal ? 100.0 : Share(aTitles[n], aTitles[nTotal]));
        view.Replace("COPYPCNT", bTotal ? 100.0 : Share(aCopies[n], aCopies[nTotal]));
        view.Replace("COSTPCNT", bTotal ? 100.0 : Share(aCost[n], aCost[nTotal]));
        view.ReplaceRecord();
    }
}

CDBViewOuter* CCancelOrderRptDlg::GetDBFile(const char* pszName)
{
    const CText strName(pszName ? pszName : "");
    if (m_pClassStat && strName == kClassDataAlias)
        return m_pClassStat.get();
    // Both names lead to the same view, but only this one recalculates it, and does so on each
    // request. A layout must therefore ask for it before it walks the rows as kClassDataAlias.
    if (m_pClassStat && strName == kClassChinaAlias)
    {
        FillClassStatistics(*m_pClassStat);
        return m_pClassStat.get();
    }
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    // Reached only when the base does not know the name; a name unknown here as well gives null.
    return strName == kCancelledOrdersAlias ? m_pCancelled.get() : nullptr;
}

CText CCancelOrderRptDlg::Retrieve(const char* pszName)
{
    const CText strName(pszName ? pszName : "");
    if (strName == "CRITERIA")
        return m_strCriteria;
    if (strName != "CLASSIFICATION_DESC")
        return CReportDlg::Retrieve(pszName);
    // Without a current row there is no code to describe, so the text is empty.
    if (!m_pClassStat || m_pClassStat->RecNo() < 0)
        return CText();
    const CText strCode = m_pClassStat->GetString("CODE", 1);
    if (strCode == kTotalCode)
        return CText(IDS_1193_TOTAL, true);
    const int nIndex = ClassIndex(strCode.IsEmpty() ? '\0' : strCode.str()[0]);
    // A code outside the class letters has no description and is returned as it stands.
    if (nIndex < 0)
        return strCode;
    // The text id is counted from the letter itself and not from nIndex, so it does not depend on
    // the order of kClassLetters. Letter C takes 19240 + 2 = 19242.
    return strCode + " " + CText(IDS_1193_CLASS_A + static_cast<UINT>(strCode.str()[0] - 'A'), true);
}
