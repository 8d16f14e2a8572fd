// The Articles Held tab: the issue lookup as the list's filter, adding an
// article to the chosen issue (and what the add right and a blank title
// do), and saving, which never moves an article.
#include "ArticleFixture.h"

#include "QORDB32/Permission.h"

using namespace kel201test;

namespace
{

// Checks the Articles Held tab against issues and articles written to the tables before the page
// opens. Each test then works the toolbar and the issue lookup, and compares the page's state and
// list with what it expects; the tests that save also read the stored fields. The chosen issue
// decides both what is listed and where a new article goes, so the tests switch between a February
// and a March issue to tell the two apart.
class CArticlesHeldPageTest : public CArticleTest
{
protected:
    // Day, month, year: 1 February 2026, which the lookup shows as 01/02/2026.
    const CDate m_first = CDate(1, 2, 2026);
    const CDate m_second = CDate(1, 3, 2026);

    static std::vector<std::string> Listed(CFileMainDlg& page)
    {
        std::vector<std::string> aLines;
        for (int i = 0; i < page.GetFindDlg()->GetLineCount(); ++i)
            aLines.push_back(page.GetFindDlg()->GetLineText(i).str());
        return aLines;
    }
    // Add on the toolbar with the title answered.
    void AddTitled(const char* pszTitle)
    {
        // Queued first, because the click on Add below opens the dialog and needs the answer
        // ready.
        m_user.OnModal(IDD_ADD_ARTICLE, [pszTitle](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_ADD_ARTICLE_TITLE, pszTitle);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        Click(*m_pDlg, IDC_FM_ADD);
    }
};

TEST_F(CArticlesHeldPageTest, WithoutHeldIssuesTheListIsEmptyAndNothingCanBeAdded)
{
    // An article of no issue, and one of 1 January 1900's key day: neither
    // belongs to an issue this school holds.
    AddArticle("0000001", "Unheld");
    // The issue exists but belongs to school 2, so the lookup stands on no record (-1), and with
    // no issue to add to, Add stays off.
    AddHeldIssue(m_first, "Another school's", "2");
    CArticlesHeldPage& page = OpenHeld();
    EXPECT_EQ(page.GetIssueLookup().GetRecNo(), -1);
    EXPECT_EQ(page.GetIssueLookup().GetWindowTextString(), "");
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
    EXPECT_EQ(page.GetFindDlg()->GetLineCount(), 0);
    EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_ADD));
}

TEST_F(CArticlesHeldPageTest, AHeldIssueWithoutArticlesOffersAddUnlessTheRightIsWithheld)
{
    AddHeldIssue(m_first, "February");
    for (bool bRight : {true, false})
    {
        SCOPED_TRACE(bRight);
        // Clears the add right alone and leaves the others set. It is done before the page opens,
        // and each round closes the dialog so that the next opens under its own rights.
        m_permission.SetRights(bRight ? CPermission::RightAll : CPermission::RightAll & ~CPermission::RightAdd);
        CArticlesHeldPage& page = OpenHeld();
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(page.GetIssueLookup().GetWindowTextString(), "01/02/2026") << "the first held issue";
        EXPECT_EQ(page.GetDlgItemText(IDC_ART_ISSUE_DESC), "February");
        EXPECT_EQ(Enabled(*m_pDlg, IDC_FM_ADD), bRight);
        Close();
    }
}

TEST_F(CArticlesHeldPageTest, AnAddedArticleBelongsToTheChosenIssueAndShowsOnAllArticles)
{
    AddHeldIssue(m_first, "February");
    const long nMarch = AddHeldIssue(m_second, "March issue");
    CArticlesHeldPage& page = OpenHeld();
    // March is chosen because the lookup opens on the first held issue, February. An article added
    // to the default instead of the choice would show up in the checks below.
    page.GetIssueLookup().SetCode(CIssueToday::IssueCode(m_second).c_str());
    ASSERT_EQ(page.GetIssueLookup().GetRecNo(), nMarch);

    m_user.ExpectMessageBox("Title must be non-blank", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    // OK is clicked with the title left blank. The message must come, the dialog must stay open,
    // and cancelling it must leave the issue without articles.
    m_user.OnModal(IDD_ADD_ARTICLE, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        EXPECT_TRUE(pDlg->IsOpen()) << "a blank title keeps the dialog open";
        return IDCANCEL;
    });
    Click(*m_pDlg, IDC_FM_ADD);
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);

    AddTitled("Tides of the moon");
    ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
    // The title is already given, so typing goes on at the page number.
    EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(IDC_ART_PAGE));
    page.SetDlgItemText(IDC_ART_PAGE, "7");
    // The page is already in edit state after the add, so this call saves; from browse state the
    // same call starts an edit.
    Edit();
    EXPECT_EQ(ArticleField("0000001", "BRLK"), kBrlk);
    EXPECT_EQ(ArticleField("0000001", "FULLPDATE"), m_second.DtoS());
    EXPECT_EQ(ArticleField("0000001", "ISSUEDESC"), "March issue");
    EXPECT_EQ(ArticleField("0000001", "PAGE"), "7");
    EXPECT_EQ(Listed(page), std::vector<std::string>{"0000001\tTides of the moon"});
    // Both the count and the order of the brackets are checked: one under the bare article number,
    // then two under the number with an L before it.
    EXPECT_EQ(LogTitles("LARTICLE"), (std::vector<std::string>{"0000001", "L0000001", "L0000001"}));

    m_pDlg->OnTab(IDC_TAB_ALL_ARTICLES);
    auto& all = *dynamic_cast<CAllArticlesPage*>(m_pDlg->GetPage(IDC_TAB_ALL_ARTICLES));
    // The same article is listed by its issue date here, and by its number on Articles Held.
    EXPECT_EQ(Listed(all), std::vector<std::string>{"01/03/2026\tTides of the moon"});
    EXPECT_EQ(all.GetDlgItemText(IDC_ART_ISSUE_DESC), "March issue");
}

TEST_F(CArticlesHeldPageTest, ChoosingAnotherIssueListsItsArticlesAndSavingNeverMovesOne)
{
    AddHeldIssue(m_first, "February");
    AddHeldIssue(m_second, "March");
    AddArticle("0000001", "In February", m_first);
    AddArticle("0000002", "In March", m_second);
    AddArticle("0000003", "Also in March", m_second);
    CArticlesHeldPage& page = OpenHeld();
    EXPECT_EQ(Listed(page), std::vector<std::string>{"0000001\tIn February"});
    // The user types the other issue's date: the lookup tells the page (4143).
    page.GetIssueLookup().SetWindowText("01/03/2026");
    // February's article leaves the list, both March ones come in, and the first of them becomes
    // the current record.
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"0000002\tIn March", "0000003\tAlso in March"}));
    EXPECT_EQ(page.GetDlgItemText(IDC_ART_TITLE), "In March");

    Edit();
    EXPECT_TRUE(GetDlgItemAs<CEdit>(&page, IDC_ART_ISSUE)->IsReadOnly()) << "the filter waits while editing";
    EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_ADD));
    // SetCode changes the lookup although its edit box is read-only. The filter now says February
    // in the middle of the edit, and the save must still keep the article's own March date.
    page.GetIssueLookup().SetCode(CIssueToday::IssueCode(m_first).c_str());
    page.SetDlgItemText(IDC_ART_TITLE, "Still in March");
    Edit();
    EXPECT_EQ(ArticleField("0000002", "ARTNAME"), "Still in March");
    EXPECT_EQ(ArticleField("0000002", "FULLPDATE"), m_second.DtoS());
}

} // namespace
