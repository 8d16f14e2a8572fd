/*
 * Registers the dialog's template and takes the title from its edit field: OK trims the text,
 * refuses a blank one, and otherwise stores it before ending the dialog. Cancel leaves m_bAccepted
 * false, so IsAccepted tells whether GetTitle holds a confirmed title.
 */
#include "AddArticleDlg.h"

#include "ArticleIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_aItems[] = {
    {.nID = IDC_ADD_ARTICLE_TITLE, .nKind = DLG_EDIT, .pszText = "Title", .pszTip = "The title of the article to add",
     .dwStyle = ES_AUTOHSCROLL, .nLimit = 127},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept the article title",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_reg(IDD_ADD_ARTICLE, "Add Article: Periodicals: Kel", s_aItems);
} // namespace

CAddArticleDlg::CAddArticleDlg(CWnd* pParent) : CQorDlg(IDD_ADD_ARTICLE, pParent, 1, nullptr) {}

void CAddArticleDlg::OnOK()
{
    const CText strTitle = GetDlgItemText(IDC_ADD_ARTICLE_TITLE).AllTrim();
    // The text is trimmed first, so one made up of spaces is refused too; nothing is stored until
    // a title passes.
    if (strTitle.IsEmpty())
    {
        GotoDlgCtrl(GetDlgItem(IDC_ADD_ARTICLE_TITLE));
        MessageBoxA(CText(IDS_201_TITLE_BLANK, true).c_str(), CText(IDS_201_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strTitle = strTitle;
    m_bAccepted = true;
    EndDialog(IDOK);
}
