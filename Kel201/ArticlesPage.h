// CArticlesPage: what the two article tabs of the periodical details dialog
// share (All Articles, Articles Held): the article views of the current
// periodical, the article's fields, its author, subject and keyword links
// with their Add and Delete, the keywords taken from the title and notes,
// its images, and the details dialog's toolbar while the tab is shown. The
// two pages differ in the issue lookup's role (the article's issue on All
// Articles, the list's filter on Articles Held), in the list line and in
// what Save writes; the derived pages say how. The details dialog owns the
// pages; UI thread.
//
// Links (LAutart, LSubart, LKeyart) are written under the link view's
// logical lock from the duplicate check to the append; the keyword master
// under its own. A logical lock held at another workstation is tried again
// for about a second, then the user is told and nothing is added.
#pragma once

#include "TabPage.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/KeywordEdit.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"
#include "QORDB32/ViewBox.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBNotes.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LKeyart.h"
#include "VUMAX32/LKeymast.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/LSubart.h"
#include "VUMAX32/LSubhead.h"

class CPeriodicalDetailsDlg;

class CArticlesPage : public CFileMainDlg, public IPeriodicalPage
{
public:
    CArticlesPage(UINT nIDTemplate, CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton);
    ~CArticlesPage() override;

    // ---- CFileMainDlg ----
    int OpenFiles() override;
    void Redraw() override;
    void SetControls(int nState) override;
    int PreDelete() override;
    void EnableBrowse(bool bEnable) override;

    // ---- IPeriodicalPage ----
    void ShowRecord(long, bool) override {}
    void OnDeleteItem() override;
    void OnEditSaveItem() override;

    // ---- own ----
    // A word of the title or notes (lParam a const char*) to link as a
    // keyword; a word already linked is passed over silently. Answers 1.
    virtual LRESULT AddKeywordText(WPARAM wParam, LPARAM lParam);

    // The link buttons and Images.
    void OnAddName();
    void OnAddSubject();
    void OnAddKeyword();
    void OnDeleteName();
    void OnDeleteSubject();
    void OnDeleteKeyword();
    void OnImages();

    // For the details dialog and tests.
    CArticleBRLK& GetArticleView() { return m_article; }
    CLookUpEdit& GetIssueLookup() { return m_edIssue; }
    CViewBox& GetNamesList() { return m_lbNames; }
    CViewBox& GetSubjectsList() { return m_lbSubjects; }
    CViewBox& GetKeywordsList() { return m_lbKeywords; }
    const CText& GetShownPerCode() const { return m_sShownPerCode; }
    // The periodical's BRLK: seven blanks when its code is not found.
    CText PeriodicalBRLK(const char* pszPerCode);

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The page's part of Redraw: the fields that differ between the pages.
    virtual void RedrawIssue(bool bEmpty) = 0;
    // Articles Held seeks and writes a dialog keyword padded to KEYWORD's
    // width; All Articles as typed (padded when sought, see the .cpp).
    virtual bool PadsDialogKeyword() const = 0;
    // The author list's column.
    virtual const char* AuthorColumn() const = 0;
    // Whether the details dialog's Add is offered in nState.
    virtual bool CanAdd(int nState) { (void)nState; return false; }

    // Places the find list in the page's find area.
    void PlaceFindDlg(CWnd* pFind);
    // Fills the three link lists for the shown article (empty in state 1).
    void RefillLinks();
    // The details dialog's Edit/Save, navigation and default button for nState.
    void SetToolbar(int nState, bool bAdd);
    // The article's SOURCE and ARTKEY, full width.
    CText Source() { return m_article.GetString("SOURCE", 0); }
    CText ArtKey() { return m_article.GetString("ARTKEY", 0); }
    // Takes the logical lock of view, retrying for about a second; tells the
    // user and answers false when it stays held elsewhere.
    bool LogicalLockOrSay(CDBViewOuter& view);
    // The keyword master record for strWord (padded), TYPE "T", when absent;
    // the master view is under its own log titled strTitle.
    bool AddMasterKeyword(const CText& strWord, const CText& strTitle);
    // Appends a link record of the shown article with code strCode in field
    // pszField under the open log of view; true when one was added.
    bool AppendLink(CDBViewOuter& view, const char* pszField, const CText& strCode);
    // The link add of OnAddName and OnAddSubject after the choice.
    void AddCodeLink(CDBViewOuter& links, CViewBox& list, const char* pszField, const CText& strCode, UINT nExists);
    // The delete of a link list's selected line.
    void DeleteLink(CViewBox& list, const char* pszField, UINT nCaption);

    CPeriodicalDetailsDlg* m_pDetails; // the parent; not owned
    CText m_sShownPerCode = CText("||||||");

    // The views, owned.
    CArticleBRLK m_article;
    CKeyArtSource m_keyart;
    CSubArtSource m_subart;
    CAutArtSource m_autart;
    CLBNotes m_notes;
    CIssueToday m_issues;
    CCopyBRLK m_copies;
    CPeriodCode m_period;
    CKeyword m_keyword;
    CAuthorName m_authorNames;
    CSubjectName m_subjectNames;
    CSee m_see;

    CLookUpEdit m_edIssue;
    CKeywordEdit m_edTitle;
    CKeywordEdit m_edNotes;
    CEdit m_edPage;
    CEdit m_edAuthor;
    CViewBox m_lbNames;
    CViewBox m_lbSubjects;
    CViewBox m_lbKeywords;
};
