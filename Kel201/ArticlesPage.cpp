/*
 * Shows and edits the articles of one periodical on a tab page: the fields, the lists of authors,
 * subjects and keywords linked to the article, and the shared toolbar of the parent dialog. The
 * views are opened first, then the controls are tied to them, and from then on Redraw copies the
 * current article record to the fields and refills the three lists under that article's key. State
 * changes pass through SetControls, which sets the toolbar, the buttons and the read-only fields.
 * Link adds take logical locks, check for a duplicate, then append inside a log and a transaction.
 * Deletes ask first, then lock the record and log the change.
 */
#include "ArticlesPage.h"

#include "AddKeywordDlg.h"
#include "AddSubjectFindDlg.h"
#include "ArticleIds.h"
#include "ArticleImagesDlg.h"
#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "KelDlg/FindDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "win/Wnd.h"

#include <cstring>
#include <utility>

namespace
{

// How long a logical lock held at another workstation is tried again.
constexpr unsigned kLinkLockWaitMs = 1000;

// The article fields, links and buttons both pages show, dy dialog units
// below the top of the All Articles layout.
#define KEL201_ARTICLE_BODY(dy)                                                                                       \
    {.nID = IDC_ART_SOURCE, .nKind = DLG_EDIT, .pszText = "Source", .dwStyle = ES_READONLY, .x = 48, .y = 56 + (dy),  \
     .cx = 50, .cy = 12, .nLabelCx = 40},                                                                             \
        {.nID = IDC_ART_NUMBER, .nKind = DLG_EDIT, .pszText = "Article No.", .dwStyle = ES_READONLY, .x = 150,       \
         .y = 56 + (dy), .cx = 40, .cy = 12, .nLabelCx = 44},                                                         \
        {.nID = IDC_ART_PAGE, .nKind = DLG_EDIT, .pszText = "Page", .x = 222, .y = 56 + (dy), .cx = 50, .cy = 12,     \
         .nLabelCx = 24},                                                                                             \
        {.nID = IDC_ART_IMAGES, .nKind = DLG_BUTTON, .pszText = "&Images", .pszTip = "Images for this article",      \
         .x = 330, .y = 55 + (dy), .cx = 80, .cy = 14},                                                               \
        {.nID = IDC_ART_TITLE, .nKind = DLG_EDIT, .pszText = "Title", .dwStyle = ES_AUTOHSCROLL, .x = 48,            \
         .y = 72 + (dy), .cx = 240, .cy = 12, .nLabelCx = 40},                                                        \
        {.nID = IDC_ART_AUTHOR, .nKind = DLG_EDIT, .pszText = "/", .pszTip = "Statement of Responsibility",          \
         .dwStyle = ES_AUTOHSCROLL, .x = 300, .y = 72 + (dy), .cx = 110, .cy = 12, .nLabelCx = 8},                    \
        {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Author/Names", .x = 4, .y = 86 + (dy), .cx = 126,       \
         .cy = 9},                                                                                                    \
        {.nID = IDC_ART_NAMES, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY, .x = 4, .y = 97 + (dy), .cx = 118,        \
         .cy = 28},                                                                                                   \
        {.nID = IDC_ART_NAMES_BAR, .nKind = DLG_SCROLLBAR, .dwStyle = SBS_VERT, .x = 122, .y = 97 + (dy), .cx = 8,    \
         .cy = 28},                                                                                                   \
        {.nID = IDC_ART_ADD_NAME, .nKind = DLG_BUTTON, .pszText = "Add", .pszTip = "Add an author", .x = 4,           \
         .y = 127 + (dy), .cx = 40, .cy = 13},                                                                        \
        {.nID = IDC_ART_DELETE_NAME, .nKind = DLG_BUTTON, .pszText = "Delete", .pszTip = "Delete this author",        \
         .x = 48, .y = 127 + (dy), .cx = 40, .cy = 13},                                                               \
        {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Subjects", .x = 142, .y = 86 + (dy), .cx = 126,         \
         .cy = 9},                                                                                                    \
        {.nID = IDC_ART_SUBJECTS, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY, .x = 142, .y = 97 + (dy), .cx = 118,   \
         .cy = 28},                                                                                                   \
        {.nID = IDC_ART_SUBJECTS_BAR, .nKind = DLG_SCROLLBAR, .dwStyle = SBS_VERT, .x = 260, .y = 97 + (dy),         \
         .cx = 8, .cy = 28},                                                                                          \
        {.nID = IDC_ART_ADD_SUBJECT, .nKind = DLG_BUTTON, .pszText = "Add", .pszTip = "Add a subject", .x = 142,      \
         .y = 127 + (dy), .cx = 40, .cy = 13},                                                                        \
        {.nID = IDC_ART_DELETE_SUBJECT, .nKind = DLG_BUTTON, .pszText = "Delete", .pszTip = "Delete this subject",    \
         .x = 186, .y = 127 + (dy), .cx = 40, .cy = 13},                                                              \
        {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Keywords", .x = 280, .y = 86 + (dy), .cx = 126,         \
         .cy = 9},                                                                                                    \
        {.nID = IDC_ART_KEYWORDS, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY, .x = 280, .y = 97 + (dy), .cx = 122,   \
         .cy = 28},                                                                                                   \
        {.nID = IDC_ART_KEYWORDS_BAR, .nKind = DLG_SCROLLBAR, .dwStyle = SBS_VERT, .x = 402, .y = 97 + (dy),         \
         .cx = 8, .cy = 28},                                                                                          \
        {.nID = IDC_ART_ADD_KEYWORD, .nKind = DLG_BUTTON, .pszText = "Add", .pszTip = "Add a keyword", .x = 280,      \
         .y = 127 + (dy), .cx = 40, .cy = 13},                                                                        \
        {.nID = IDC_ART_DELETE_KEYWORD, .nKind = DLG_BUTTON, .pszText = "Delete", .pszTip = "Delete this keyword",    \
         .x = 324, .y = 127 + (dy), .cx = 40, .cy = 13},                                                              \
        {.nID = IDC_ART_NOTES, .nKind = DLG_EDIT, .pszText = "Notes", .dwStyle = ES_MULTILINE | WS_VSCROLL, .x = 48,  \
         .y = 145 + (dy), .cx = 362, .cy = 58 - (dy), .nLabelCx = 40}

// The issue edit, its search button and its description, one row at height yy. The description
// sits 2 units lower than the edit: with yy 60 it is at 62.
#define KEL201_ISSUE_LOOKUP(yy, label, tip)                                                                           \
    {.nID = IDC_ART_ISSUE, .nKind = DLG_EDIT, .pszText = label, .pszTip = tip, .dwStyle = ES_AUTOHSCROLL, .x = 52,    \
     .y = yy, .cx = 60, .cy = 12, .nLabelCx = 46},                                                                    \
        {.nID = IDC_ART_ISSUE_SEARCH, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Search", .x = 114, .y = yy,   \
         .cx = 16, .cy = 12},                                                                                         \
        {.nID = IDC_ART_ISSUE_DESC, .nKind = DLG_STATIC, .pszText = "", .x = 134, .y = (yy) + 2, .cx = 190, .cy = 10}

// The find area ends at 58, the issue row runs from 60 to 72, and the body shifted by 20 begins at
// 76. The Notes box loses height as dy grows: at 20 it runs from 165 to 203, inside the page
// height of 212.
const DLGITEM s_aAllItems[] = {
    {.nID = IDC_ART_FIND_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 2, .cx = 406, .cy = 56},
    KEL201_ISSUE_LOOKUP(60, "Issue held", "Select an issue of this periodical that has been received"),
    {.nID = IDC_ART_DELETE_UNHELD, .nKind = DLG_BUTTON, .pszText = "Delete unheld",
     .pszTip = "Delete this unheld article and all earlier unheld articles", .dwStyle = WS_DISABLED, .x = 330, .y = 59,
     .cx = 80, .cy = 14},
    KEL201_ARTICLE_BODY(20),
};
const CDlgTemplateReg s_regAll(IDD_ALL_ARTICLES_PAGE, "All Articles", s_aAllItems, 417, 212);

// The same rows in another order: the issue row at 2 to 14, the find area at 18 to 74. Both end
// above 76, so the body keeps the same shift of 20 as on the other page. There is no Delete unheld
// button here, so code shared by both pages must allow for its absence.
const DLGITEM s_aHeldItems[] = {
    KEL201_ISSUE_LOOKUP(2, "Issue", "Select an issue of this periodical"),
    {.nID = IDC_ART_FIND_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 18, .cx = 406, .cy = 56},
    KEL201_ARTICLE_BODY(20),
};
const CDlgTemplateReg s_regHeld(IDD_ARTICLES_HELD_PAGE, "Articles Held", s_aHeldItems, 417, 212);

// The tab in the heading divides the two columns, and LBS_USETABSTOPS makes the list box expand
// the tabs in its lines. Unlike the pages above, these items carry no positions and the
// registration gives no size.
const DLGITEM s_aIssueFindItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszText = "Issue\tDate", .pszTip = "Select the issue from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept the selected issue", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regIssueFind(IDD_ISSUE_LOOKUP_FIND, "Issues: Articles: Periodicals: Kel", s_aIssueFindItems);

// The fields SetControls opens for typing in the edit state. Source and Article No. are left out:
// they are read-only in the template and stay so.
constexpr int s_aEditable[] = {IDC_ART_TITLE, IDC_ART_PAGE, IDC_ART_NOTES, IDC_ART_AUTHOR};
// Controls of the details dialog, not of the page. The order matters: SetToolbar makes the first
// one the default button while browsing.
constexpr int s_aNavigation[] = {IDC_FM_FIND, IDC_FM_FINDEDIT, IDC_ORDER_COMBO};

// Joins two string resources with pszBetween, which the callers use to put the reason on a line of
// its own.
CText Message(UINT nFirst, const char* pszBetween, UINT nSecond)
{
    return CText(nFirst, true) + pszBetween + CText(nSecond, true);
}

// Fits text to exactly nWidth characters. At width 6, "CAT" becomes "CAT" and three blanks, and
// "ABCDEFGH" is cut to "ABCDEF".
CText Padded(const CText& strText, int nWidth)
{
    CText str = strText.Left(nWidth);
    while (str.GetLength() < nWidth)
        str += " ";
    return str;
}

} // namespace

CArticlesPage::CArticlesPage(UINT nIDTemplate, CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton)
    : CFileMainDlg(nIDTemplate, pDetails, 2, nTab, pButton, nullptr), m_pDetails(pDetails)
{
    MapCommand(IDC_ART_ADD_NAME, BN_CLICKED, &CArticlesPage::OnAddName);
    MapCommand(IDC_ART_DELETE_NAME, BN_CLICKED, &CArticlesPage::OnDeleteName);
    MapCommand(IDC_ART_ADD_SUBJECT, BN_CLICKED, &CArticlesPage::OnAddSubject);
    MapCommand(IDC_ART_DELETE_SUBJECT, BN_CLICKED, &CArticlesPage::OnDeleteSubject);
    MapCommand(IDC_ART_ADD_KEYWORD, BN_CLICKED, &CArticlesPage::OnAddKeyword);
    MapCommand(IDC_ART_DELETE_KEYWORD, BN_CLICKED, &CArticlesPage::OnDeleteKeyword);
    MapCommand(IDC_ART_IMAGES, BN_CLICKED, &CArticlesPage::OnImages);
    // The lookup edit needs the page as an argument, so its events go through lambdas rather than
    // through a mapped method.
    AddCommand(IDC_ART_ISSUE, IDC_ART_ISSUE, EN_UPDATE, [this](UINT) { m_edIssue.OnUpdate(this); });
    AddCommand(IDC_ART_ISSUE_SEARCH, IDC_ART_ISSUE_SEARCH, BN_CLICKED, [this](UINT) { m_edIssue.OnButton(this); });
    // One handler covers the range of control IDs from the names list to the keywords list, so the
    // subjects list's ID must lie between them. A new selection in a list decides whether its
    // Delete button is enabled.
    AddCommand(IDC_ART_NAMES, IDC_ART_KEYWORDS, LBN_SELCHANGE,
               [this](UINT) { EnableBrowse(GetState() == StateEdit); });
    // The lambda makes a virtual call, so a derived page's own AddKeywordText is the one that
    // runs.
    AddMessage(WM_KEYWORD_TEXT, [this](WPARAM wParam, LPARAM lParam) { return AddKeywordText(wParam, lParam); });
}

CArticlesPage::~CArticlesPage() = default;

void CArticlesPage::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ART_ISSUE, m_edIssue);
    DDX_Control(pDX, IDC_ART_TITLE, m_edTitle);
    DDX_Control(pDX, IDC_ART_NOTES, m_edNotes);
    DDX_Control(pDX, IDC_ART_PAGE, m_edPage);
    DDX_Control(pDX, IDC_ART_AUTHOR, m_edAuthor);
    DDX_Control(pDX, IDC_ART_NAMES, m_lbNames);
    DDX_Control(pDX, IDC_ART_SUBJECTS, m_lbSubjects);
    DDX_Control(pDX, IDC_ART_KEYWORDS, m_lbKeywords);
}

// Gives up with 0 at the first view that can't be opened. The prefixes may be set only after the
// views are open.
int CArticlesPage::OpenFiles()
{
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{
             &m_article, &m_keyart, &m_subart, &m_autart, &m_notes, &m_issues, &m_copies, &m_period, &m_keyword,
             &m_authorNames, &m_subjectNames, &m_see})
        if (!pView->MustUseIfOpen(1, 1))
            return 0;
    // No periodical is shown yet: nothing passes until ShowPeriodical.
    m_article.SetKeyPrefix(0, m_sShownPerCode.c_str());
    // The issue lookup searches these two views, so both are held to the same periodical as the
    // articles.
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_issues, &m_copies})
    {
        pView->SetKeyPrefix(0, m_sShownPerCode.c_str());
        pView->SetKeyPrefix(1, "");
    }
    // The article view becomes the page's own index, the one its find list and record moves work
    // on.
    SetIndex(0, &m_article);
    return 1;
}

void CArticlesPage::PlaceFindDlg(CWnd* pFind)
{
    // The cast isn't checked at run time: a derived page's CreateFindDlg must supply a CQorDlg. A
    // null pointer is passed over.
    if (pFind)
        PlaceOverArea(*this, IDC_ART_FIND_AREA, *static_cast<CQorDlg*>(pFind));
}

int CArticlesPage::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // One table serves both templates. The Delete unheld button exists only on All Articles, and
    // the null test below skips it on the other page.
    for (auto [nID, pszIcon] : {std::pair{IDC_ART_ISSUE_SEARCH, "IDI_SEARCH"}, std::pair{IDC_ART_IMAGES, "IDI_BAR_IMAGE"},
                                std::pair{IDC_ART_ADD_NAME, "IDI_BAR_ADD"}, std::pair{IDC_ART_ADD_SUBJECT, "IDI_BAR_ADD"},
                                std::pair{IDC_ART_ADD_KEYWORD, "IDI_BAR_ADD"},
                                std::pair{IDC_ART_DELETE_NAME, "IDI_BAR_DELETE"},
                                std::pair{IDC_ART_DELETE_SUBJECT, "IDI_BAR_DELETE"},
                                std::pair{IDC_ART_DELETE_KEYWORD, "IDI_BAR_DELETE"},
                                std::pair{IDC_ART_DELETE_UNHELD, "IDI_BAR_DELETE"}})
        if (auto* pButton = GetDlgItemAs<CQorButton>(this, nID))
            pButton->SetIconName(pszIcon);
    // Stops typing at the width of the PAGE field, so what is entered fits the record.
    m_edPage.LimitText(m_article.GetFieldLength("PAGE"));
    return 1;
}

// Ties the lookup and the lists to their views before the closing Redraw, because RefillLinks
// skips a list that has no view yet.
void CArticlesPage::PostInitDialog()
{
    m_edIssue.SetOption1(1);
    m_edIssue.SetOption2(1);
    m_edIssue.SetDescField("COMMENT");
    m_edIssue.SetCodeField("FULLPDATE");
    // The lookup has two code views, the issues and the copies. OpenFiles has already set the
    // periodical prefix on both.
    m_edIssue.SetCodeView(&m_issues);
    m_edIssue.SetCodeView2(&m_copies);
    m_edIssue.SetButton(IDC_ART_ISSUE_SEARCH);
    m_edIssue.SetDescID(IDC_ART_ISSUE_DESC);
    m_edIssue.SetFindTemplate(IDD_ISSUE_LOOKUP_FIND);
    struct SList
    {
        CViewBox* pList;
        int nBar;
        CDBViewOuter* pView;
        const char* pszField;
        int nLines;
    };
    // The names column is left to the derived page, since the two pages may show the author from
    // different fields. The names list also has 2 lines where the others have 3.
    for (const SList& list : {SList{&m_lbNames, IDC_ART_NAMES_BAR, &m_autart, AuthorColumn(), 2},
                              SList{&m_lbSubjects, IDC_ART_SUBJECTS_BAR, &m_subart, "SUBNAME", 3},
                              SList{&m_lbKeywords, IDC_ART_KEYWORDS_BAR, &m_keyart, "KEYWORD", 3}})
    {
        list.pList->SetView(list.pView);
        list.pList->SetField(list.pszField);
        list.pList->SetNumLines(list.nLines);
        list.pList->SetHorizontalExtent(2000);
        // Attach ties the list to the separate scroll bar control beside it. The list boxes
        // themselves are declared without WS_VSCROLL.
        list.pList->Attach(GetDlgItem(list.nBar));
    }
    GotoDlgCtrl(&m_edIssue);
    CFileMainDlg::PostInitDialog();
    Redraw();
}

// ---- showing -------------------------------------------------------------------------------

CText CArticlesPage::PeriodicalBRLK(const char* pszPerCode)
{
    CText strBrlk("       ");
    // The seek moves m_period, so a caller must not count on that view's position afterwards.
    if (m_period.Seek(m_period.Key(pszPerCode)))
        strBrlk = m_period.GetString("BRLK", 0);
    return strBrlk;
}

void CArticlesPage::Redraw()
{
    if (!IsOpen())
        return;
    CNoCloseScope noClose(*this);
    // Two cases count as empty: the page's own empty state, and a view that stands on no record,
    // which gives a record number below 1.
    const bool bEmpty = GetState() == StateEmpty || m_article.RecNo() < 1;
    // The derived page draws its issue part first and gets the same empty flag, so that it doesn't
    // read a record that isn't there.
    RedrawIssue(bEmpty);
    if (bEmpty)
    {
        for (int nID : {IDC_ART_SOURCE, IDC_ART_NUMBER, IDC_ART_TITLE, IDC_ART_PAGE, IDC_ART_NOTES, IDC_ART_AUTHOR})
            SetDlgItemText(nID, "");
    }
    else
    {
        const CText strSource = m_article.GetString("SOURCE", 0);
        // The source is turned into a name by its first character. An empty field is passed as a
        // blank, so no character is taken from an empty string.
        SetDlgItemText(IDC_ART_SOURCE, CArticleSource::GetName(strSource.IsEmpty() ? ' ' : strSource.str()[0]).AllTrim());
        SetDlgItemText(IDC_ART_NUMBER, m_article.GetString("ARTKEY"));
        SetDlgItemText(IDC_ART_TITLE, m_article.GetString("ARTNAME"));
        SetDlgItemText(IDC_ART_PAGE, m_article.GetString("PAGE"));
        SetDlgItemText(IDC_ART_NOTES, m_article.GetString("NOTES_MAINTENANCE"));
        SetDlgItemText(IDC_ART_AUTHOR, m_article.GetString("AUTHOR"));
    }
    // The lists follow in both cases: with no article they must be cleared of the last article's
    // links.
    RefillLinks();
}

// Points each link view at the shown article and reloads its list. It must run after every change
// of article, because the link views don't follow the article view by themselves.
void CArticlesPage::RefillLinks()
{
    const bool bEmpty = GetState() == StateEmpty || m_article.RecNo() < 1;
    // With no article shown, blanks of the field's full width stand in for the key, so the lists
    // are read for a blank article and not for the one shown before.
    const CText strSource =
        bEmpty ? Padded("", m_article.GetFieldLength("SOURCE")) : m_article.GetString("SOURCE");
    const CText strArtKey =
        bEmpty ? Padded("", m_article.GetFieldLength("ARTKEY")) : m_article.GetString("ARTKEY");
    for (CViewBox* pList : {&m_lbNames, &m_lbSubjects, &m_lbKeywords})
    {
        CDBViewOuter* pView = pList->GetView();
        // A list without a view can't be filled, and a disabled list keeps its present contents.
        if (!pView || !pList->IsWindowEnabled())
            continue;
        // Source is the first part of the key and article number the second. The prefixes stay set
        // after the refill, so the Seek and GoTop calls of the add methods work on the view as
        // narrowed here.
        pView->SetKeyPrefix(0, strSource.c_str());
        pView->SetKeyPrefix(1, strArtKey.c_str());
        pView->GoTop();
        pList->Refill();
    }
}

// ---- toolbar and controls -------------------------------------------------------------------

void CArticlesPage::OnDeleteItem()
{
    // The toolbar belongs to the details dialog. Its Delete and Edit/Save arrive through these two
    // methods and are handed to the page's base class.
    OnDelete();
}

void CArticlesPage::OnEditSaveItem()
{
    OnEditsave();
}

// Sets the details dialog's buttons for this page. One button serves as Edit and as Save, so its
// caption, icon and tip must change together with the state.
void CArticlesPage::SetToolbar(int nState, bool bAdd)
{
    CPeriodicalDetailsDlg& details = *m_pDetails;
    const bool bEdit = nState == StateEdit;
    const bool bBrowse = nState == StateBrowse;
    if (bEdit)
        details.SendMessage(DM_SETDEFID, IDC_FM_EDITSAVE, 0);
    // Each button gets a state condition and the right it needs: Modify, Add or Delete. Edit/Save
    // is offered both when browsing, to start an edit, and when editing, to save it.
    details.EnableButton(IDC_FM_EDITSAVE, bBrowse || bEdit, CPermission::RightModify);
    details.EnableButton(IDC_FM_ADD, bAdd, CPermission::RightAdd);
    details.EnableButton(IDC_FM_DELETE, bBrowse, CPermission::RightDelete);
    if (CWnd* pButton = details.GetDlgItem(IDC_FM_EDITSAVE))
        pButton->SetWindowText(CText(bEdit ? IDS_201_SAVE_CAPTION : IDS_201_EDIT_CAPTION, true));
    if (auto* pEditSave = GetDlgItemAs<CQorButton>(&details, IDC_FM_EDITSAVE))
    {
        // The icon is changed only on a button drawn with one; a text button relies on the caption
        // set above.
        if (pEditSave->GetStyle() & BS_ICON)
            pEditSave->SetIconName(bEdit ? "IDI_BAR_SAVE" : "IDI_BAR_EDIT");
        pEditSave->ChangeTip(bEdit ? 1 : 0);
        pEditSave->SetTip((CText(IDS_201_KEY_OPEN, true) + CText(IDS_201_KEY_CTRL, true)
                           + CText(bEdit ? IDS_201_KEY_SAVE : IDS_201_KEY_EDIT, true))
                              .c_str());
    }
    // Finding and ordering are possible only while browsing. In the empty state these controls are
    // left as they are, so this page doesn't shut off a search there.
    if (nState != StateEmpty)
        for (int nID : s_aNavigation)
            if (CWnd* pControl = details.GetDlgItem(nID))
                pControl->EnableWindow(bBrowse);
    if (bEdit)
    {
        // While an edit is open the find list is locked, so the user can't move to another article
        // and leave the changes behind.
        details.LockFindDlg();
        details.SendMessage(DM_SETDEFID, IDC_FM_EDITSAVE, 0);
    }
    else
    {
        // The empty state doesn't unlock the find list; only a return to browsing does.
        if (bBrowse)
            details.UnlockFindDlg();
        details.EnableBrowse(true);
        // Enter goes to Find while browsing. Otherwise it goes to Add, as there is no article to
        // work on.
        details.SendMessage(DM_SETDEFID, bBrowse ? s_aNavigation[0] : IDC_FM_ADD, 0);
    }
}

// Brings the page and, if it is the current tab, the toolbar into line with the page's state. The
// argument is ignored.
void CArticlesPage::SetControls(int)
{
    // The details dialog passes its own state; the page's own mode rules.
    const int nState = GetState();
    CFileMainDlg::SetControls(nState);
    // The base class has done its part by now. The rest needs open views and a details dialog
    // whose setup is finished.
    if (!IsOpen() || !m_pDetails || m_pDetails->IsInitialising())
        return;
    // The toolbar is shared by the tabs. A page in the background must not overwrite it with its
    // own state.
    if (m_pDetails->GetCurrentTab() == GetTab())
        SetToolbar(nState, CanAdd(nState));
    EnableBrowse(nState == StateEdit);
    // The fields are made read-only rather than disabled, so their text can still be selected,
    // copied and scrolled while browsing.
    for (int nID : s_aEditable)
        if (auto* pEdit = GetDlgItemAs<CEdit>(this, nID))
            pEdit->SetReadOnly(nState != StateEdit);
}

// bEnable decides only the Images button. The link buttons go by the page's state: Add needs the
// edit state, Delete also a selected line. Calling it again after a list changes is how the Delete
// buttons are brought up to date.
void CArticlesPage::EnableBrowse(bool bEnable)
{
    if (!IsOpen())
        return;
    const bool bEdit = GetState() == StateEdit;
    // These controls are used without a null test, so both page templates must contain them.
    for (int nID : {IDC_ART_ADD_NAME, IDC_ART_ADD_SUBJECT, IDC_ART_ADD_KEYWORD})
        GetDlgItem(nID)->EnableWindow(bEdit);
    GetDlgItem(IDC_ART_DELETE_NAME)->EnableWindow(bEdit && m_lbNames.GetCurSel() >= 0);
    GetDlgItem(IDC_ART_DELETE_SUBJECT)->EnableWindow(bEdit && m_lbSubjects.GetCurSel() >= 0);
    GetDlgItem(IDC_ART_DELETE_KEYWORD)->EnableWindow(bEdit && m_lbKeywords.GetCurSel() >= 0);
    GetDlgItem(IDC_ART_IMAGES)->EnableWindow(bEnable);
}

// ---- deleting an article -------------------------------------------------------------------

int CArticlesPage::PreDelete()
{
    // The question comes before the lock, so the record isn't held while the user thinks it over.
    // The answer 0 means nothing was deleted.
    if (MessageBoxA(CText(IDS_201_ARE_YOU_SURE, true).c_str(), CText(IDS_201_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    if (!m_article.Lock(0, -1))
        return 0;
    int nDeleted = 0;
    // The log title is read now, while the record still exists.
    const CText strTitle =
        m_article.GetString("SOURCE") + m_article.GetString("ARTKEY") + m_article.GetString("ARTNAME");
    {
        // The inner block closes the log before the record is unlocked. If the log can't be
        // opened, the article isn't deleted.
        CLogFileScope log(m_article, strTitle.c_str());
        if (log.IsOpen())
        {
            try
            {
                nDeleted = m_article.Delete() ? 1 : 0;
            }
            catch (const CQorException&)
            {
                // The exception ends here and becomes the answer 0, so the Unlock below runs in
                // this case too.
                nDeleted = 0;
            }
        }
    }
    m_article.Unlock(-1);
    return nDeleted;
}

// ---- links -----------------------------------------------------------------------------------

bool CArticlesPage::LogicalLockOrSay(CDBViewOuter& view)
{
    // Another desk holds it only for the moment of its own add.
    if (PumpMessagesUntil([&] { return view.LogicalLock(1) != 0; }, kLinkLockWaitMs))
        return true;
    // After a false answer the caller holds no lock from this call and must not release one.
    MessageBoxA(CText(IDS_201_LINKS_BUSY, true).c_str(), CText(IDS_201_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The caller must already hold the view's logical lock, have its log open and have checked for a
// duplicate, for none of this is done here. The new record is left current, and the callers read
// its number from the view.
bool CArticlesPage::AppendLink(CDBViewOuter& view, const char* pszField, const CText& strCode)
{
    const CText strSource = Source();
    const CText strArtKey = ArtKey();
    // The link carries its own copy of the article's issue date.
    const CDate issue = m_article.GetDate("FULLPDATE");
    if (!view.AppendBlank())
        return false;
    (void)view.Lock(1, -1);
    view.Replace("SOURCE", strSource);
    view.Replace("ARTKEY", strArtKey);
    view.Replace(pszField, strCode);
    view.Replace("FULLPDATE", issue);
    // The field changes are written as one record here, before the lock is released.
    view.ReplaceRecord();
    view.Unlock(-1);
    return true;
}

// Answers false both when the word is already there and when the append fails. The first is quite
// normal, as many articles may share a word, so the callers ignore the answer. Runs under the
// master view's logical lock, or two desks could both miss the word and add it twice.
bool CArticlesPage::AddMasterKeyword(const CText& strWord, const CText&)
{
    if (m_keyword.Seek(m_keyword.Key(strWord.c_str())))
        return false;
    if (!m_keyword.AppendBlank())
        return false;
    (void)m_keyword.Lock(1, -1);
    m_keyword.Replace("KEYWORD", strWord);
    m_keyword.Replace("TYPE", "T");
    m_keyword.ReplaceRecord();
    m_keyword.Unlock(-1);
    return true;
}

void CArticlesPage::AddCodeLink(CDBViewOuter& links, CViewBox& list, const char* pszField, const CText& strCode,
                                UINT nExists)
{
    // The lock comes last in the test: when there is no article or no code, the method returns
    // before a lock is taken that nobody would release.
    if (m_article.RecNo() < 1 || strCode.IsEmpty() || !LogicalLockOrSay(links))
        return;
    // The check is made under the lock, so no other desk can add the same link between this seek
    // and the append.
    if (links.Seek(links.Key(strCode.c_str())))
    {
        // Unlocked before the message, so other desks don't wait until the user closes the box.
        links.LogicalUnlock();
        MessageBoxA(Message(IDS_201_UNABLE_TO_ADD, "\r\n", nExists).c_str(), CText(IDS_201_ADD, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool bAdded = false;
    {
        // No log, no link: bAdded stays false and the method ends quietly after releasing the
        // lock.
        CLogFileScope log(links, strCode.c_str());
        if (log.IsOpen())
        {
            try
            {
                CDBTransaction transaction("link to the article");
                bAdded = AppendLink(links, pszField, strCode);
                // An exception before this point leaves the transaction uncommitted and is caught
                // below, so the lock is still released.
                transaction.Commit();
            }
            catch (const CQorException&)
            {
                bAdded = false;
            }
        }
    }
    links.LogicalUnlock();
    if (!bAdded)
        return;
    // The record number is taken before the refill, which reads through the same view and may move
    // it. It is then used to select the new line.
    const long nRecNo = links.RecNo();
    list.Refill();
    list.SelectRecNo(nRecNo);
    EnableBrowse(true);
}

void CArticlesPage::OnAddName()
{
    CFindDlg find(IDD_ADD_NAMES, this, 1, nullptr);
    find.SetIndex(0, &m_authorNames);
    find.SetField("AUTNAME_PREFERRED");
    find.SetNumLines(5);
    find.SetSetting2(2000);
    find.SetNewTemplate(IDD_ADD_AUTHOR);
    if (find.DoModal() != IDOK)
        return;
    CWaitScope wait(*this);
    if (!m_authorNames.GoTo(find.GetSelectedRecNo()))
        return;
    // The list shows the preferred name and the link takes the preferred code, so the duplicate
    // check also compares preferred codes.
    AddCodeLink(m_autart, m_lbNames, "AUTCODE", m_authorNames.GetString("AUTCODE_PREFERRED"), IDS_201_NAME_EXISTS);
}

void CArticlesPage::OnAddSubject()
{
    CAddSubjectFindDlg find(IDD_ADD_SUBJECT, this, 1, nullptr);
    find.SetIndex(0, &m_subjectNames);
    find.SetField("INQDISPLAY");
    find.SetNumLines(5);
    find.SetSetting2(2000);
    find.SetNewTemplate(IDD_NEW_SUBJECT);
    if (find.DoModal() != IDOK)
        return;
    CWaitScope wait(*this);
    if (!m_subjectNames.GoTo(find.GetSelectedRecNo()))
        return;
    CText strCode = m_subjectNames.GetString("SUBCODE");
    // A see reference is linked as the subject it refers to. The view's
    // key begins with the subject code here.
    m_see.SetKeyPrefix(0, strCode.c_str());
    // Only the first reference is followed, and only one step. A subject without one keeps its own
    // code. The duplicate check then runs on the final code: if A and B both refer to C, adding A
    // links C, and adding B is refused as already there.
    if (m_see.GoTop())
        strCode = m_see.GetString("RSUBCODE");
    AddCodeLink(m_subart, m_lbSubjects, "SUBCODE", strCode, IDS_201_SUBJECT_EXISTS);
}

void CArticlesPage::OnAddKeyword()
{
    CAddKeywordDlg dlg(this);
    // An OK alone isn't enough; the dialog must also report the word as accepted.
    if (dlg.DoModal() != IDOK || !dlg.IsAccepted() || m_article.RecNo() < 1)
        return;
    CWaitScope wait(*this);
    const CText strWord = dlg.GetText();
    // Both the link and the master record get the word at the full width of the KEYWORD field.
    const CText strPadded = Padded(strWord, m_keyart.GetFieldLength("KEYWORD"));
    // The derived page's choice affects only the title of the log entries here. The stored word is
    // padded on both pages.
    const CText strTitle = PadsDialogKeyword() ? strPadded : strWord;
    // The link view is locked first and the keyword master second, as in AddKeywordText. Keep that
    // order: if two desks took the locks in opposite orders, each could wait for the other.
    if (!LogicalLockOrSay(m_keyart))
        return;
    // Key pads the word: "CAT" never finds "CATS".
    if (m_keyart.Seek(m_keyart.Key(strWord.c_str())))
    {
        m_keyart.LogicalUnlock();
        MessageBoxA(Message(IDS_201_UNABLE_TO_ADD, "\r\n", IDS_201_KEYWORD_EXISTS).c_str(),
                    CText(IDS_201_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!LogicalLockOrSay(m_keyword))
    {
        // The second lock failed, so the first must be given back here, or other desks could not
        // add keywords.
        m_keyart.LogicalUnlock();
        return;
    }
    bool bAdded = false;
    // Each view logs its own changes: both logs or nothing.
    {
        CLogFileScope linkLog(m_keyart, strTitle.c_str());
        CLogFileScope masterLog(m_keyword, strTitle.c_str());
        if (linkLog.IsOpen() && masterLog.IsOpen())
        {
            try
            {
                // Link and master keyword share one transaction, so an exception in either leaves
                // neither behind.
                CDBTransaction transaction("add a keyword");
                bAdded = AppendLink(m_keyart, "KEYWORD", strPadded);
                (void)AddMasterKeyword(strPadded, strTitle);
                transaction.Commit();
            }
            catch (const CQorException&)
            {
                bAdded = false;
            }
        }
    }
    m_keyword.LogicalUnlock();
    m_keyart.LogicalUnlock();
    if (!bAdded)
        return;
    // The word the user just added is selected, which also enables its Delete button in the call
    // below.
    const long nRecNo = m_keyart.RecNo();
    m_lbKeywords.Refill();
    m_lbKeywords.SelectRecNo(nRecNo);
    EnableBrowse(true);
}

// Links a word sent by message, without a dialog and without a word to the user when it is already
// linked. Every path answers 1, so the sender can't tell from it whether a link was added.
LRESULT CArticlesPage::AddKeywordText(WPARAM, LPARAM lParam)
{
    // Blanks around the word are dropped and letters raised: " cat " is sought and stored as
    // "CAT". Text of blanks only ends up empty and is ignored.
    const CText strWord = CText(reinterpret_cast<const char*>(lParam)).AllTrim().Upper();
    // A word needs an article to belong to.
    if (strWord.IsEmpty() || m_article.RecNo() < 1 || GetState() == StateEmpty)
        return 1;
    CWaitScope wait(*this);
    if (!LogicalLockOrSay(m_keyart))
        return 1;
    const CText strPadded = Padded(strWord, m_keyart.GetFieldLength("KEYWORD"));
    if (m_keyart.Seek(m_keyart.Key(strWord.c_str())))
    {
        // A word already linked is the expected case when a title is gone over again, so only the
        // lock is released.
        m_keyart.LogicalUnlock();
        return 1;
    }
    if (!LogicalLockOrSay(m_keyword))
    {
        m_keyart.LogicalUnlock();
        return 1;
    }
    // This title also names the article, by source and number, where the keyword dialog's title
    // holds the word alone.
    const CText strTitle = Source() + " " + ArtKey() + " " + strPadded;
    bool bAdded = false;
    {
        CLogFileScope linkLog(m_keyart, strTitle.c_str());
        CLogFileScope masterLog(m_keyword, strTitle.c_str());
        if (linkLog.IsOpen() && masterLog.IsOpen())
        {
            try
            {
                CDBTransaction transaction("add a keyword");
                (void)AddMasterKeyword(strPadded, strTitle);
                bAdded = AppendLink(m_keyart, "KEYWORD", strPadded);
                transaction.Commit();
            }
            catch (const CQorException&)
            {
                bAdded = false;
            }
        }
    }
    m_keyword.LogicalUnlock();
    m_keyart.LogicalUnlock();
    if (bAdded)
    {
        // Unlike an add from the dialog, this one goes back to the top of the list and doesn't
        // select the new word.
        m_keyart.GoTop();
        m_lbKeywords.Refill();
        EnableBrowse(true);
    }
    return 1;
}

// Deletes the link on the selected line, not the author, subject or keyword itself. pszField is
// the link's code field and serves only for the log title.
void CArticlesPage::DeleteLink(CViewBox& list, const char* pszField, UINT nCaption)
{
    CDBViewOuter* pView = list.GetView();
    const long nRecNo = list.GetSelRecNo();
    // No view, no selected line and a record that can't be reached any more all give the same
    // message. The test order matters, as GoTo needs a view and a real record number.
    if (!pView || nRecNo < 1 || !pView->GoTo(nRecNo))
    {
        MessageBoxA(CText(IDS_201_ERROR_LOCATING, true).c_str(), CText(IDS_201_DELETE_ERROR, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (MessageBoxA(CText(IDS_201_ARE_YOU_SURE, true).c_str(), CText(nCaption, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CWaitScope wait(*this);
    // A link another desk is changing is left alone.
    if (!pView->Lock(1, -1))
    {
        MessageBoxA(CText(IDS_201_LINKS_BUSY, true).c_str(), CText(IDS_201_DELETE, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The author code is read with the extra argument 0, the other codes with the default. Both
    // are read before the delete, while the record can still give them.
    const CText strCode = strcmp(pszField, "AUTCODE") == 0 ? pView->GetString(pszField, 0) : pView->GetString(pszField);
    const CText strTitle = pView->GetString("SOURCE") + pView->GetString("ARTKEY") + " " + strCode;
    {
        // As with an article, nothing is deleted unless the log is open.
        CLogFileScope log(*pView, strTitle.c_str());
        if (log.IsOpen())
            pView->Delete();
    }
    pView->Unlock(-1);
    // Finds a neighbour to select. Of three lines, deleting the second moves on to the third;
    // deleting the third finds nothing after it and falls back to the last one left.
    if (!pView->Skip(1))
        pView->GoBottom();
    const long nStand = pView->RecNo();
    list.Refill();
    // After the last link is gone there is no record to stand on, so nothing is selected and the
    // call below disables Delete.
    if (nStand > 0)
        list.SelectRecNo(nStand);
    EnableBrowse(true);
}

void CArticlesPage::OnDeleteName()
{
    // The field named here is the stored code, not the column the list shows, which comes from
    // AuthorColumn.
    DeleteLink(m_lbNames, "AUTCODE", IDS_201_DELETE_NAME);
}

void CArticlesPage::OnDeleteSubject()
{
    DeleteLink(m_lbSubjects, "SUBCODE", IDS_201_DELETE_SUBJECT);
}

void CArticlesPage::OnDeleteKeyword()
{
    DeleteLink(m_lbKeywords, "KEYWORD", IDS_201_DELETE_KEYWORD);
}

// ---- images ------------------------------------------------------------------------------------

void CArticlesPage::OnImages()
{
    if (m_article.RecNo() < 1)
        return;
    CArticleImagesDlg dlg(this);
    // The images are found by a key made of the article's source and number, so it must be set
    // before the dialog runs.
    dlg.SetOwnerKey(CLArticle::ImageKey(Source(), ArtKey()).c_str());
    dlg.DoModal();
}
