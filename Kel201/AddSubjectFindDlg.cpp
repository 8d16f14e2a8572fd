/*
 * Registers three templates, a subject list, an author list and an entry for a new author's name,
 * and makes the dialog behind the subject list's New. Searching and choosing are left to CFindDlg.
 * CreateNewDlg is the one step changed here: it uses the New template the list was given.
 */
#include "AddSubjectFindDlg.h"

#include "ArticleIds.h"
#include "Kel201Ids.h"
#include "NewSubjectDlg.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_aItemsAddSubjectFind[] = {
    {.nID = IDC_LINK_SEARCH_EDIT, .nKind = DLG_EDIT, .pszText = "Subject", .pszTip = "Enter the subject and click Search"},
    {.nID = IDC_LINK_SEARCH, .nKind = DLG_BUTTON, .pszText = "SEARCH"},
    {.nID = IDC_LINK_LIST, .nKind = DLG_LISTBOX, .pszText = "Subject\t", .pszTip = "Select the subject from the authority list",
     .dwStyle = LBS_NOTIFY | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Add the selected subject to the article",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDC_LINK_NEW, .nKind = DLG_BUTTON, .pszText = "New",
     .pszTip = "Create a new subject authority and add it to the article"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Do not add a subject to the article"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "Help"},
};
// Registered while static objects are set up, so the template is known by its number when a dialog
// is made.
const CDlgTemplateReg s_regAddSubjectFind(IDD_ADD_SUBJECT, "Add Subject: Articles: Periodicals: Kel",
                                          s_aItemsAddSubjectFind);

// The controls have the same numbers as in the subject list, so code written for those numbers
// works with either template; the wording is what differs.
const DLGITEM s_aNamesItems[] = {
    {.nID = IDC_LINK_SEARCH_EDIT, .nKind = DLG_EDIT, .pszText = "Author", .pszTip = "Enter the author and click Search"},
    {.nID = IDC_LINK_SEARCH, .nKind = DLG_BUTTON, .pszText = "SEARCH"},
    {.nID = IDC_LINK_LIST, .nKind = DLG_LISTBOX, .pszText = "Author\t", .dwStyle = LBS_NOTIFY | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Add the selected author to the article",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDC_LINK_NEW, .nKind = DLG_BUTTON, .pszText = "New",
     .pszTip = "Create a new author authority and add it to the article"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Do not add an author to the article"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_regNames(IDD_ADD_NAMES, "Add Names: Articles: Periodicals: Kel", s_aNamesItems);

// Has a name field and no choice about see references, unlike the entry for a new subject.
const DLGITEM s_aAuthorItems[] = {
    {.nID = IDC_LINK_NAME, .nKind = DLG_EDIT, .pszText = "Name", .pszTip = "The name of the new author",
     .dwStyle = ES_AUTOHSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Create this author authority and add it to the article",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Do not create this author authority"},
};
const CDlgTemplateReg s_regAuthor(IDD_ADD_AUTHOR, "Add: Author: Articles: Periodicals: Kel", s_aAuthorItems);
} // namespace

CSimpleAddDlg* CAddSubjectFindDlg::CreateNewDlg()
{
    // Without a New template the result is null, so a caller has to check it. Otherwise the caller
    // gets a newly allocated dialog that has not been run yet.
    return GetNewTemplate() ? new CNewSubjectDlg(GetNewTemplate(), this) : nullptr;
}
