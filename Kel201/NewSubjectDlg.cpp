/*
 * Asks for the name of a new subject and whether see references are to be generated for it. The
 * tick starts from the system parameter, is stored when OK is pressed, and is handed back with the
 * name in one text by GetText.
 */
#include "NewSubjectDlg.h"

#include "ArticleIds.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"

namespace
{
const DLGITEM s_aItems[] = {
    {.nID = IDC_LINK_NAME, .nKind = DLG_EDIT, .pszText = "Subject", .pszTip = "The name of the new subject",
     .dwStyle = ES_AUTOHSCROLL},
    {.nID = IDC_NEW_SUBJECT_LABEL, .nKind = DLG_STATIC, .pszText = "See references"},
    {.nID = IDC_NEW_SUBJECT_SEE, .nKind = DLG_CHECK, .pszText = "Generate see references",
     .pszTip = "See references are to be created automatically for this subject"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK",
     .pszTip = "Create this subject authority and add it to the article", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Do not create this subject authority"},
};
const CDlgTemplateReg s_reg(IDD_NEW_SUBJECT, "Add: Subject: Articles: Periodicals: Kel", s_aItems);
} // namespace

CNewSubjectDlg::CNewSubjectDlg(UINT nIDTemplate, CWnd* pParent) : CSimpleAddDlg(nIDTemplate, pParent) {}

int CNewSubjectDlg::InitDialog()
{
    if (!CSimpleAddDlg::InitDialog())
        return 0;
    CheckDlgButton(IDC_NEW_SUBJECT_SEE, CQorControl::m_sParams.GetAutSeeSub() ? BST_CHECKED : BST_UNCHECKED);
    return 1;
}

void CNewSubjectDlg::OnOK()
{
    // Read before the base class handles OK, while the check box still exists; GetText then needs
    // only the member.
    m_bSeeReferences = IsDlgButtonChecked(IDC_NEW_SUBJECT_SEE) == BST_CHECKED;
    CSimpleAddDlg::OnOK();
}

CText CNewSubjectDlg::GetText() const
{
    // Adds two characters to the name: Botany with the box ticked gives Botany|Y, and without it
    // Botany|N. A reader should split at the last bar, as the name may contain one.
    return CSimpleAddDlg::GetText() + "|" + (m_bSeeReferences ? "Y" : "N");
}
