/*
 * Asks for a title in one field or in two, depending on the automatic pronunciation setting.
 * InitDialog reads the setting and shows the matching fields; OnOK then either leaves the work to
 * the base class or joins the two parts into m_strText.
 */
#include "AddResourceDlg.h"

#include "IssuesIds.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/Wnd.h"

namespace
{
const DLGITEM s_aItemsAddResource[] = {
    {.nID = IDC_ADDRES_TITLE, .nKind = DLG_EDIT, .pszText = "Title\nComplete the title for the new resource",
     .dwStyle = ES_AUTOHSCROLL},
    {.nID = IDC_ADDRES_READING, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL | CTS_HIDDEN},
    {.nID = IDC_ADDRES_MEANING, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL | CTS_HIDDEN},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Add the new resource", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Do not add the new resource"},
};
const CDlgTemplateReg s_regAddResource(IDD_ADD_RESOURCE, "Add resource: Bind issues: Periodicals: Kel",
                                       s_aItemsAddResource);
} // namespace

CAddResourceDlg::CAddResourceDlg(CWnd* pParent) : CSimpleAddDlg(IDD_ADD_RESOURCE, pParent) {}

int CAddResourceDlg::InitDialog()
{
    if (!CSimpleAddDlg::InitDialog())
        return 0;
    // Kept for OnOK, so the fields read at the end are the ones shown at the start, even if the
    // setting changes meanwhile.
    m_bTwoParts = CQorControl::m_sParams.GetAutoPronunciation();
    if (m_bTwoParts)
    {
        GetDlgItem(IDC_ADDRES_TITLE)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_ADDRES_READING)->ShowWindow(SW_SHOW);
        GetDlgItem(IDC_ADDRES_MEANING)->ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_ADDRES_READING, m_strText.c_str());
        auto* pReading = GetDlgItemAs<CEdit>(this, IDC_ADDRES_READING);
        GotoDlgCtrl(pReading);
        // Selects the whole proposed text, so typing replaces it.
        pReading->SetSel(0, -1);
    }
    return 1;
}

void CAddResourceDlg::OnOK()
{
    if (!m_bTwoParts)
        return CSimpleAddDlg::OnOK();
    // A reading "A" and a meaning "B" give "A / B".
    m_strText = GetDlgItemText(IDC_ADDRES_READING) + " / " + GetDlgItemText(IDC_ADDRES_MEANING);
    EndDialog(IDOK);
}
