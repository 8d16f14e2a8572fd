// The top 100 report dialog, its template and the counting of a ranking.
#include "Top100Dlg.h"

#include "BorrBarcodeTop100.h"
#include "Kel270Ids.h"
#include "LTop100.h"
#include "LoanBarcodeTop100.h"
#include "LoanHisResTop100.h"
#include "RankCounter.h"
#include "ResBRLKActivity.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LSubhead.h"
#include "win/Wnd.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// These two limits must equal the ones in Top100Criteria.cpp. Retrieve uses them to print the
// categories that the loan views were really restricted to.
constexpr int kMaxLimitCategories = 5;
constexpr int kMaxCategories = 50;
// Up to this library version PreReport sets the GMD on the title view, above it on the two loan
// views.
constexpr int kLastGMDOnTitlesVersion = 5;
constexpr const char* kDefaultNumber = "100";

// A placed template: the number and loan dates, GMD, sex and scholastic
// years on the left, the three category lists on the right.
const DLGITEM s_aItems27001[] = {
    {.nID = IDC_270_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 76, .y = 6, .cx = 160, .cy = 12, .nLabelCx = 70},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST, .x = 76, .y = 22, .cx = 160, .cy = 12, .nLabelCx = 70},
    {.nID = IDC_270_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 450, .y = 6, .cx = 30, .cy = 14},
    {.nID = IDC_270_NUMBER, .nKind = DLG_EDIT, .pszText = "Number to rank",
     .pszTip = "The number of rankings to create.  The maximum is 100.", .dwStyle = ES_NUMBER, .x = 76, .y = 38,
     .cx = 40, .cy = 12, .nLimit = 5, .nLabelCx = 70},

    {.nID = IDC_270_DATE_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Loan dates", .x = 4, .y = 56, .cx = 166, .cy = 62},
    {.nID = IDC_270_DATES_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit report by loan date",
     .dwStyle = WS_GROUP, .x = 10, .y = 68, .cx = 44, .cy = 10},
    {.nID = IDC_270_DATES_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit report by loan date",
     .x = 62, .y = 68, .cx = 50, .cy = 10},
    {.nID = IDC_270_DATE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From",
     .pszTip = "Limit report by loan date - start of date range", .dwStyle = WS_DISABLED, .x = 10, .y = 84, .cx = 30,
     .cy = 8},
    {.nID = IDC_270_DATE_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED | WS_GROUP, .x = 44, .y = 82, .cx = 70,
     .cy = 12},
    {.nID = IDC_270_DATE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To",
     .pszTip = "Limit report by loan date - end of date range", .dwStyle = WS_DISABLED, .x = 10, .y = 100, .cx = 30,
     .cy = 8},
    {.nID = IDC_270_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .x = 44, .y = 98, .cx = 70, .cy = 12},

    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Restrictions", .x = 178, .y = 44, .cx = 80, .cy = 8},
    {.nID = IDC_270_GMD_GROUP, .nKind = DLG_GROUPBOX, .pszText = "General material designation", .x = 4, .y = 124,
     .cx = 166, .cy = 30},
    {.nID = IDC_270_GMD, .nKind = DLG_COMBO, .pszTip = "Limit report to this item type", .dwStyle = CBS_DROPDOWNLIST,
     .x = 10, .y = 137, .cx = 154, .cy = 12},
    {.nID = IDC_270_SEX_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Sex", .x = 4, .y = 158, .cx = 166, .cy = 30},
    {.nID = IDC_270_SEX, .nKind = DLG_COMBO, .pszTip = "Include loans from borrowers of this sex",
     .dwStyle = CBS_DROPDOWNLIST | CBS_SORT, .x = 10, .y = 171, .cx = 154, .cy = 12},
    {.nID = IDC_270_YEAR_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Scholastic year range", .x = 4, .y = 192,
     .cx = 166, .cy = 30},
    {.nID = IDC_270_YEAR_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 10, .y = 206, .cx = 22, .cy = 8},
    {.nID = IDC_270_YEAR_FROM, .nKind = DLG_EDIT, .pszTip = "The first scholastic year to include",
     .dwStyle = ES_UPPERCASE, .x = 34, .y = 204, .cx = 40, .cy = 12, .nLimit = 2},
    {.nID = IDC_270_YEAR_TO_LABEL, .nKind = DLG_STATIC, .pszText = "to", .x = 82, .y = 206, .cx = 14, .cy = 8},
    {.nID = IDC_270_YEAR_TO, .nKind = DLG_EDIT, .pszTip = "The last scholastic year to include",
     .dwStyle = ES_UPPERCASE, .x = 98, .y = 204, .cx = 40, .cy = 12, .nLimit = 2},

    {.nID = IDC_270_LIMIT_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Loan Limit Categories", .x = 176, .y = 56,
     .cx = 104, .cy = 166},
    {.nID = IDC_270_LIMITCATS, .nKind = DLG_LISTBOX, .pszTip = "Include only resources in these limit categories",
     .dwStyle = LBS_MULTIPLESEL | WS_VSCROLL, .x = 180, .y = 68, .cx = 96, .cy = 150},
    {.nID = IDC_270_BORRCAT_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Borrower Loan Categories", .x = 284, .y = 56,
     .cx = 104, .cy = 166},
    {.nID = IDC_270_BORRCATS, .nKind = DLG_LISTBOX, .pszTip = "Include resources in these borrower loan categories",
     .dwStyle = LBS_MULTIPLESEL | LBS_SORT | WS_VSCROLL, .x = 288, .y = 68, .cx = 96, .cy = 150},
    {.nID = IDC_270_RESCAT_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Resource Loan Categories", .x = 392, .y = 56,
     .cx = 104, .cy = 166},
    {.nID = IDC_270_RESCATS, .nKind = DLG_LISTBOX, .pszTip = "Include resources in these resource loan categories",
     .dwStyle = LBS_MULTIPLESEL | LBS_SORT | WS_VSCROLL, .x = 396, .y = 68, .cx = 96, .cy = 150},

    {.nID = IDC_270_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print: Output report now",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED, .x = 334, .y = 228, .cx = 50, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close", .pszTip = "Cancel", .x = 388, .y = 228, .cx = 50,
     .cy = 14},
    {.nID = IDC_270_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 442, .y = 228, .cx = 50,
     .cy = 14},
};
// Registers the template when the program starts, under the number that the constructor hands to
// CReportDlg. The size must hold every item: the rightmost group box ends at 392 + 104 = 496 of
// 500, the buttons at 228 + 14 = 242 of 248.
const CDlgTemplateReg s_reg27001(IDD_TOP100, "Top 100: Reports: Kel", s_aItems27001, 500, 248);

CText EditText(const CEdit& edit)
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

// The texts of the selected items, at most nMax, each followed by ", ",
// without the last separator.
CText SelectedTexts(const CListBox& list, int nMax)
{
    // Two items give "A, B, ", and the last two characters are cut to leave "A, B". With nothing
    // selected there is no separator to cut, so the empty text is returned as it is.
    CText str;
    int nTaken = 0;
    for (int i = 0; i < list.GetCount() && nTaken < nMax; ++i)
    {
        if (list.GetSel(i) <= 0)
            continue;
        CText strItem;
        list.GetText(i, strItem);
        str += strItem + ", ";
        ++nTaken;
    }
    return str.IsEmpty() ? str : str.Left(str.GetLength() - 2);
}

// Opens a registered view that is still closed, read only.
CDBViewOuter* Opened(CDBViewOuter* pView)
{
    // A missing view and one that will not open both give null, so callers need a single test. A
    // view that is already open is left as it stands.
    return pView && (pView->IsOpen() || pView->Use(0)) ? pView : nullptr;
}

// A view in another order for a scope, put back in its own however the
// scope ends.
class COrderScope
{
public:
    // The initialiser reads the current order before the body changes it. Reading it afterwards
    // would make the destructor restore the wrong one.
    COrderScope(CDBViewOuter& view, int nOrder) : m_view(view), m_nOrder(view.GetOrder()) { view.SetOrderTo(nOrder); }
    ~COrderScope()
    {
        // A destructor must not let an exception out: that would end the program, also while
        // another exception is already on its way.
        try
        {
            m_view.SetOrderTo(m_nOrder);
        }
        catch (const CException&)
        {
            // The view is left in the other order, which no count
            // depends on.
        }
    }
    COrderScope(const COrderScope&) = delete;
    COrderScope& operator=(const COrderScope&) = delete;

private:
    CDBViewOuter& m_view;
    int m_nOrder;
};

} // namespace

// Remembers whether the lock was granted, so that the destructor gives back only a lock it holds.
// The caller must ask IsLocked, since a refused lock does not throw here.
CTop100Dlg::CTableLockScope::CTableLockScope(CDBViewOuter& table) : m_table(table), m_bLocked(table.Lock(1, -2) != 0)
{
}

CTop100Dlg::CTableLockScope::~CTableLockScope()
{
    try
    {
        if (m_bLocked)
            m_table.Unlock(-2);
    }
    catch (const CException&)
    {
        // Unlock writes a pending record; a failed write was met where it
        // was made.
    }
}

CTop100Dlg::CTop100Dlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_TOP100, pParent, kTop100Prefix, "", 1, pPermission), m_pRanking(std::make_unique<CLTop100>())
{
    // Gaining and losing the focus of the GMD combo share one handler, and Print goes straight to
    // the base dialog's OnReport, which this class does not override by the map.
    MapCommand(IDC_270_DATES_ALL, BN_CLICKED, &CTop100Dlg::OnAllDatesRadio);
    MapCommand(IDC_270_DATES_RANGE, BN_CLICKED, &CTop100Dlg::OnRangeDatesRadio);
    MapCommand(IDC_270_DATE_FROM, EN_UPDATE, &CTop100Dlg::OnUpdateFromDate);
    MapCommand(IDC_270_DATE_TO, EN_UPDATE, &CTop100Dlg::OnUpdateToDate);
    MapCommand(IDC_270_GMD, CBN_SETFOCUS, &CTop100Dlg::OnGMDFocus);
    MapCommand(IDC_270_GMD, CBN_KILLFOCUS, &CTop100Dlg::OnGMDFocus);
    MapCommand(IDC_270_PRINT, BN_CLICKED, &CReportDlg::OnReport);

    // Views are registered by alias and fetched again with GetView. The methods below cast the
    // result to the class registered here, so changing the class of an alias makes those casts
    // give null and the run stops or skips its work.
    AddView("LLOCATN", new CLLocatn);
    AddView("LSUBHEAD", new CLSubhead);
    AddView("LGMD", new CLGMD);
    AddView(kResActivityAlias, new CResBRLKActivity);
    AddView("LAUTHOR", new CLAuthor);
    AddView("LAUTCAT", new CLAutCat);
    AddView(kLoanHisResAlias, new CLoanHisResTop100);
    AddView(kLoanAlias, new CLoanBarcodeTop100);
    AddView("LOVERFLW", new CLOverFlw);
    AddView("LTYPE", new CLType);
    AddView("LBORRCAT", new CLBorrCat);
    // This view and the next two are the ranking table seen in different ways: CountRanking writes
    // through the title or the borrower one and hands the count one to the report.
    AddView(kCountAlias, new CLTop100Count);
    AddView(kBrlkAlias, new CLTop100Brlk);
    AddView(kBorrcodeAlias, new CLTop100Borrcode);
    AddView(kBorrowerAlias, new CBorrBarcodeTop100);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    m_cPrint.SetType(CPermission::RightPrint);
}

CTop100Dlg::~CTop100Dlg()
{
    try
    {
        m_pRanking->Close();
        m_pRanking->EraseTable(1);
    }
    catch (const CException&)
    {
        // A destructor cannot report; the file lies in the process's own
        // temporary folder, which goes with the process.
    }
}

void CTop100Dlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_270_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_270_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_270_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_270_NUMBER, m_cNumber);
    m_dates.Exchange(pDX);
    DDX_Control(pDX, IDC_270_GMD, m_cGMD);
    DDX_Control(pDX, IDC_270_SEX, m_cSex);
    DDX_Control(pDX, IDC_270_YEAR_FROM, m_cYearFrom);
    DDX_Control(pDX, IDC_270_YEAR_TO, m_cYearTo);
    DDX_Control(pDX, IDC_270_LIMITCATS, m_cLimitCategories);
    DDX_Control(pDX, IDC_270_BORRCATS, m_cBorrowerCategories);
    DDX_Control(pDX, IDC_270_RESCATS, m_cResourceCategories);
}

int CTop100Dlg::InitDialog()
{
    // The counts are written through the title and borrower orders, which
    // the base would open read only: they are opened for writing here.
    bool bTable = m_pRanking->CreateAndIndex() != 0;
    // The && chain stops at the first failure: if the table could not be created, or the first
    // view did not open, nothing further is opened. This must stay ahead of the base's InitDialog.
    for (const char* pszAlias : {kBrlkAlias, kBorrcodeAlias})
    {
        CDBViewOuter* pView = GetView(pszAlias);
        bTable = bTable && pView && pView->Use(1, 1);
    }
    // Without the ranking table no report can be counted, so the dialog ends before the base opens
    // its views or any control is filled.
    if (!bTable)
    {
        MessageBoxA(CText(IDS_270_NOTEMPFILE, true), CText(IDS_270_TOP100, true), MB_OK | MB_ICONSTOP);
        EndDialog(3);
        return 1;
    }
    (void)CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // In such a build the controls are hidden and disabled but still exist. PreReport reads them
    // as ever; with no text and no selection they restrict nothing.
    if (CQorComponent::m_nCurrentBuild & kBuildNoSexYears)
    {
        for (int nID : {IDC_270_YEAR_FROM_LABEL, IDC_270_YEAR_TO_LABEL, IDC_270_SEX_GROUP, IDC_270_YEAR_GROUP,
                        IDC_270_YEAR_FROM, IDC_270_YEAR_TO, IDC_270_SEX})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
        // The qualified call runs the CWnd version even where a control class has its own
        // EnableWindow.
        for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cYearFrom, &m_cYearTo, &m_cSex})
            pControl->CWnd::EnableWindow(false);
    }
    m_cNumber.SetWindowText(kDefaultNumber);
    m_cGMD.SetOption(1);
    m_cGMD.Fill();
    // Both lists sort their items, so a position says nothing about the record. AddString returns
    // where the text landed, and the record number is tied to that item for CodesOf
    // (Top100Criteria.cpp) to go back to.
    for (auto [pszAlias, pList] : {std::pair{"LTYPE", &m_cResourceCategories}, {"LBORRCAT", &m_cBorrowerCategories}})
        if (CDBViewOuter* pView = Opened(GetView(pszAlias)))
            for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
            {
                const int nItem = pList->AddString(pView->GetString("DESC", 1));
                pList->SetItemData(nItem, static_cast<DWORD_PTR>(pView->RecNo()));
            }
    for (UINT nID : {IDS_270_BOTHSEXES, IDS_270_FEMALE, IDS_270_MALE})
        m_cSex.AddString(CText(nID, true));
    // The item data is the number of the term plus one, not the position in the list. If only
    // terms 0 and 2 have a text, the items at positions 0 and 1 carry 1 and 3.
    for (int i = 0; i < 4; ++i)
    {
        const CText strTerm = CQorControl::m_sParams.GetSpecTerm(i);
        if (strTerm.IsEmpty())
            continue;
        const int nItem = m_cLimitCategories.AddString(strTerm);
        m_cLimitCategories.SetItemData(nItem, static_cast<DWORD_PTR>(i + 1));
    }
    // Added whatever terms were found, and with the fixed number 5, so it keeps its meaning even
    // when it is the first or only item.
    const int nOther = m_cLimitCategories.AddString(CText(IDS_270_OTHER, true));
    m_cLimitCategories.SetItemData(nOther, 5);
    return 1;
}

void CTop100Dlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    for (CCtrlWnd* pControl :
         std::initializer_list<CCtrlWnd*>{&m_cReportCombo, &m_dates.AllRadio(), &m_dates.RangeRadio(), &m_cGMD})
        pControl->CWnd::EnableWindow(b);
    // The date fields follow the Range button as well: enabling the dialog again must not open
    // them while all dates are chosen.
    m_dates.DateFrom().CWnd::EnableWindow(b && m_dates.IsRange());
    m_dates.DateTo().CWnd::EnableWindow(b && m_dates.IsRange());
    // Only a button that is enabled now is touched, so this can disable Print while the dialog is
    // busy but never enables one that Check left disabled.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Gathers what is still needed from the format and the date range, and lets that decide whether
// Print can be used.
void CTop100Dlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    (void)m_dates.NeedComplete(needs);
    EnablePrint(m_cPrint, needs);
}

bool CTop100Dlg::PreReport()
{
    auto* pTitles = dynamic_cast<CResBRLKActivity*>(GetView(kResActivityAlias));
    auto* pHistory = dynamic_cast<CLoanHisResTop100*>(GetView(kLoanHisResAlias));
    auto* pLoans = dynamic_cast<CLoanBarcodeTop100*>(GetView(kLoanAlias));
    // The casts give null for a missing view as well as for one of another class, and the run is
    // refused before any filter is changed.
    if (!pTitles || !pHistory || !pLoans)
        return false;
    CDate dateFrom;
    CDate dateTo;
    m_dates.GetRange(dateFrom, dateTo);
    const bool bGMDOnTitles = CQorControl::GetVersion() <= kLastGMDOnTitlesVersion;
    const CText strGMD = m_cGMD.GetField("GMDCODE");
    // The filter is off while its criteria change and is switched on again when they are all set.
    // The loan views below go through the same order.
    pTitles->SetFilter(0);
    if (bGMDOnTitles)
        pTitles->SetGMD(strGMD);
    pTitles->SetYearRange("", "");
    pTitles->SetFilter(1);

    // The history and the current loans under the same restrictions.
    auto restrict = [&](auto* pView) {
        pView->SetFilter(0);
        pView->SetDateRange(dateFrom, dateTo);
        pView->SetSchYearRange(m_cYearFrom, m_cYearTo);
        pView->SetLimitCategories(m_cLimitCategories);
        pView->SetBorrowerCategories(m_cBorrowerCategories);
        pView->SetResourceCategories(m_cResourceCategories);
        pView->SetSex(m_cSex);
        if (!bGMDOnTitles)
            pView->SetGMD(strGMD);
        pView->SetFilter(1);
        pView->SetAbortPtr(GetAbortPtr());
    };
    restrict(pHistory);
    restrict(pLoans);

    // With the filters on, GoTop tells whether a first passing loan exists. The current loans are
    // asked only when the history has none, and one loan in either is enough to go on.
    if (pHistory->GoTop() || pLoans->GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_270_NOTHING, true), CText(IDS_270_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    pHistory->SetFilter(0);
    pTitles->SetFilter(0);
    return false;
}

// Called once per counted key, in the order of CRankCounter::Entries. The lock belongs to the
// caller and is taken at the first entry that its view finds, then kept for the rest, so a ranking
// in which no key is found takes no lock at all.
void CTop100Dlg::WriteEntry(const std::string& strKey, long nCount, CDBViewOuter& filter, CDBViewOuter& target,
                            const char* pszTargetField, std::optional<CTableLockScope>& lock)
{
    // A title or borrower that its view does not find (or that fails the
    // view's selection) is left out.
    if (!filter.Seek(filter.Key(strKey.c_str())))
        return;
    // A count written without the lock could be lost to another writer: a
    // refused lock ends the run, which shows why. One lock of the table
    // for every entry rather than one each: each entry is written once.
    if (!lock)
    {
        lock.emplace(target);
        // The exception leaves CountRanking before its Commit, so a ranking written in part is not
        // committed.
        if (!lock->IsLocked())
            throw CQorException(4, CText(IDS_270_RANKING_LOCKED, true).c_str(), CText(IDS_270_TOP100, true).c_str());
    }
    if (!target.AppendBlank())
        return;
    target.Replace("COUNT", nCount);
    target.Replace(pszTargetField, strKey.c_str());
    target.ReplaceRecord();
}

// Walks one loan view and counts its passing records by key. The current loans come this way in
// every run, the history only when it cannot be read in parts; CountHistory must then build the
// same keys as this method does.
void CTop100Dlg::CountView(CDBViewOuter& loans, const char* pszKeyField, bool bHistory, bool bTitles,
                           CRankCounter& counter)
{
    long nSeen = 0;
    for (int bOn = loans.GoTop(); bOn; bOn = loans.Skip(1))
    {
        // Trimmed because the key is later compared as text in the counter and used for the seek
        // in WriteEntry; trailing blanks would make two keys of one.
        const CText strKey = loans.GetString(pszKeyField, 0).Trim();
        // A current loan gives no title and copy key, since the counter orders such keys by the
        // walk itself. A history loan of a title needs none either, its key already leading that
        // order.
        if (!bHistory)
            counter.AddLoan(strKey.str());
        else if (bTitles)
            counter.AddHistoryTitle(strKey.str());
        else
            counter.AddHistory(strKey.str(), (loans.GetString("BRLK", 0) + loans.GetString("BARCODE", 0)).str());
        // Cancel is a message: let it through now and then.
        if (++nSeen % kPumpEvery == 0 && !PumpWaitingMessages())
            *GetAbortPtr() = true;
    }
}

void CTop100Dlg::CountHistory(CLoanHisResTop100& history, bool bTitles, CRankCounter& counter)
{
    // The key as CountView takes it; the title and copy key at full width.
    const int nTitleWidth = history.GetFieldLength("BRLK");
    // The widths keep the two parts apart when they are joined. Without padding, title "AB" with
    // copy "C1" and title "ABC" with copy "1" would both read "ABC1"; padded to a title width of 4
    // they are "AB  C1" and "ABC 1", which also sort by title first.
    const int nCopyWidth = history.GetFieldLength("BARCODE");
    // The order of these names is the order of aValues in the callback: 0 is the counted key, 1
    // and 2 the title and the copy. A title ranking asks for one field only, so the callback must
    // not touch the others then.
    std::vector<const char*> aKeys{bTitles ? "BRLK" : "BORRCODE"};
    if (!bTitles)
        aKeys.insert(aKeys.end(), {"BRLK", "BARCODE"});
    long nSeen = 0;
    // The counter numbers the history loans as they arrive and is meant for one thread at a time,
    // so this must be called in record order and never by two threads at once.
    const auto count = [&](const std::string_view* aValues) {
        const CText strKey = CText(std::string(aValues[0])).Trim();
        if (bTitles)
            counter.AddHistoryTitle(strKey.str());
        else
            counter.AddHistory(strKey.str(), (CText(std::string(aValues[1])).Pad(nTitleWidth) +
                                              CText(std::string(aValues[2])).Pad(nCopyWidth))
                                                 .str());
        // Cancel is a message: let it through now and then.
        if (++nSeen % kPumpEvery == 0 && !PumpWaitingMessages())
            *GetAbortPtr() = true;
        // False once Cancel has been met, here or elsewhere: the flag is read again and not only
        // the result of this pump.
        return !*GetAbortPtr();
    };
    // And while the parts read.
    const auto waiting = [this] {
        // Unlike the count, which pumps messages once in kPumpEvery records, this pumps at each
        // call, so Cancel is noticed although no record has arrived yet.
        if (!PumpWaitingMessages())
            *GetAbortPtr() = true;
        return !*GetAbortPtr();
    };
    (void)history.ReadPassing(aKeys, kHistoryParts, count, waiting);
}

// Counts the filtered history and then the current loans in memory, empties the ranking table and
// writes one record per key that the title or borrower view finds. Returns the count view with its
// limit set, or null when that view is missing. PreReport must have set the filters before.
CDBViewOuter* CTop100Dlg::CountRanking(bool bTitles)
{
    // One read of the library for the count, and the ranking written in one
    // transaction rather than one a title. The transaction begins after the
    // count: the history is read in parts, each over a connection of its
    // own, only outside one.
    CDBWalk walk;
    CDBViewOuter* pFilter = GetView(bTitles ? kResActivityAlias : kBorrowerAlias);
    CDBViewOuter* pHistory = GetView(kLoanHisResAlias);
    CDBViewOuter* pLoans = GetView(kLoanAlias);
    auto* pCount = dynamic_cast<CLTop100*>(GetView(kCountAlias));
    CDBViewOuter* pTarget = GetView(bTitles ? kBrlkAlias : kBorrcodeAlias);
    // For titles the last two views are pFilter and pTarget over again, so the extra test matters
    // to the borrower ranking only.
    const bool bViews = pFilter && pHistory && pLoans && pCount && pTarget &&
                        (bTitles || (GetView(kResActivityAlias) && GetView(kBrlkAlias)));
    // Stays empty when a view is missing or will not open. The table is then still emptied below,
    // so the report cannot show the ranking of an earlier run.
    std::optional<CRankCounter> counter;
    if (bViews && Opened(pFilter) && Opened(pHistory) && Opened(pLoans))
    {
        counter.emplace();
        {
            // The history is read in the order it was written, which reads
            // its table front to back; its title order would fetch every
            // record from wherever it lies. The counter keeps the rank
            // order of equal counts (RankCounter.h).
            const COrderScope recordOrder(*pHistory, 0);
            // Reading in parts is used when the view is of the expected class and says it can;
            // otherwise the plain walk gives the same counts. Either way it runs inside the scope
            // of record order, which ends before the current loans are counted.
            auto* pReadable = dynamic_cast<CLoanHisResTop100*>(pHistory);
            if (pReadable && pReadable->CanReadPassing())
                CountHistory(*pReadable, bTitles, *counter);
            else
                CountView(*pHistory, bTitles ? "BRLK" : "BORRCODE", true, bTitles, *counter);
        }
        // Must follow the history: the counter places keys first met here behind all history keys.
        // The title of a current loan is taken through its copy, the borrower from the loan
        // itself.
        CountView(*pLoans, bTitles ? "CopyBarcode->BRLK" : "BORRCODE", false, bTitles, *counter);
    }
    // Everything from emptying the table to the last entry lies inside this transaction, so the
    // old ranking goes and the new one comes together.
    CDBTransaction transaction(*m_pRanking, "count the ranking");
    // The title and the borrower ranking share this table, and a dialog can print several reports.
    // Without this, the counts of the previous ranking would stand among the new ones.
    m_pRanking->Zap();
    if (counter)
    {
        const char* pszTargetField = bTitles ? "BRLK" : "BORRCODE";
        // Declared outside the loop so that one lock serves all entries. It is released at the end
        // of this block, ahead of Commit, so a pending record that Unlock writes still belongs to
        // the transaction.
        std::optional<CTableLockScope> lock;
        // Entries hands out pointers to the keys inside the counter, so the counter must stay
        // alive and unchanged until the loop is done.
        for (const CRankCounter::SEntry& entry : counter->Entries())
            WriteEntry(*entry.pKey, entry.nCount, *pFilter, *pTarget, pszTargetField, lock);
    }
    transaction.Commit();
    if (!pCount)
        return nullptr;
    // The limit is applied by the view when the report reads it, not while writing: the table
    // holds every key found. Ranking starts afresh, since the same view object serves each run.
    pCount->SetRankLimit(EditText(m_cNumber).AsInt());
    pCount->ResetRank();
    return pCount;
}

CDBViewOuter* CTop100Dlg::BuildBorrowerRanking()
{
    return CountRanking(false);
}

CDBViewOuter* CTop100Dlg::GetDBFile(const char* pszName)
{
    // The base is asked first, so the two ranking names must not be names it knows. Asking for one
    // of them is what starts the count, and each request counts anew.
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    // Tested after the base, which gets a null name as it is; strcmp must not.
    if (!pszName)
        return nullptr;
    if (std::strcmp(pszName, kTitleRankingName) == 0)
        return CountRanking(true);
    if (std::strcmp(pszName, kBorrowerRankingName) == 0)
        return BuildBorrowerRanking();
    return nullptr;
}

// Brings the controls back to their state before a run and takes the filters off the views. The
// criteria text is read from these controls, so Retrieve must have been called before this.
void CTop100Dlg::PostReport()
{
    m_dates.DateFrom().SetWindowText("");
    m_dates.DateTo().SetWindowText("");
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cGMD.ClearSelection();
    m_cYearFrom.SetWindowText("");
    m_cYearTo.SetWindowText("");
    m_cSex.SetCurSel(-1);
    m_cNumber.SetWindowText(kDefaultNumber);
    // In a list with multiple selection, index -1 stands for all items, so this one call deselects
    // the whole list.
    for (CListBox* pList : {&m_cLimitCategories, &m_cBorrowerCategories, &m_cResourceCategories})
        pList->SetSel(-1, FALSE);
    m_dates.Reset();
    auto* pTitles = dynamic_cast<CResBRLKActivity*>(GetView(kResActivityAlias));
    auto* pHistory = dynamic_cast<CLoanHisResTop100*>(GetView(kLoanHisResAlias));
    auto* pLoans = dynamic_cast<CLoanBarcodeTop100*>(GetView(kLoanAlias));
    auto* pBorrowers = dynamic_cast<CBorrBarcodeTop100*>(GetView(kBorrowerAlias));
    // The filters are lifted on all four views or, if one is missing, on none.
    if (pTitles && pHistory && pLoans && pBorrowers)
    {
        pTitles->SetFilter(0);
        pHistory->SetFilter(0);
        pLoans->SetFilter(0);
        pBorrowers->SetFilter(0);
    }
    CReportDlg::PostReport();
}

CText CTop100Dlg::Retrieve(const char* pszName)
{
    // Only the criteria text is made here; any other name, and null, is left to the base. The
    // comparison comes second because a null name must not reach it.
    if (!pszName || CText(pszName) != "CRITERIA")
        return CReportDlg::Retrieve(pszName);
    CText strText;
    const CText strNumber = EditText(m_cNumber);
    // A ranking of 25 is announced, one of 100 or more is not, since 100 is the usual number.
    if (strNumber.AsInt() < 100)
        strText += CText(IDS_270_DISPLAYING, true) + " " + strNumber;
    if (!strText.IsEmpty())
        strText += "\n";
    if (m_dates.IsAll())
        strText += CText(IDS_270_ALLDATES, true);
    else
        strText += CText(IDS_270_LOANSFROM, true) + " " + m_dates.From().Export(-2) + " " +
                   CText(IDS_270_TO, true) + " " + m_dates.To().Export(-2);
    if (!m_cGMD.GetCode().IsEmpty())
        strText += "\n" + CText(IDS_270_FORGMD, true) + ": " + m_cGMD.GetDesc();
    // Any choice is printed, including the one for both sexes, which restricts nothing. With no
    // selection the line is left out.
    if (m_cSex.GetCurSel() >= 0)
    {
        CText strSex;
        m_cSex.GetLBText(m_cSex.GetCurSel(), strSex);
        if (!strSex.IsEmpty())
            strText += "\n" + CText(IDS_270_SEX, true) + ": " + strSex;
    }
    const CText strYearFrom = EditText(m_cYearFrom);
    const CText strYearTo = EditText(m_cYearTo);
    // One bound alone is enough for the line, and each part appears only when its field has text.
    // With just a first year the line would end in a blank, which the trim below removes.
    if (!strYearFrom.IsEmpty() || !strYearTo.IsEmpty())
    {
        strText += "\n" + CText(IDS_270_SCHYEAR, true) + ": ";
        if (!strYearFrom.IsEmpty())
            strText += CText(IDS_270_FROM, true) + " " + strYearFrom + " ";
        if (!strYearTo.IsEmpty())
            strText += CText(IDS_270_YEARTO, true) + " " + strYearTo;
        strText.MakeAllTrim();
    }
    // Each list is cut at the limit its criterion uses: a selection of 60 borrower categories
    // restricts by the first 50 in list order, and those 50 are printed. A list without a
    // selection adds no line.
    for (auto [nTitle, pList, nMax] :
         {std::tuple{IDS_270_LIMITCATS, &m_cLimitCategories, kMaxLimitCategories},
          {IDS_270_BORRCATS, &m_cBorrowerCategories, kMaxCategories},
          {IDS_270_RESCATS, &m_cResourceCategories, kMaxCategories}})
        if (const CText strItems = SelectedTexts(*pList, nMax); !strItems.IsEmpty())
            strText += "\n" + CText(nTitle, true) + " " + strItems;
    return strText;
}
