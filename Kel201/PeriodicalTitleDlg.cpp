/*
 * Lays out a small prompt for a new periodical's title and leaves its behaviour to CSimpleAddDlg.
 */
#include "PeriodicalTitleDlg.h"

#include "Kel201Ids.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
// The title is limited to 127 characters by the template itself, as no view is at hand here to ask
// for a field length.
const DLGITEM s_aItemsPeriodicalTitle[] = {
    {.nID = IDC_TITLE_EDIT, .nKind = DLG_EDIT, .pszText = "Title", .dwStyle = ES_AUTOHSCROLL, .x = 40, .y = 8,
     .cx = 220, .cy = 12, .nLimit = 127, .nLabelCx = 30},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Add the new periodical",
     .dwStyle = BS_DEFPUSHBUTTON, .x = 100, .y = 28, .cx = 50, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Do not add the new periodical", .x = 154,
     .y = 28, .cx = 50, .cy = 14},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help", .x = 208, .y = 28, .cx = 50, .cy = 14},
};
// The id must match the one the constructor passes to CSimpleAddDlg.
const CDlgTemplateReg s_regPeriodicalTitle(IDD_PERIODICAL_TITLE, "Add: Periodical: Periodicals: Kel",
                                           s_aItemsPeriodicalTitle, 266, 48);
} // namespace

CPeriodicalTitleDlg::CPeriodicalTitleDlg(CWnd* pParent) : CSimpleAddDlg(IDD_PERIODICAL_TITLE, pParent)
{
}
