// The daily reconciliation report dialog and its template; see
// DailyReconciliationDlg.h.
#include "circfiles/DailyReconciliationDlg.h"

#include "circfiles/FineLogByUser.h"
#include "circfiles/ReceiptTexts.h"
#include "circfiles/UserView.h"

#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "QORDB32/TableDef.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LCostType.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LReceipt.h"

#include <strings.h>

namespace
{
constexpr const char* kPrefix = "DRECOR";
// These two times fill the open end when only one end of the daily time window is entered.
constexpr const char* kDayEnd = "23:59:59";
constexpr const char* kDayStart = "00:00:00";
// Upper bound of the record number filter set on m_pOperators, the view that fills the user combo.
constexpr long kLastUser = 100;

// The end date and both times start disabled; EnableRange opens them once a first day is entered,
// since PreReport applies no range without one.
const DLGITEM s_aItems135[] = {
    {.nID = IDC_RECON_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_RECON_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "User\nThe user to report on; empty for all"},
    {.nID = IDC_RECON_USER, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWN | ES_UPPERCASE},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "From"},
    {.nID = IDC_RECON_FROM, .nKind = DLG_DATEEDIT, .pszTip = "The first day"},
    {.nID = IDC_RECON_FROM_TIME, .nKind = DLG_EDIT, .pszTip = "Start of the daily time window (HH:MM:SS)",
     .dwStyle = WS_DISABLED},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "To"},
    {.nID = IDC_RECON_TO, .nKind = DLG_DATEEDIT, .pszTip = "The last day", .dwStyle = WS_DISABLED},
    {.nID = IDC_RECON_TO_TIME, .nKind = DLG_EDIT, .pszTip = "End of the daily time window (HH:MM:SS)",
     .dwStyle = WS_DISABLED},
    {.nID = IDC_RECON_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print the report now",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel"},
    {.nID = IDC_RECON_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg135(IDD_DAILY_RECONCILIATION, "Daily reconciliation: Reports: Circulation", s_aItems135);

// Width of the fines log's user code.
int UserWidth()
{
    for (const SFieldDef& field : CFineLogByUser::Definition().aFields)
        if (strcasecmp(field.pszName, "USER") == 0)
            return field.nWidth;
    return 0;
}

// Trimming makes a field that holds only blanks count as empty, which the enabling rules and
// PreReport both rely on.
CText EditText(const CWnd& edit)
{
    return CText(edit.GetWindowTextString()).AllTrim();
}

// A text that does not read as a date counts as no date.
CDate DateOf(const CDateEdit& edit)
{
    CDate date;
    // On failure a fresh empty date is returned, not whatever the failed read may have left in the
    // local one.
    if (!edit.GetWindowText(date))
        return CDate();
    return date;
}

CText Amount(double d)
{
    CText str;
    str.FromDouble(d, 2);
    return str;
}

// A code without a total and a total of zero both give an empty text, so the layout line for that
// code stays blank instead of showing 0.00.
CText TotalOf(const std::map<CText, double>& map, const CText& strCode)
{
    const auto it = map.find(strCode);
    return it == map.end() || it->second == 0 ? CText() : Amount(it->second);
}
} // namespace

// Two separate views of the fines log are needed: m_pUsers steps from user to user while
// m_pEntries steps through the payments of one of them. With a single view, reading the payments
// would move the user position.
CDailyReconciliationDlg::CDailyReconciliationDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_DAILY_RECONCILIATION, pParent, kPrefix, "", 1, pPermission), m_pEntries(new CFineLogByUser),
      m_pUsers(new CFineLogByUser), m_pOperators(new CUserView)
{
    MapCommand(IDC_RECON_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_RECON_FROM, EN_UPDATE, &CDailyReconciliationDlg::OnUpdateFrom);
    MapCommand(IDC_RECON_TO, EN_UPDATE, &CDailyReconciliationDlg::OnUpdateTo);

    // Retrieve and GetDBFile find these views by name, so the names "COSTEVENT", "COSTTYPE" and
    // "PAYMETHOD" must stay the same as those passed to GetView.
    AddView("RECEIPTNO", new CReceiptNo);
    AddView("COSTTYPE", new CLCostType);
    AddView("COSTEVENT", new CCstEventEvent);
    AddView("PAYMETHOD", new CALUCodes('Q'));
    AddView("LBORRCAT", new CLBorrCat);
    m_pEntries->SetAbortPtr(GetAbortPtr());
    m_pUsers->SetAbortPtr(GetAbortPtr());
    // One record per user: on the code's whole width, or users whose codes
    // begin alike ("AB", "ABC") would be taken for one.
    m_pUsers->SetUnique(UserWidth());
    m_pOperators->SetRecNoFilter(1, 1, kLastUser);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base class reaches the format combo and the animation through these pointers, which
    // refer to members and so stay valid as long as the dialog does.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CDailyReconciliationDlg::~CDailyReconciliationDlg()
{
    // Only the three views created in the initializer list are deleted here; those handed to
    // AddView are not.
    delete m_pEntries;
    delete m_pUsers;
    delete m_pOperators;
}

void CDailyReconciliationDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RECON_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_RECON_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_RECON_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_RECON_USER, m_cUser);
    DDX_Control(pDX, IDC_RECON_FROM, m_cFrom);
    DDX_Control(pDX, IDC_RECON_FROM_TIME, m_cFromTime);
    DDX_Control(pDX, IDC_RECON_TO, m_cTo);
    DDX_Control(pDX, IDC_RECON_TO_TIME, m_cToTime);
}

int CDailyReconciliationDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CDailyReconciliationDlg::PostInitDialog()
{
    // The view has to be open before Fill reads it. A failure to open is ignored, so the dialog
    // still comes up and a user code can be typed in.
    if (!m_pOperators->IsOpen())
        (void)m_pOperators->Use(0, 1);
    m_cUser.SetView(m_pOperators);
    m_cUser.SetCodeField("INIT");
    m_cUser.SetDescField("INIT");
    m_cUser.Fill();
    CReportDlg::PostInitDialog();
    // A single format is preselected to spare the user the choice; with several, none is picked
    // here. This comes before Check, so that the state of the print button takes the selection
    // into account.
    if (m_cReportCombo.GetCount() == 1)
        m_cReportCombo.SetCurSel(0);
    Check();
}

// Enables the range fields in steps: the last day and the start time need a first day, and the end
// time needs a start time as well. With bEnable false all three are disabled.
void CDailyReconciliationDlg::EnableRange(bool bEnable)
{
    const bool bFrom = bEnable && !EditText(m_cFrom).IsEmpty();
    m_cTo.CWnd::EnableWindow(bFrom);
    m_cFromTime.CWnd::EnableWindow(bFrom);
    m_cToTime.CWnd::EnableWindow(bFrom && !EditText(m_cFromTime).IsEmpty());
}

void CDailyReconciliationDlg::OnUpdateFrom()
{
    // The date control handles its own update first, so that the text tested afterwards is the one
    // it has settled on.
    m_cFrom.OnUpdate();
    EnableRange(!m_bBusy);
}

void CDailyReconciliationDlg::OnUpdateTo()
{
    m_cTo.OnUpdate();
    m_cToTime.CWnd::EnableWindow(!m_bBusy && !EditText(m_cFrom).IsEmpty());
}

void CDailyReconciliationDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The qualified CWnd:: calls enable the plain window and bypass any override in the control
    // classes.
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cUser.CWnd::EnableWindow(b);
    m_cFrom.CWnd::EnableWindow(b);
    const bool bFrom = b && !EditText(m_cFrom).IsEmpty();
    m_cTo.CWnd::EnableWindow(bFrom);
    m_cFromTime.CWnd::EnableWindow(bFrom);
    m_cToTime.CWnd::EnableWindow(bFrom);
    // Touches the print button only when it is enabled, turning it off during a run. A disabled
    // button is left alone, since enabling it is up to Check.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CDailyReconciliationDlg::Check()
{
    EnablePrint(m_cPrint, FormatNeeds());
}

CText CDailyReconciliationDlg::UserText() const
{
    return EditText(m_cUser);
}

// Both views live as long as the dialog, so a user or range left on them would carry over into the
// next report. PreReport calls this before setting its own limits and again when it finds nothing,
// PostReport once the report is done.
void CDailyReconciliationDlg::ClearRestrictions()
{
    for (CFineLogByUser* pView : {m_pEntries, m_pUsers})
    {
        pView->SetRange(CDate(), "", CDate(), "");
        pView->SetRangeOn(false);
        pView->ClearKeyPrefixes();
    }
}

// Turns the entries into limits on both views, then makes sure there is something to print. Both
// views need the same limits, or users without a payment in the range would be listed.
bool CDailyReconciliationDlg::PreReport()
{
    const CText strUser = UserText();
    const CDate dateFrom = DateOf(m_cFrom);
    CDate dateTo = DateOf(m_cTo);
    CText strTimeFrom = EditText(m_cFromTime);
    CText strTimeTo = EditText(m_cToTime);
    // A first day alone means that one day: from 3 May with no last day covers 3 May to 3 May.
    if (!dateFrom.IsEmpty() && dateTo.IsEmpty())
        dateTo = dateFrom;
    // Completes a half-entered window: 09:00:00 with no end becomes 09:00:00 to 23:59:59, and an
    // end of 12:00:00 alone becomes 00:00:00 to 12:00:00. If both are empty they stay empty.
    if (!strTimeFrom.IsEmpty() && strTimeTo.IsEmpty())
        strTimeTo = kDayEnd;
    else if (strTimeFrom.IsEmpty() && !strTimeTo.IsEmpty())
        strTimeFrom = kDayStart;

    ClearRestrictions();
    for (CFineLogByUser* pView : {m_pEntries, m_pUsers})
    {
        if (!strUser.IsEmpty())
            pView->SetKeyPrefix(0, strUser.c_str());
        // Without a first day no range is set at all, so a last day or times entered alone have no
        // effect.
        if (!dateFrom.IsEmpty())
        {
            pView->SetRange(dateFrom, strTimeFrom.c_str(), dateTo, strTimeTo.c_str());
            pView->SetRangeOn(true);
        }
    }
    // Tested on the payments before the base class starts the report. The message leaves the
    // entries in the dialog as they are, so they can be corrected and tried again.
    if (!m_pEntries->GoTop())
    {
        MessageBoxA(CText(IDS_RECEIPT_NOTHING, true), CText(IDS_RECEIPT_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
        ClearRestrictions();
        return false;
    }
    return CReportDlg::PreReport();
}

void CDailyReconciliationDlg::PostReport()
{
    m_cReportCombo.SetCurSel(-1);
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    m_cFromTime.SetWindowText("");
    m_cToTime.SetWindowText("");
    // The combo accepts typed text, so its text is cleared as well as its selection.
    m_cUser.ClearSelection();
    m_cUser.SetWindowText("");
    if (m_cReportCombo.GetCount() == 1)
        m_cReportCombo.SetCurSel(0);
    ClearRestrictions();
    CReportDlg::PostReport();
}

// Asks the base class first; the names handled here are those it does not know.
CDBViewOuter* CDailyReconciliationDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (!pszName)
        return nullptr;
    if (strcasecmp(pszName, "USER") == 0)
        return m_pUsers;
    if (strcasecmp(pszName, "FINELOG") == 0)
    {
        // Narrows the payments to the user at whom m_pUsers stands, replacing the prefix set by
        // PreReport, so the layout has to be positioned on a "USER" record before it asks for
        // "FINELOG". The totals start again from zero here, and therefore hold one user's figures
        // at a time.
        m_pEntries->SetKeyPrefix(0, m_pUsers->GetString("USER").c_str());
        m_mapCostTypeTotals.clear();
        m_mapPayMethodTotals.clear();
        m_dTotal = 0;
        return m_pEntries;
    }
    return nullptr;
}

// Supplies the computed fields of the layout. The totals are built up as a side effect of reading
// "AMOUNT", so the layout has to print a user's payments before his totals and must read "AMOUNT"
// exactly once per payment.
CText CDailyReconciliationDlg::Retrieve(const char* pszName)
{
    if (!pszName)
        return CReportDlg::Retrieve(pszName);
    const auto is = [pszName](const char* psz) { return strcasecmp(pszName, psz) == 0; };
    if (is("AMOUNT"))
    {
        // A payment without its receipt returns before anything is added, so it is in none of the
        // totals.
        if (m_pEntries->GetString("Receipt->RECEIPT").IsEmpty())
            return CText(IDS_RECON_DELETED, true);
        const double dAmount = m_pEntries->GetDouble("AMOUNT");
        // The grand total takes every amount, while the two maps take positive ones only. Payments
        // of 5.00 and -2.00 give a total of 3.00, but 5.00 under their cost type and payment
        // method.
        m_dTotal += dAmount;
        if (dAmount > 0)
        {
            CDBViewOuter* pEvents = GetView("COSTEVENT");
            const CText strEvent = m_pEntries->GetString("ORIGEVENT", 0);
            // The cost type is found through the charge type of the payment. If that belongs to no
            // cost type, the amount still counts under its payment method, so the cost type totals
            // can add up to less.
            if (pEvents && pEvents->Seek(pEvents->Key(strEvent.c_str()).c_str()))
                m_mapCostTypeTotals[pEvents->GetString("COSTTYPE")] += dAmount;
            m_mapPayMethodTotals[m_pEntries->GetString("Receipt->PAYMETHOD")] += dAmount;
        }
        return Amount(dAmount);
    }
    if (is("COSTTYPE") || is("COSTTYPE_AMOUNT"))
    {
        CDBViewOuter* pCostTypes = GetView("COSTTYPE");
        // A negative record number means that the view stands on no record, so there is no code to
        // look up.
        if (!pCostTypes || pCostTypes->RecNo() < 0)
            return CText();
        const CText strCode = pCostTypes->GetString("COSTTYPE");
        const CText strTotal = TotalOf(m_mapCostTypeTotals, strCode);
        if (is("COSTTYPE_AMOUNT"))
            return strTotal;
        // The code is printed only along with an amount, so cost types without payments to this
        // user leave their line blank.
        return strTotal.IsEmpty() ? CText() : strCode;
    }
    if (is("PAYMETHOD") || is("PAYMETHOD_AMOUNT"))
    {
        CDBViewOuter* pMethods = GetView("PAYMETHOD");
        if (!pMethods || pMethods->RecNo() < 0)
            return CText();
        const CText strCode = pMethods->GetString("CODE");
        // The empty method has a line of its own (NO_PAYMENT_TYPE).
        const CText strTotal = strCode.IsEmpty() ? CText() : TotalOf(m_mapPayMethodTotals, strCode);
        if (is("PAYMETHOD_AMOUNT"))
            return strTotal;
        return strTotal.IsEmpty() ? CText() : CText(IDS_RECON_TOTAL, true) + " " + pMethods->GetString("DESC");
    }
    if (is("TOTAL_AMOUNT"))
        return Amount(m_dTotal);
    if (is("TOTAL_PAYMETHOD_AMOUNT"))
    {
        double dSum = 0;
        // Adds up all methods, including payments without one, which are kept under the empty
        // code. As the map holds positive amounts only, this can differ from "TOTAL_AMOUNT".
        for (const auto& [strCode, dAmount] : m_mapPayMethodTotals)
            dSum += dAmount;
        return Amount(dSum);
    }
    if (is("NO_PAYMENT_TYPE") || is("NO_PAYMENT_TYPE_AMOUNT"))
    {
        const CText strTotal = TotalOf(m_mapPayMethodTotals, CText());
        if (is("NO_PAYMENT_TYPE_AMOUNT"))
            return strTotal;
        return strTotal.IsEmpty() ? CText() : CText(IDS_RECON_NO_PAYMENT_TYPE, true);
    }
    return CReportDlg::Retrieve(pszName);
}

bool CDailyReconciliationDlg::OpenViews()
{
    if (!CReportDlg::OpenViews())
        return false;
    // Views that are already open are left as they are, so this can be called again for a later
    // report.
    for (CFineLogByUser* pView : {m_pEntries, m_pUsers})
        if (!pView->IsOpen() && !pView->Use(0, 1))
            return false;
    return true;
}
