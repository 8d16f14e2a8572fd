// The claims for late orders dialog and its template.
#include "LateOrderRptDlg.h"

#include "Kel192Ids.h"
#include "LateOrderView.h"
#include "LateSuppCode.h"
#include "LateSuppName.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/Locker.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LOrder.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/LWish.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace
{

// Each of these captions serves as the text of a group box and as the pszGroup of the items inside
// it, so the two uses must stay the same string.
constexpr const char* kSuppliers = "Suppliers";
constexpr const char* kRange = "Supplier range";
constexpr const char* kRestrictions = "Restrictions";

// The range controls and Print start disabled, which matches m_nRadio starting at -1: OnRange
// enables the range controls, and Check decides about Print.
const DLGITEM s_aItems19201[] = {
    {.nID = IDC_192_FORMAT, .nKind = DLG_COMBO, .pszText = "Claim format", .pszTip = "Select a claim format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the claims are printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_192_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_192_SUPPLIERS, .nKind = DLG_GROUPBOX, .pszText = kSuppliers},
    {.nID = IDC_192_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Claim for all suppliers",
     .pszGroup = kSuppliers},
    {.nID = IDC_192_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Claim for a range of suppliers",
     .pszGroup = kSuppliers},
    {.nID = IDC_192_RANGE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kRange, .dwStyle = WS_DISABLED},
    {.nID = IDC_192_NAMES, .nKind = DLG_STATIC, .pszText = "Names", .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_192_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .pszTip = "The start of the range",
     .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_192_FROM, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_192_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .pszTip = "The end of the range",
     .dwStyle = WS_DISABLED,
     .pszGroup = kRange},
    {.nID = IDC_192_TO, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kRange},
    {.nID = IDC_192_UNPRINTED, .nKind = DLG_CHECK, .pszText = "Unprinted only",
     .pszTip = "Print only claims not previously printed"},
    {.nID = IDC_192_MESSAGE, .nKind = DLG_EDIT, .pszText = "Message to print",
     .pszTip = "The text of the claim message",
     .dwStyle = ES_MULTILINE | WS_VSCROLL, .cy = 36},
    {.nKind = DLG_GROUPBOX, .pszText = kRestrictions},
    {.nID = IDC_192_EMAIL, .nKind = DLG_COMBO, .pszText = "E-mail restriction",
     .pszTip = "Limit notices to items matching this e-mail restriction", .dwStyle = CBS_DROPDOWNLIST,
     .pszGroup = kRestrictions},
    {.nID = IDC_192_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Print: Output the claims now",
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_192_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg19201(IDD_LATEORDER, "Claims for Late Orders: Acquisitions: Kel", s_aItems19201);

// The controls that follow the Range choice. The template disables these same six, so a range
// control added there belongs here too, or it stays disabled.
constexpr int aRangeControls[] = {IDC_192_RANGE_GROUP, IDC_192_NAMES, IDC_192_FROM_LABEL,
                                  IDC_192_TO_LABEL,    IDC_192_FROM,  IDC_192_TO};

} // namespace

// Registers views and commands but opens no table: that waits for InitDialog or a run. The names
// given to AddView are the ones GetView is asked for later, so a changed alias must change in both
// places.
CLateOrderRptDlg::CLateOrderRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_LATEORDER, pParent, kLateOrderPrefix, "", 1, pPermission)
{
    MapCommand(IDC_192_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_192_ALL, BN_CLICKED, &CLateOrderRptDlg::OnAll);
    MapCommand(IDC_192_RANGE, BN_CLICKED, &CLateOrderRptDlg::OnRange);
    AddView("LLOCATN", new CLLocatn);
    // Suppliers() casts the view of this alias back to CLateSuppName without a check, so the type
    // added here and that cast must change together. CompleteDueDates does the same with
    // CLateSuppCode.
    AddView(kLateOrderAlias, new CLateSuppName);
    AddView("PHYSICAL SUPPLR", new CLSupplr);
    AddView("PHYSICAL OVERFLOW", new CLOverFlw);
    AddView("PHYSICAL BIBRES", new CLBibres);
    AddView("PHYSICAL BARITEM", new CLBaritem);
    AddView("PHYSICAL AUTCAT", new CLAutCat);
    AddView("PHYSICAL AUTHOR", new CLAuthor);
    AddView(kOrderAlias, new COrderSupcode);
    AddView("PHYSICAL PUBLISH", new CLPublish);
    AddView(kOrderedAlias, new CWishTBRLK);
    AddView(kSupplierCodeAlias, new CLateSuppCode);
    // These two views belong to the dialog and are not added with AddView. GetDBFile hands out the
    // first by name, and MarkClaimed moves and writes the second without moving the view
    // registered as kOrderedAlias.
    m_pLateOrders = std::make_unique<CLateOrderView>();
    m_pItems = std::make_unique<CLWish>();
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CLateOrderRptDlg::~CLateOrderRptDlg()
{
    // Also covers a dialog that is closed without a finished run, where PostReport has not put the
    // directory back.
    RestoreDirectory();
    m_pLateOrders->Close();
    m_pLateOrders->EraseTable(1);
    m_pItems->Close();
}

void CLateOrderRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_192_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_192_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_192_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_192_UNPRINTED, m_cUnprinted);
    DDX_Control(pDX, IDC_192_ALL, m_cAll);
    DDX_Control(pDX, IDC_192_RANGE, m_cRange);
    DDX_Control(pDX, IDC_192_FROM, m_cFrom);
    DDX_Control(pDX, IDC_192_TO, m_cTo);
    DDX_Control(pDX, IDC_192_MESSAGE, m_cMessage);
    DDX_Control(pDX, IDC_192_EMAIL, m_cEmail);
}

int CLateOrderRptDlg::InitDialog()
{
    // With an error_code, current_path returns an empty path on failure instead of throwing, and
    // RestoreDirectory then does nothing.
    std::error_code error;
    m_strSavedDirectory = std::filesystem::current_path(error).string();
    if (!m_pLateOrders->Create())
    {
        // The controls are not bound yet: the dialog closes as it is.
        MessageBoxA(CText(IDS_192_NOTABLE, true), CText(IDS_192_NOTABLE_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // A table that cannot be opened ends the dialog through the base, which
    // reports why.
    m_pItems->MustUse(1, 1);
    CompleteDueDates();
    m_cMessage.LimitText(kMessageLimit);
    m_cUnprinted.SetCheck(BST_CHECKED);
    // The position of each entry is its meaning: CollectLateLines passes the selected index to
    // SetEmailRestriction, where 0 is no restriction, 1 with an address and 2 without. Clearing
    // the list first makes the count start at 0, and a new entry in between would shift the
    // others.
    m_cEmail.ResetContent();
    m_cEmail.AddString("");
    m_cEmail.AddString(CText(IDS_192_WITH_EMAIL, true));
    m_cEmail.AddString(CText(IDS_192_WITHOUT_EMAIL, true));
    m_cEmail.SetCurSel(0);
    return nResult;
}

// Walks the items of type O and fills in those whose DUE is empty. An item is left as it is when
// its supplier or order is not found, or when its log or lock cannot be had; as its date is still
// empty, it is tried again the next time the dialog opens.
void CLateOrderRptDlg::CompleteDueDates()
{
    // The views the layouts read are opened read only when a run starts;
    // these three are opened here, before any run, and stay as opened.
    CDBViewOuter* pItems = GetView(kOrderedAlias);
    CDBViewOuter* pOrders = GetView(kOrderAlias);
    auto* pSuppliers = static_cast<CLateSuppCode*>(GetView(kSupplierCodeAlias));
    pItems->MustUse(1, 1);
    pSuppliers->MustUse(0, 1);
    pOrders->MustUse(0, 1);
    // With the filter off, PassFilter does not consult the code views, so an item's supplier is
    // not turned away by them.
    pSuppliers->SetFilter(false);
    // The completion is one action: every due date it gives is written, or
    // none. It begins with the first date to write.
    std::optional<CDBTransaction> transaction;
    // The seek goes to the first item of type O and the loop stops at the first of another type,
    // which relies on the view's order keeping the items of one type together.
    for (int bOn = pItems->Seek(pItems->Key("O").c_str()); bOn && pItems->GetString("TYPE", 1) == "O";
         bOn = pItems->Skip(1))
    {
        if (!pItems->GetDate("DUE").IsEmpty())
            continue;
        const CText strSupCode = pItems->GetString("SUPCODE", 1);
        if (!pSuppliers->Seek(pSuppliers->Key(strSupCode.c_str()).c_str()))
            continue;
        if (!pOrders->Seek(pOrders->Key(strSupCode.c_str(), pItems->GetString("ORDERNO", 1).c_str()).c_str()))
            continue;
        if (!transaction)
            transaction.emplace("complete the due dates of ordered items");
        // The log is declared before the lock, so at the end of each pass the lock is released
        // first and the log closes after it.
        CLogFileScope log(*pItems, pItems->GetString("BRLK", 1).c_str());
        if (!log.IsOpen())
            continue;
        // Read again under the lock: another desk may have given it a date.
        CRecordLock lock(*pItems, 1);
        if (!lock.IsLocked() || pItems->IsDeleted() || !pItems->GetDate("DUE").IsEmpty())
            continue;
        // DUE takes the order's date as it stands and the lead time goes to DELIVERY; the late
        // test in CollectLateLines reads DUE alone.
        pItems->Replace("DUE", pOrders->GetDate("DATE"));
        pItems->Replace("DELIVERY", pSuppliers->GetLong("LEAD"));
        pItems->ReplaceRecord();
    }
    if (transaction)
        transaction->Commit();
}

// A view that is not there comes back as null, since the cast keeps null, and the callers test for
// it.
CLateSuppName* CLateOrderRptDlg::Suppliers()
{
    return static_cast<CLateSuppName*>(GetView(kLateOrderAlias));
}

// Called after a run and again from the destructor, so it can run twice. A failure to change back
// lands in the error_code and is ignored, not thrown.
void CLateOrderRptDlg::RestoreDirectory() const
{
    if (m_strSavedDirectory.empty())
        return;
    std::error_code error;
    std::filesystem::current_path(m_strSavedDirectory, error);
}

void CLateOrderRptDlg::EnableRange(bool bEnable)
{
    for (int nID : aRangeControls)
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
}

// Sets both buttons from m_nRadio, so callers change that first. At -1 both are cleared, which is
// how PostReport takes the choice back.
void CLateOrderRptDlg::ShowRadio()
{
    m_cAll.SetCheck(m_nRadio == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_cRange.SetCheck(m_nRadio == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CLateOrderRptDlg::OnAll()
{
    m_nRadio = 0;
    ShowRadio();
    EnableRange(false);
    Check();
}

void CLateOrderRptDlg::OnRange()
{
    m_nRadio = 1;
    ShowRadio();
    EnableRange(true);
    // A disabled window cannot take the focus, so this has to follow EnableRange.
    m_cFrom.SetFocus();
    Check();
}

void CLateOrderRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    m_cMessage.CWnd::EnableWindow(b);
    m_cAll.CWnd::EnableWindow(b);
    m_cRange.CWnd::EnableWindow(b);
    m_cEmail.CWnd::EnableWindow(b);
    // The range controls come back only if Range is the current choice; with All or no choice they
    // stay disabled even when the rest is enabled.
    EnableRange(b && m_nRadio == 1);
    // This can turn Print off but not on: a Print button that is already disabled is left alone,
    // and Check is what enables it again.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// From is asked for only once a scope is chosen, and then only for Range. An empty To is no
// obstacle, because CollectLateLines fills it in from From.
void CLateOrderRptDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    if (needs.Need(m_nRadio >= 0, {IDC_192_ALL, IDC_192_RANGE}))
        (void)needs.Need(m_nRadio == 0 || !GetDlgItemText(IDC_192_FROM).IsEmpty(), {IDC_192_FROM});
    (void)needs.Need(!GetDlgItemText(IDC_192_MESSAGE).IsEmpty(), {IDC_192_MESSAGE});
    EnablePrint(m_cPrint, needs);
}

// Works in two steps: it copies the late items into the temporary table, then sets up the supplier
// view so that its filter looks codes up in that table. PreReport calls it with the claims lock
// held, as the table is emptied and refilled here.
void CLateOrderRptDlg::CollectLateLines(CDBViewOuter& items, CLateSuppName& suppliers)
{
    const bool bUnprinted = m_cUnprinted.GetCheck() == BST_CHECKED;
    CLateOrderView& lines = *m_pLateOrders;
    // GetDBFile may have left the table restricted to the last supplier of an earlier run.
    lines.SetRestrictTo("", nullptr);
    // The lines of a run are written in one transaction of their table, not
    // a commit each: a commit cost more than the line it wrote.
    CDBTransaction transaction(lines, "collect the late order items");
    lines.Zap();
    lines.Pack();
    // An item without a due date is not late: the empty date would sort
    // before today.
    const CDate today = CDate::GetSysDate();
    items.SetKeyPrefix(0, "O");
    for (int bOn = items.GoTop(); bOn; bOn = items.Skip(1))
    {
        const CDate due = items.GetDate("DUE");
        // Late means due before today: on 10 March an item due on the 9th is taken and one due on
        // the 10th is not. With the box checked, items already marked CLAIMED are passed over as
        // well.
        if (due.IsEmpty() || !(due < today) || (bUnprinted && items.GetBool("CLAIMED")))
            continue;
        if (!lines.AppendBlank())
            break;
        // The code is copied untrimmed, because the table's Key returns a value unchanged and both
        // Seek and the comparison in MarkClaimed work at full width.
        lines.Replace("SUPCODE", items.GetString("SUPCODE", 0));
        lines.Replace("BRLK", items.GetString("BRLK", 0));
        lines.Replace("ORDERNO", items.GetString("ORDERNO", 0));
        lines.Replace("COST", items.GetDouble("COST"));
        lines.Replace("QUANTITY", items.GetLong("QUANTITY"));
        // The record number is the way back from a line to its item: MarkClaimed goes to it
        // directly, so the items must not be renumbered between collection and marking.
        lines.Replace("RECNO", items.RecNo());
        lines.ReplaceRecord();
    }
    items.SetKeyPrefix(0, nullptr);
    transaction.Commit();

    // GetCurSel gives -1 when nothing is selected, which counts here as no restriction.
    const int nEmail = m_cEmail.GetCurSel();
    suppliers.SetEmailRestriction(nEmail < 0 ? 0 : nEmail);
    suppliers.SetCodeView2(&lines);
    suppliers.SetFilter(true);
    if (m_nRadio != 0)
    {
        const CText strFrom = GetDlgItemText(IDC_192_FROM);
        CText strTo = GetDlgItemText(IDC_192_TO);
        // An empty To means From alone: From "Baker" with no To becomes Baker to Baker, and the
        // dialog shows the value that was filled in.
        if (strTo.IsEmpty())
        {
            strTo = strFrom;
            m_cTo.SetWindowText(strTo);
        }
        suppliers.SetRestrictTo(suppliers.Key(strFrom.c_str()).c_str(), suppliers.Key(strTo.c_str()).c_str());
    }
    else
        suppliers.SetRestrictTo(suppliers.Key("").c_str(), nullptr);
}

// Returning true leaves kClaimsLock held for PostReport to release; the false returns after the
// lock was taken release it first.
bool CLateOrderRptDlg::PreReport()
{
    CDBViewOuter* pItems = GetView(kOrderedAlias);
    CLateSuppName* pSuppliers = Suppliers();
    if (!pItems || !pSuppliers)
        return false;
    if (!CLocker::Lock(kClaimsLock, 0))
        return false;
    // Whatever fails from here, the lock goes with it.
    bool bFound = false;
    try
    {
        CollectLateLines(*pItems, *pSuppliers);
        pSuppliers->SetAbortPtr(GetAbortPtr());
        // GoTop has to find a supplier that passes the filter and the range, so a run with nobody
        // to write to ends here, before the base prepares a report.
        bFound = pSuppliers->GoTop() != 0;
    }
    catch (...)
    {
        // An exception may have skipped the reset at the end of the collection, and the prefix
        // would otherwise stay on a view the layouts share.
        pItems->SetKeyPrefix(0, nullptr);
        CLocker::Unlock(kClaimsLock);
        throw;
    }
    if (bFound)
    {
        if (CReportDlg::PreReport())
            return true;
        CLocker::Unlock(kClaimsLock);
        return false;
    }
    MessageBoxA(CText(IDS_192_NOTHING, true), CText(IDS_192_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    pSuppliers->SetRestrictTo("", nullptr);
    CLocker::Unlock(kClaimsLock);
    return false;
}

// The marking must come before the reset: it walks the suppliers with the range, filter and e-mail
// restriction of the run still in place. The reset then clears the choices, so the next run needs
// a new scope and message.
void CLateOrderRptDlg::PostReport()
{
    RestoreDirectory();
    CLateSuppName* pSuppliers = Suppliers();
    if (MessageBoxA(CText(IDS_192_PRINTED, true), CText(IDS_192_PRINTED_CAPTION, true), MB_YESNO) == IDYES &&
        pSuppliers)
    {
        try
        {
            // Marking the claims of a run is one action: all its lines are
            // marked, or none.
            CDBTransaction transaction("mark the claimed order items");
            // The layouts leave the table restricted to the last supplier they asked for, and
            // MarkClaimed could not reach the lines of the others.
            m_pLateOrders->SetRestrictTo("", nullptr);
            for (int bOn = pSuppliers->GoTop(); bOn; bOn = pSuppliers->Skip(1))
                MarkClaimed(pSuppliers->GetString("SUPCODE", 0));
            transaction.Commit();
        }
        catch (const CQorException& e)
        {
            // The error is reported and not passed on, so the unlock and the reset below still
            // happen.
            e.ReportError();
        }
    }
    CLocker::Unlock(kClaimsLock);
    m_nRadio = -1;
    ShowRadio();
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    m_cMessage.SetWindowText("");
    m_cReportCombo.SetCurSel(-1);
    m_cEmail.SetCurSel(0);
    EnableRange(false);
    if (pSuppliers)
    {
        pSuppliers->SetRestrictTo("", nullptr);
        pSuppliers->SetFilter(false);
    }
    m_cUnprinted.SetCheck(BST_CHECKED);
    CReportDlg::PostReport();
}

// Goes to the supplier's first line and on until the code changes; the index on SUPCODE+ORDERNO
// keeps a supplier's lines together.
void CLateOrderRptDlg::MarkClaimed(const CText& strSupCode)
{
    CLateOrderView& lines = *m_pLateOrders;
    // The full width matters: "AB" padded to six characters cannot match the lines of "ABC", while
    // a trimmed "AB" is also the beginning of that code.
    if (!lines.Seek(lines.Key(strSupCode.c_str()).c_str()))
        return;
    CLWish& items = *m_pItems;
    CLogFileScope log(items, "Claims");
    if (!log.IsOpen())
        return;
    for (int bOn = 1; bOn && lines.GetString("SUPCODE", 0) == strSupCode; bOn = lines.Skip(1))
    {
        if (!items.GoTo(lines.GetLong("RECNO")) || items.IsDeleted())
            continue;
        CRecordLock lock(items, 1);
        // Tested again under the lock, since another desk may have deleted the item after the
        // first test.
        if (!lock.IsLocked() || items.IsDeleted())
            continue;
        items.Replace("CLAIMED", true);
        items.ReplaceRecord();
    }
}

// The base looks the name up first; only the order lines are handled here. Each request restricts
// the table to the supplier the supplier view stands on at that moment, so it depends on that
// view's position. The dialog keeps ownership of the view returned.
CDBViewOuter* CLateOrderRptDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (!pszName || CText(pszName).MakeUpper() != kOrderLinesAlias)
        return nullptr;
    CLateSuppName* pSuppliers = Suppliers();
    const CText strCode = pSuppliers ? pSuppliers->GetString("SUPCODE", 0) : CText();
    m_pLateOrders->SetRestrictTo(m_pLateOrders->Key(strCode.c_str()).c_str(), nullptr);
    return m_pLateOrders.get();
}

// Answers two names itself, in upper or lower case, and passes others to the base as they came.
CText CLateOrderRptDlg::Retrieve(const char* pszName)
{
    const CText strName = CText(pszName ? pszName : "").MakeUpper();
    if (strName == "LATE_ORDER_MESSAGE")
        return GetDlgItemText(IDC_192_MESSAGE);
    if (strName != "ACCOUNT_IF_EXISTS")
        return CReportDlg::Retrieve(pszName);
    CLateSuppName* pSuppliers = Suppliers();
    const CText strAccount = pSuppliers ? pSuppliers->GetString("ACCOUNT", 1) : CText();
    // The label goes out only together with an account: "A12" gives the label, a colon and A12,
    // while a blank account gives empty text and no bare label.
    if (strAccount.IsEmpty())
        return CText();
    return CText(IDS_192_ACCOUNT, true) + ": " + strAccount;
}
