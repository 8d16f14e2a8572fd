// The loan activity worksheet dialog, its template, its count and its
// answers to the layout.
#include "LoanWorksheetDlg.h"

#include "CollectionTitleAdd.h"
#include "LoanActivityFilter.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/L5Appl.h"
#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLocatn.h"
#include "win/Wnd.h"

#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <cstring>

namespace
{

constexpr long kRecordsPerPump = 200;   // records between two looks at the queue
// Another station holds the parameters' logical lock only while it makes
// the record: it is retried for about a second before the save gives up.
constexpr unsigned kLogicalLockWaitMs = 1000;

// Template 5: the tool bar and the date range along the top, the unassigned
// locations on the left, collections 1 to 5 in the top row and 6 to 11 in
// the bottom row, each a framed list with its three buttons under it.
#define KEL218_COLLECTION(K, X, Y, W)                                                                                  \
    {.nID = kCollectionIds[K].nGroup, .nKind = DLG_GROUPBOX, .pszText = "", .x = (X), .y = (Y), .cx = (W), .cy = 94},  \
    {.nKind = DLG_STATIC, .pszText = "{Tip}\nThe locations which define this collection", .dwStyle = CTS_HIDDEN,      \
     .x = (X) + 3, .y = (Y) + 10, .cx = 4, .cy = 4},                                                                   \
    {.nID = kCollectionIds[K].nList, .nKind = DLG_LISTBOX, .dwStyle = LBS_SORT | LBS_NOTIFY | WS_VSCROLL,            \
     .x = (X) + 3, .y = (Y) + 10, .cx = (W) - 6, .cy = 62},                                                            \
    {.nID = kCollectionIds[K].nInclude, .nKind = DLG_BUTTON, .pszTip = "Include in this category",                    \
     .dwStyle = BS_ICON, .x = (X) + 3, .y = (Y) + 75, .cx = 14, .cy = 14},                                             \
    {.nID = kCollectionIds[K].nExclude, .nKind = DLG_BUTTON, .pszTip = "Exclude from this category",                  \
     .dwStyle = BS_ICON, .x = (X) + 18, .y = (Y) + 75, .cx = 14, .cy = 14},                                            \
    {.nID = kCollectionIds[K].nTitle, .nKind = DLG_BUTTON, .pszTip = "Edit the collection title", .dwStyle = BS_ICON, \
     .x = (X) + 33, .y = (Y) + 75, .cx = 14, .cy = 14}

// The macro's K counts from 0, one less than the number the methods use. Both rows end at the same
// edge, the top one at 358 + 63 = 421 and the bottom one at 368 + 53 = 421, thanks to a last box
// one unit wider. Print starts disabled and waits for Check.
const DLGITEM s_aItems5[] = {
    {.nID = IDC_218_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 4, .cx = 124, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 20, .cx = 124, .cy = 13, .nLabelCx = 60},
    {.nID = IDC_218_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 196, .y = 4, .cx = 16, .cy = 12},
    {.nKind = DLG_GROUPBOX, .pszText = "Loan activity date range", .x = 238, .y = 2, .cx = 183, .cy = 32},
    {.nID = IDC_218_FROM, .nKind = DLG_DATEEDIT, .pszText = "From", .x = 266, .y = 15, .cx = 56, .cy = 13,
     .nLimit = 10, .nLabelCx = 22},
    {.nID = IDC_218_TO, .nKind = DLG_DATEEDIT, .pszText = "To", .x = 356, .y = 15, .cx = 56, .cy = 13, .nLimit = 10,
     .nLabelCx = 18},
    {.nKind = DLG_GROUPBOX, .pszText = "Location", .x = 4, .y = 38, .cx = 90, .cy = 191},
    {.nKind = DLG_STATIC, .pszText = "{Tip}\nThe complete list of unassigned locations", .dwStyle = CTS_HIDDEN,
     .x = 8, .y = 48, .cx = 4, .cy = 4},
    {.nID = IDC_218_UNASSIGNED, .nKind = DLG_LISTBOX, .dwStyle = LBS_SORT | LBS_NOTIFY | WS_VSCROLL, .x = 8, .y = 48,
     .cx = 82, .cy = 176},
    KEL218_COLLECTION(0, 98, 38, 63),
    KEL218_COLLECTION(1, 163, 38, 63),
    KEL218_COLLECTION(2, 228, 38, 63),
    KEL218_COLLECTION(3, 293, 38, 63),
    KEL218_COLLECTION(4, 358, 38, 63),
    KEL218_COLLECTION(5, 98, 135, 52),
    KEL218_COLLECTION(6, 152, 135, 52),
    KEL218_COLLECTION(7, 206, 135, 52),
    KEL218_COLLECTION(8, 260, 135, 52),
    KEL218_COLLECTION(9, 314, 135, 52),
    KEL218_COLLECTION(10, 368, 135, 53),
    {.nID = IDC_218_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | WS_DISABLED, .x = 4, .y = 238, .cx = 42, .cy = 18},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 50, .y = 238, .cx = 42,
     .cy = 18},
    {.nID = IDC_218_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 96, .y = 238, .cx = 42,
     .cy = 18},
};
const CDlgTemplateReg s_reg5(IDD_LOANWORKSHEET, "Loan Activity Worksheet: Circulation: Reports: Kel", s_aItems5, 425,
                             262);

CText Text(UINT nID)
{
    return CText(nID, true);
}

// The worksheet's empty view: no record passes, whatever the loan categories
// on file (a key prefix would be cut to the one-character key and could match
// a real category).
class CEmptyLoanTypes : public CLType
{
public:
    int PassFilter() override { return 0; }
    // A copy has to be of this class too; one of the base class would let the loan categories
    // through.
    CDBViewOuter* NewView() override { return new CEmptyLoanTypes; }
};

// The k of "kSUFFIX" for k = 1 to 10; 0 for any other name.
int ColumnOf(const CText& strName, const char* pszSuffix)
{
    const std::string& str = strName.str();
    const size_t nSuffix = strlen(pszSuffix);
    // The number may take one or two characters. With the suffix COLUMN, "3COLUMN" and "10COLUMN"
    // go on, while "3COLUMNMAIN" is too long, so the two kinds of name in GetDBFile cannot be
    // mixed up.
    if (str.size() <= nSuffix || str.size() > nSuffix + 2 || str.compare(str.size() - nSuffix, nSuffix, pszSuffix) != 0)
        return 0;
    const std::string strNumber = str.substr(0, str.size() - nSuffix);
    // The length test leaves at least one character, so index 0 can be read. A leading zero is
    // refused, which leaves one spelling for each column: "3COLUMN" but not "03COLUMN".
    if (strNumber[0] == '0' || strNumber.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    // Two digits reach up to 99, so the range still has to be tested: "11COLUMN" answers 0.
    const int k = std::atoi(strNumber.c_str());
    return k >= 1 && k <= 10 ? k : 0;
}

// A null button is passed over, so callers can hand on what GetDlgItem found.
void ShowIcon(CWnd* pButton, const char* pszIcon)
{
    if (pButton)
        pButton->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, pszIcon)));
}

} // namespace

CLoanWorksheetDlg::CLoanWorksheetDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_LOANWORKSHEET, pParent, kLoanWorksheetPrefix, "", 1, pPermission)
{
    MapCommand(IDC_218_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_218_FROM, EN_UPDATE, &CLoanWorksheetDlg::OnUpdateFrom);
    MapCommand(IDC_218_TO, EN_UPDATE, &CLoanWorksheetDlg::OnUpdateTo);
    // One range catches all 33 collection buttons, 57671 to 57703, because the first include id is
    // the lowest and the last title id the highest. A button with an id outside it needs a mapping
    // of its own.
    MapCommandRange(kCollectionIds[0].nInclude, kCollectionIds[kCollections - 1].nTitle, BN_CLICKED,
                    &CLoanWorksheetDlg::OnCollectionButton);

    // LoadLocations, PreReport, Tally and GetDBFile ask GetView for these names, so a change here
    // has to be made there too. "CopyBarcode" also stands in the field names that Tally reads.
    AddView("LLOCATN", new CLLocatn);
    AddView("CopyBarcode", new CCopyBarcode);
    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
    AddView("LTYPEMT", new CEmptyLoanTypes);
    AddView("LOANFILTER", new CLoanActivityFilter);
    AddView("LOANHISFILTER", new CLoanHisActivityFilter);
    AddView("LOANHISFILTERRENEWAL", new CLoanHisRenewalFilter);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    m_pWorksheet = std::make_unique<CLoanWorksheetTemp>();
}

CLoanWorksheetDlg::~CLoanWorksheetDlg()
{
    if (m_pWorksheet)
    {
        // The table is closed before it is erased, and erased only when CreateWorksheet succeeded,
        // so a failed start removes nothing.
        m_pWorksheet->Close();
        if (m_bWorksheetMade)
            m_pWorksheet->EraseTable(1);
    }
}

void CLoanWorksheetDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_218_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_218_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_218_UNASSIGNED, m_cUnassigned);
    for (int i = 0; i < kCollections; ++i)
        DDX_Control(pDX, kCollectionIds[i].nList, m_aLists[i]);
    DDX_Control(pDX, IDC_218_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_218_FROM, m_cFrom);
    DDX_Control(pDX, IDC_218_TO, m_cTo);
}

int CLoanWorksheetDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    // The flag is kept because the destructor and Tally also depend on it. Without the table the
    // dialog ends here, before icons and titles are loaded.
    m_bWorksheetMade = m_pWorksheet->CreateWorksheet() != 0;
    if (!m_bWorksheetMade)
    {
        MessageBoxA(Text(IDS_218_NOTEMPFILE), Text(IDS_218_CAPTION), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return nResult;
    }
    ShowIcon(&m_cPrint, "IDI_BAR_PRINT");
    for (const SCollectionIds& ids : kCollectionIds)
    {
        ShowIcon(GetDlgItem(ids.nInclude), "IDI_BAR_ARROW_RIGHT_UP");
        ShowIcon(GetDlgItem(ids.nExclude), "IDI_BAR_ARROW_DOWN_LEFT");
        ShowIcon(GetDlgItem(ids.nTitle), "IDI_BAR_EDIT");
    }
    LoadColumnNames();
    return nResult;
}

void CLoanWorksheetDlg::PostInitDialog()
{
    // Has to come after InitDialog has read the titles: LoadLocations ends in UpdateButtons, which
    // enables an include button only for a titled collection.
    LoadLocations();
    m_cFrom.LimitText(10);
    m_cTo.LimitText(10);
    CReportDlg::PostInitDialog();
}

// Takes the collection's number, 1 to 11, and steps down to the index, so number 11 is element 10.
// Other numbers would reach outside the arrays.
void CLoanWorksheetDlg::SetGroupCaption(int k)
{
    if (CWnd* pGroup = GetDlgItem(kCollectionIds[k - 1].nGroup))
        pGroup->SetWindowText(m_aTitles[k - 1].c_str());
}

void CLoanWorksheetDlg::LoadColumnNames()
{
    // An exception ends the reading without a message; titles read before it are kept and the
    // dialog goes on.
    try
    {
        CL5Appl appl;
        // The parameters are one record; a view just opened stands on none.
        if (appl.Use(1, 1) && appl.GoTop())
            for (int i = 0; i < kCollections; ++i)
                m_aTitles[i] = appl.GetString(kCollectionIds[i].pszField, 1);
    }
    catch (const CException&)
    {
    }
    catch (CException* pEx)
    {
        // An exception thrown by pointer belongs to its handler, which has to delete it.
        pEx->Delete();
    }
    // The user cannot name the eleventh collection, since UpdateButtons keeps its title button
    // off. Without this text an empty field would leave it untitled and so out of the count.
    if (m_aTitles[kCollections - 1].IsEmpty())
        m_aTitles[kCollections - 1] = Text(IDS_218_OTHER);
    for (int k = 1; k <= kCollections; ++k)
        SetGroupCaption(k);
}

void CLoanWorksheetDlg::SaveColumnNames()
{
    try
    {
        CL5Appl appl;
        if (!appl.Use(1, 1))
            return;
        // The log scope opens before the first change to the record; when it does not open,
        // nothing is saved.
        CLogFileScope log(appl, "Updating parameters");
        if (!log.IsOpen())
            return;
        bool bStandsOnRecord = appl.GoTop() != 0;
        bool bLogicalLock = false;
        if (!bStandsOnRecord)
        {
            // A new library has no parameter record yet: the first save makes
            // it, under the table's logical lock so that two saves make one.
            // The window keeps answering (and painting) while it waits.
            bLogicalLock = PumpMessagesUntil([&appl] { return appl.LogicalLock(1) != 0; }, kLogicalLockWaitMs);
            // GoTop is asked again under the lock, because another station may have made the
            // record during the wait. Only when there is still none is a blank one appended.
            // Without the lock bStandsOnRecord stays false and no title is written.
            if (bLogicalLock)
                bStandsOnRecord = appl.GoTop() || appl.AppendBlank();
        }
        if (bStandsOnRecord && appl.Lock(1, -1))
        {
            // All eleven titles are written, so the text that LoadColumnNames puts in for an empty
            // eleventh title is stored as well.
            for (int i = 0; i < kCollections; ++i)
                appl.Replace(kCollectionIds[i].pszField, m_aTitles[i]);
            appl.ReplaceRecord();
            appl.Unlock(-1);
        }
        // Released after the titles are written, and only when this call took the lock.
        if (bLogicalLock)
            appl.LogicalUnlock();
        log.Close();
    }
    catch (const CException& e)
    {
        ReportException(e);
    }
    catch (CException* pEx)
    {
        ReportException(*pEx);
        pEx->Delete();
    }
}

void CLoanWorksheetDlg::ResetList(CListBoxMemManager& list)
{
    list.ClearAll();
}

// Puts every location that has a code back among the unassigned ones. The lists are emptied first,
// since PostReport comes here again and each location would otherwise be listed twice.
void CLoanWorksheetDlg::LoadLocations()
{
    ResetList(m_cUnassigned);
    for (CListBoxMemManager& list : m_aLists)
        ResetList(list);
    if (CDBViewOuter* pLocations = GetView("LLOCATN"))
    {
        try
        {
            // On a later call the view may still be open from the first, so it is opened only when
            // it is not.
            if (pLocations->IsOpen() || pLocations->Use(1, 1))
                for (int bOn = pLocations->GoTop(); bOn; bOn = pLocations->Skip(1))
                {
                    const CText strCode = pLocations->GetString("LOCATION", 1);
                    if (strCode.IsEmpty())
                        continue;
                    // The list is sorted, so the new line can land anywhere. The code has to go to
                    // the index AddString answers, not to a running count.
                    const int nIndex = m_cUnassigned.AddString(pLocations->GetString("DESC", 1).c_str());
                    m_cUnassigned.SetItemString(nIndex, strCode);
                }
        }
        catch (const CException& e)
        {
            ReportException(e);
        }
    }
    m_cUnassigned.SetCurSel(0);
    // The include buttons depend on the number of unassigned locations, so they are set after the
    // list is filled.
    UpdateButtons(1);
}

// Moves the selected location together with its code. With nothing selected the index is negative,
// and only the buttons and the focus are seen to.
void CLoanWorksheetDlg::MoveLocation(CListBoxMemManager& from, CListBoxMemManager& to)
{
    const int nIndex = from.GetCurSel();
    if (nIndex >= 0)
    {
        CText strText;
        from.GetText(nIndex, strText);
        const CText* pCode = from.GetItemString(nIndex);
        // pCode points into the source list's own store, where DeleteItem erases the entry, so the
        // code is copied out first.
        const CText strCode = pCode ? *pCode : CText();
        const int nNew = to.AddString(strText.c_str());
        if (pCode)
            to.SetItemString(nNew, strCode);
        to.SetCurSel(nNew);
        from.DeleteItem(nIndex);
        // Keeps a line selected, so that repeated clicks move one location after another. Of five
        // items, removing index 2 selects the one that has moved up to 2; removing index 4 leaves
        // four, and index 3 is selected.
        if (const int nCount = from.GetCount(); nCount > 0)
            from.SetCurSel(nIndex < nCount ? nIndex : nCount - 1);
    }
    UpdateButtons(1);
    if (m_cUnassigned.GetCount() > 0)
        GotoDlgCtrl(&m_cUnassigned);
    else
        GotoDlgCtrl(&m_cPrint);
}

void CLoanWorksheetDlg::EditTitle(int k)
{
    CCollectionTitleAdd dlg(this);
    CText strCaption;
    if (CWnd* pGroup = GetDlgItem(kCollectionIds[k - 1].nGroup))
        strCaption = pGroup->GetWindowTextString();
    dlg.SetTitle(strCaption);
    if (dlg.DoModal() == IDOK)
    {
        // An empty title is taken over too. The collection then keeps its locations, but its
        // include button goes off and AddCollectionToMap passes over it.
        m_aTitles[k - 1] = dlg.GetTitle();
        SetGroupCaption(k);
    }
    UpdateButtons(1);
    Check();
}

// Looks the id up in the table, because the ids do not follow the collection numbers: the include
// button of collection 11 is 57687, between those of collections 8 and 9. An id that is not in the
// table does nothing.
void CLoanWorksheetDlg::OnCollectionButton(UINT nID)
{
    for (int k = 1; k <= kCollections; ++k)
    {
        const SCollectionIds& ids = kCollectionIds[k - 1];
        if (static_cast<int>(nID) == ids.nInclude)
            MoveLocation(m_cUnassigned, List(k));
        else if (static_cast<int>(nID) == ids.nExclude)
            MoveLocation(List(k), m_cUnassigned);
        else if (static_cast<int>(nID) == ids.nTitle)
            EditTitle(k);
        else
            continue;
        Check();
        return;
    }
}

void CLoanWorksheetDlg::UpdateButtons(int bEnable)
{
    for (int k = 1; k <= kCollections; ++k)
    {
        const SCollectionIds& ids = kCollectionIds[k - 1];
        const bool bInclude = bEnable && m_cUnassigned.GetCount() > 0 && !Title(k).IsEmpty();
        // Excluding asks for no title, unlike including, so a collection whose title was cleared
        // can still be emptied.
        const bool bExclude = bEnable && List(k).GetCount() > 0;
        if (CWnd* p = GetDlgItem(ids.nInclude))
            p->EnableWindow(bInclude);
        if (CWnd* p = GetDlgItem(ids.nExclude))
            p->EnableWindow(bExclude);
        // The eleventh list is not touched here; EnableWindow switches it itself.
        if (k < kCollections)
        {
            List(k).CWnd::EnableWindow(bEnable != 0);
            if (CWnd* p = GetDlgItem(ids.nTitle))
                p->EnableWindow(bEnable != 0);
        }
        else if (CWnd* p = GetDlgItem(ids.nTitle))
            // The eleventh title comes from the parameters alone.
            p->EnableWindow(false);
    }
}

void CLoanWorksheetDlg::EnableWindow(int bEnable)
{
    m_cReportCombo.CWnd::EnableWindow(bEnable != 0);
    m_cUnassigned.CWnd::EnableWindow(bEnable != 0);
    List(kCollections).CWnd::EnableWindow(bEnable != 0);
    UpdateButtons(bEnable);
    // Print is touched only while it is enabled, so this method does not turn on a button that was
    // switched off because something is still wanting.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CLoanWorksheetDlg::Check()
{
    bool bCollection = false;
    // One collection with both a title and a location is enough, and the loop stops at the first.
    // A title without locations, or locations without a title, does not count.
    for (int k = 1; k <= kCollections && !bCollection; ++k)
        bCollection = !Title(k).IsEmpty() && List(k).GetCount() > 0;
    // Only the start date is asked for; PreReport fills in an empty end date.
    CDate from;
    m_cFrom.GetWindowText(from);
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(bCollection, Text(IDS_218_NEEDS_COLLECTION),
                     {kCollectionIds[0].nTitle, IDC_218_UNASSIGNED, kCollectionIds[0].nInclude});
    (void)needs.Need(!from.IsEmpty(), {IDC_218_FROM});
    EnablePrint(m_cPrint, needs);
}

bool CLoanWorksheetDlg::PreReport()
{
    CDate from;
    CDate to;
    m_cFrom.GetWindowText(from);
    m_cTo.GetWindowText(to);
    // An open end becomes today. The history filters need it, as they stay off without both dates,
    // and it is written back to the control because Retrieve reads the control again for the
    // criteria.
    if (to.IsEmpty())
    {
        to = CDate::GetSysDate();
        m_cTo.SetWindowText(to);
    }
    if (auto* pLoans = dynamic_cast<CLoanActivityFilter*>(GetView("LOANFILTER")))
    {
        // The dates go in before the switch: SetFilter tests them and would stay off while they
        // are empty.
        pLoans->SetDateRange(from, to);
        pLoans->SetFilter(1);
    }
    // The renewal filter is derived from the filter of the returned loans, so one cast serves both
    // names.
    for (const char* pszAlias : {"LOANHISFILTER", "LOANHISFILTERRENEWAL"})
        if (auto* pHistory = dynamic_cast<CLoanHisActivityFilter*>(GetView(pszAlias)))
        {
            pHistory->SetDateRange(1, from, to);
            pHistory->SetFilter(1);
        }
    // The headings start over with each run; a number left from an earlier one would make Retrieve
    // hold titles back.
    m_nHeading = 0;
    return CReportDlg::PreReport();
}

void CLoanWorksheetDlg::PostReport()
{
    // An index of -1 leaves no report format selected.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    // The titles go to the parameters, while LoadLocations empties the collections. So an
    // assignment of locations holds for one report and the titles last.
    SaveColumnNames();
    LoadLocations();
    m_nHeading = 0;
    CReportDlg::PostReport();
}

void CLoanWorksheetDlg::AddCollectionToMap(CListBoxMemManager& list, const CText& strTitle,
                                           std::map<std::string, int>& mapColumns, int nColumn)
{
    if (strTitle.IsEmpty())
        return;
    // Items without a code are passed over. A code has one column: if it stood in two lists, the
    // one added later would win.
    for (int i = 0; i < list.GetCount(); ++i)
        if (const CText* pCode = list.GetItemString(i))
            mapColumns[CText(*pCode).AllTrim().str()] = nColumn;
}

void CLoanWorksheetDlg::FillRows()
{
    CLoanWorksheetTemp& table = *m_pWorksheet;
    // The rows are found by record number later, so the table has to be empty first: records 1 to
    // 10 become the classes 000 to 900, 11 the others and 12 the total.
    table.Zap();
    static const char* const s_apszHundreds[] = {"000", "100", "200", "300", "400",
                                                 "500", "600", "700", "800", "900"};
    for (int nRow = 0; nRow < 12; ++nRow)
    {
        const CText strLabel = nRow < 10 ? CText(s_apszHundreds[nRow]) : Text(nRow == 10 ? IDS_218_OTHER : IDS_218_TOTAL);
        table.AppendBlank();
        table.Lock(0, -1);
        table.Replace("CLASSIF", strLabel);
        table.ReplaceRecord();
        table.Unlock(-1);
    }
}

void CLoanWorksheetDlg::CountLoan(const CText& strClass, int nColumn)
{
    CLoanWorksheetTemp& table = *m_pWorksheet;
    const CText strFirst = strClass.AllTrim().Left(1);
    const long nRow = strFirst.IsNumeric() ? std::atol(strFirst.c_str()) + 1 : 11;
    const CText strField = table.GetFieldName(nColumn + 1);
    for (long nRecord : {nRow, 12L})
    {
        if (!table.GoTo(nRecord))
            return;
        table.Lock(1, -1);
        table.Replace(strField.c_str(), table.GetLong(strField.c_str()) + 1);
        table.Replace(m_strTotalField.c_str(), table.GetLong(m_strTotalField.c_str()) + 1);
        table.ReplaceRecord();
        table.Unlock(-1);
    }
}

bool CLoanWorksheetDlg::KeepCounting(long& nRecords)
{
    if (m_bAbort)
        return false;
    // The count runs on the dialog's thread, inside the layout's question:
    // a Cancel click waits in the queue until it is let through here.
    if (++nRecords % kRecordsPerPump == 0 && !PumpWaitingMessages())
        m_bAbort = true;
    // The flag is read again because a message handled just now may have set it.
    return !m_bAbort;
}

void CLoanWorksheetDlg::Tally()
{
    if (!m_bWorksheetMade)
        return;
    // One read of the library for the count, and the worksheet written in
    // one transaction: one commit for the run, not one a loan.
    CDBWalk walk;
    CDBTransaction transaction(*m_pWorksheet, "count the worksheet");
    std::map<std::string, int> mapColumns;
    m_nColumns = 0;
    // Titled collections get columns without gaps, even when their lists are empty. With titles at
    // 1, 4 and 6 the columns are 0, 1 and 2, and m_nColumns ends at 3.
    for (int k = 1; k <= 10; ++k)
        if (!Title(k).IsEmpty())
            AddCollectionToMap(List(k), Title(k), mapColumns, m_nColumns++);
    // The eleventh collection takes the next column, 3 in that example, and is not counted in
    // m_nColumns.
    AddCollectionToMap(List(kCollections), Title(kCollections), mapColumns, m_nColumns);
    FillRows();
    // Column n is kept in field n + 1, so with three titled collections columns 0 to 3 use fields
    // 1 to 4 and the total comes in field 5.
    m_strTotalField = m_pWorksheet->GetFieldName(m_nColumns + 2);
    // A copy's location and class are read once, not once a loan; the loans
    // are counted per row and column here and written to the worksheet
    // when the scans end, as CountLoan would have added them one by one.
    std::unordered_map<std::string, std::pair<CText, CText>> mapCopies;
    std::map<std::pair<long, int>, long> mapCells;  // record, column: loans
    long nRecords = 0;
    auto count = [&](CDBViewOuter& view) {
        const std::string strCopy = view.GetString("BARCODE", 0).str();
        auto itCopy = mapCopies.find(strCopy);
        if (itCopy == mapCopies.end())
            itCopy = mapCopies
                         .emplace(strCopy, std::pair{view.GetString("CopyBarcode->LOCATION", 1),
                                                     view.GetString("CopyBarcode->DEWCLASS", 1)})
                         .first;
        const CText& strLocation = itCopy->second.first;
        if (strLocation.IsEmpty())
            return;
        // A location outside the titled collections is not counted at all, not even in the total
        // row.
        const auto it = mapColumns.find(strLocation.str());
        if (it == mapColumns.end())
            return;
        const CText strFirst = itCopy->second.second.AllTrim().Left(1);
        // The first character of the class chooses the record: "823.9" gives 8 + 1 = 9, the row
        // labelled 800. A class that does not begin with a digit goes to record 11.
        const long nRow = strFirst.IsNumeric() ? std::atol(strFirst.c_str()) + 1 : 11;
        // Each loan is counted twice over, once in the row of its class and once in record 12,
        // which is how the total row is made.
        for (long nRecord : {nRow, 12L})
            ++mapCells[{nRecord, it->second}];
    };
    if (CDBViewOuter* pLoans = GetView("LOANFILTER"))
        for (int bOn = pLoans->GoTop(); bOn && KeepCounting(nRecords); bOn = pLoans->Skip(1))
            count(*pLoans);
    // The returned loans and the renewals are two kinds of one history: one
    // walk of it, in the order it is stored, asks both filters of each
    // record, where a walk per filter would read the whole history twice.
    auto* pReturned = dynamic_cast<CLoanHisActivityFilter*>(GetView("LOANHISFILTER"));
    auto* pRenewed = dynamic_cast<CLoanHisActivityFilter*>(GetView("LOANHISFILTERRENEWAL"));
    if (pReturned || pRenewed)
    {
        // This is a plain view of the history, so every record comes up and Admits alone decides.
        CLLoanhis history;
        history.SetAbortPtr(GetAbortPtr());
        if (history.MustUse(0, 1))
        {
            history.SetOrderTo(0);
            // A record with ACTUAL set can pass only as a returned loan and one without it only as
            // a renewal, so none is counted twice.
            for (int bOn = history.GoTop(); bOn && KeepCounting(nRecords); bOn = history.Skip(1))
                if ((pReturned && pReturned->Admits(history)) || (pRenewed && pRenewed->Admits(history)))
                    count(history);
        }
    }
    CLoanWorksheetTemp& table = *m_pWorksheet;
    for (const auto& [cell, nLoans] : mapCells)
    {
        if (!table.GoTo(cell.first))
            continue;
        // A cell of record 9 and column 2 with 5 loans adds 5 to field 3 of that record and 5 to
        // its total field.
        const CText strField = table.GetFieldName(cell.second + 1);
        table.Lock(1, -1);
        table.Replace(strField.c_str(), table.GetLong(strField.c_str()) + nLoans);
        // Several columns can share a record, so the total is read back and added to, not set.
        table.Replace(m_strTotalField.c_str(), table.GetLong(m_strTotalField.c_str()) + nLoans);
        table.ReplaceRecord();
        table.Unlock(-1);
    }
    // Comes after the last cell, so the fresh rows and their counts are committed together.
    transaction.Commit();
}

CDBViewOuter* CLoanWorksheetDlg::GetDBFile(const char* pszName)
{
    const CText strName(pszName ? pszName : "");
    if (strName == "MAIN")
        return nullptr;
    // m_nColumns picks the one layout section with the right number of columns. With three titled
    // collections "3COLUMNMAIN" answers null and "3COLUMN" the worksheet, while the names for
    // other numbers get the view without records, so those sections have nothing to print.
    if (const int k = ColumnOf(strName, "COLUMNMAIN"))
        return k == m_nColumns ? nullptr : GetView("LTYPEMT");
    if (const int k = ColumnOf(strName, "COLUMN"))
        return k == m_nColumns ? m_pWorksheet.get() : GetView("LTYPEMT");
    return CReportDlg::GetDBFile(pszName);
}

CText CLoanWorksheetDlg::Retrieve(const char* pszName)
{
    const CText strName(pszName ? pszName : "");
    // This question starts the count and is answered with an empty text. It has to come before the
    // column names are asked for, because Tally sets the m_nColumns that GetDBFile compares with.
    if (strName == "INITIALISEDATA")
    {
        Tally();
        return CText();
    }
    if (strName == "TODAYDATE")
    {
        const CDate today = CDate::GetSysDate();
        return CText().FromInt(today.GetDay(), 0) + " " + today.GetMonthStr() + " " +
               CText().FromInt(today.GetYear(), 0);
    }
    if (strName == "CRITERIA")
    {
        CDate from;
        CDate to;
        m_cFrom.GetWindowText(from);
        m_cTo.GetWindowText(to);
        return Text(IDS_218_FROM) + ": " + from.Export(-2) + "\n" + Text(IDS_218_TO) + ": " + to.Export(-2);
    }
    const std::string& str = strName.str();
    // Takes CAT with one or two digits and no leading zero, such as CAT7 or CAT12. CAT07 goes to
    // the base class, and so does CAT13, which fits the pattern but none of the cases below.
    if (str.size() >= 4 && str.size() <= 5 && str.compare(0, 3, "CAT") == 0 &&
        str.find_first_not_of("0123456789", 3) == std::string::npos && str[3] != '0')
    {
        const int k = std::atoi(str.c_str() + 3);
        if (k >= 1 && k <= 9)
        {
            CText strAnswer;
            // m_nHeading is the highest collection number dealt with so far, and it only rises
            // during a run. The layout has to ask in rising order, once for each heading; a
            // repeated question would move on to the next title.
            if (m_nHeading < k)
            {
                strAnswer = Title(k);
                m_nHeading = k;
            }
            if (strAnswer.IsEmpty())
            {
                // Closes gaps by taking the next titled collection up to 10. With titles at 1 and
                // 4 only, CAT1 gives title 1, CAT2 finds none of its own and gives title 4, and
                // CAT3 is left empty because m_nHeading is already 4.
                for (int j = k + 1; j <= 10; ++j)
                    if (j > m_nHeading && !Title(j).IsEmpty())
                    {
                        m_nHeading = j;
                        return Title(j);
                    }
                return CText();
            }
            return strAnswer;
        }
        if (k == 10 || k == 11)
        {
            // Title 10 may already have been given to an earlier heading by the search above; then
            // CAT10 stays empty. CAT11 is not reached by that search, which ends at 10.
            if (m_nHeading >= k)
                return CText();
            m_nHeading = k;
            return Title(k);
        }
        if (k == 12)
        {
            // The total's heading is given once; a second question is answered with an empty text.
            if (m_nHeading >= 12)
                return CText();
            m_nHeading = 12;
            return Text(IDS_218_TOTAL);
        }
    }
    return CReportDlg::Retrieve(pszName);
}
