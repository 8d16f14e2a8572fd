/*
 * Lets the user look a title up before adding it, so that a periodical is not catalogued twice.
 * The search button passes the typed text to FindKey; Go to and OK share one path that records
 * whether a periodical was chosen, and New runs the base class's steps with this class's title
 * dialog. m_bGoTo carries the outcome to the caller, next to the selected record number.
 */
#include "AddPeriodicalDlg.h"

#include "Kel201Ids.h"
#include "PeriodicalTitleDlg.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_aItemsAddPeriodical[] = {
    {.nID = IDC_ADD_TITLE_LABEL, .nKind = DLG_STATIC, .pszText = "Title",
     .pszTip = "Enter the title of the new periodical", .x = 6, .y = 8, .cx = 30, .cy = 10},
    {.nID = IDC_ADD_SEARCH_EDIT, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL, .x = 38, .y = 6, .cx = 200, .cy = 12},
    {.nID = IDC_ADD_SEARCH, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Begin search", .x = 242, .y = 5,
     .cx = 20, .cy = 14},
    {.nID = IDC_ADD_LIST, .nKind = DLG_LISTBOX, .pszTip = "Check that the periodical is not already catalogued",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL, .x = 6, .y = 24, .cx = 256, .cy = 80},
    {.nID = IDC_ADD_NEW, .nKind = DLG_BUTTON, .pszText = "&New", .pszTip = "Create a new periodical", .x = 6,
     .y = 108, .cx = 50, .cy = 14},
    {.nID = IDC_ADD_GOTO, .nKind = DLG_BUTTON, .pszText = "&Go to", .pszTip = "Move to and display this periodical",
     .x = 60, .y = 108, .cx = 50, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Do not create a new resource", .x = 114,
     .y = 108, .cx = 50, .cy = 14},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help", .x = 168, .y = 108, .cx = 50, .cy = 14},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = WS_DISABLED | CTS_HIDDEN, .x = 222, .y = 108,
     .cx = 40, .cy = 14},
};
const CDlgTemplateReg s_regAddPeriodical(IDD_ADD_PERIODICAL, "Add: Periodical: Periodicals: Kel", s_aItemsAddPeriodical,
                                         268, 128);
} // namespace

CAddPeriodicalDlg::CAddPeriodicalDlg(CWnd* pParent) : CFindDlg(IDD_ADD_PERIODICAL, pParent, 1, nullptr)
{
    MapCommand(IDC_ADD_GOTO, BN_CLICKED, &CAddPeriodicalDlg::OnGoTo);
    // New keeps the base class's handler; this class takes part through its overrides of PreNew,
    // CreateNewDlg and OnNewRefused.
    MapCommand(IDC_ADD_NEW, BN_CLICKED, &CFindDlg::OnNew);
    MapCommand(IDC_ADD_SEARCH, BN_CLICKED, &CAddPeriodicalDlg::OnSearch);
}

int CAddPeriodicalDlg::InitDialog()
{
    if (!CFindDlg::InitDialog())
        return 0;
    GotoDlgCtrl(GetDlgItem(IDC_ADD_SEARCH_EDIT));
    return 1;
}

CSimpleAddDlg* CAddPeriodicalDlg::CreateTitleDlg()
{
    return new CPeriodicalTitleDlg(this);
}

void CAddPeriodicalDlg::OnSearch()
{
    (void)FindKey(GetDlgItemText(IDC_ADD_SEARCH_EDIT).c_str());
}

void CAddPeriodicalDlg::OnGoTo()
{
    // Only an OK with the chosen record counts as going to it.
    m_bGoTo = GetSelectedRecNo() > 0;
    // Called after m_bGoTo is set, so the flag is in place when the base class ends the dialog.
    CFindDlg::OnOK();
}

void CAddPeriodicalDlg::OnOK()
{
    OnGoTo();
}

int CAddPeriodicalDlg::PreNew()
{
    // Cleared before New starts, so that a new record is not taken for one the user went to.
    m_bGoTo = false;
    return CFindDlg::PreNew();
}

void CAddPeriodicalDlg::OnNewRefused()
{
    // No record may stay chosen, or a periodical already in the list could be taken for the new
    // one.
    m_nSelectedRecNo = -1;
    EndDialog(IDCANCEL);
}
