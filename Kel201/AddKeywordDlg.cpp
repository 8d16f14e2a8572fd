/*
 * Registers the dialog's template and turns the typed text into a keyword: InitDialog limits its
 * length, and OnOK trims it, refuses a blank one and stores the rest in upper case. IsAccepted
 * stays false after Cancel, so it tells whether GetText holds a word.
 */
#include "AddKeywordDlg.h"

#include "ArticleIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
constexpr int kMaxWord = 25;

const DLGITEM s_aItemsAddKeyword[] = {
    {.nID = IDC_KEYWORD_WORD, .nKind = DLG_EDIT, .pszText = "Word", .pszTip = "The word to be added as a keyword",
     .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Add this keyword to the article",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Do not add a keyword to the article"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_regAddKeyword(IDD_ADD_KEYWORD, "Add Keyword: Articles: Periodicals: Kel", s_aItemsAddKeyword);
} // namespace

CAddKeywordDlg::CAddKeywordDlg(CWnd* pParent) : CQorDlg(IDD_ADD_KEYWORD, pParent, 1, nullptr) {}

int CAddKeywordDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The limit is set after the base class's InitDialog, when the edit field exists to receive
    // it.
    if (auto* pWord = GetDlgItemAs<CEdit>(this, IDC_KEYWORD_WORD))
        pWord->LimitText(kMaxWord);
    return 1;
}

void CAddKeywordDlg::OnOK()
{
    const CText strWord = GetDlgItemText(IDC_KEYWORD_WORD).AllTrim();
    if (strWord.IsEmpty())
    {
        MessageBoxA((CText(IDS_201_UNABLE_TO_ADD, true) + ".\r\n" + CText(IDS_201_WORD_BLANK, true) + ".").c_str(),
                    CText(IDS_201_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_KEYWORD_WORD));
        return;
    }
    // Raised to upper case here as well, so the stored word does not depend on the field's
    // ES_UPPERCASE style.
    m_strWord = strWord.Upper();
    m_bAccepted = true;
    EndDialog(IDOK);
}
