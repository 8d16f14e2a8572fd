// The All Articles tab: what it lists, its toolbar in each mode, moving an
// article to another issue or to none, deleting an article with what
// belongs to it, purging the unheld articles, and the issue lookup.
#include "ArticleFixture.h"

#include "QORDB32/Permission.h"
#include "VUMAX32/LBNotes.h"

using namespace kel201test;

namespace
{

// Opens the tab on a prepared library and compares two sides: Listed gives the lines the page
// shows, Articles the keys really in the table. A test can so tell a list that was not reloaded
// from a record that was not deleted.
class CAllArticlesPageTest : public CArticleTest
{
protected:
    // Day, month, year: the first of February, shown as 01/02/2026, and the first of March.
    const CDate m_first = CDate(1, 2, 2026);
    const CDate m_second = CDate(1, 3, 2026);

    std::vector<std::string> Listed(CAllArticlesPage& page)
    {
        std::vector<std::string> aLines;
        for (int i = 0; i < page.GetFindDlg()->GetLineCount(); ++i)
            aLines.push_back(page.GetFindDlg()->GetLineText(i).str());
        return aLines;
    }
    // Keys come in key order and not in the order of adding: the purge test adds 0000010 first and
    // finds it last.
    static std::vector<std::string> Articles()
    {
        std::vector<std::string> aKeys;
        CArticleKey articles;
        EXPECT_TRUE(articles.Use(0, 1));
        for (int bOn = articles.GoTop(); bOn; bOn = articles.Skip(1))
            aKeys.push_back(articles.GetString("ARTKEY").str());
        return aKeys;
    }
};

TEST_F(CAllArticlesPageTest, DeleteUnheldIsOfferedOnlyOnAnUndatedArticleWhileBrowsing)
{
    CAllArticlesPage& empty = OpenAll();
    EXPECT_EQ(empty.GetState(), CFileMainDlg::StateEmpty);
    EXPECT_FALSE(Enabled(empty, IDC_ART_DELETE_UNHELD));
    EXPECT_EQ(empty.GetDlgItemText(IDC_ART_TITLE), "");
    EXPECT_EQ(empty.GetNamesList().GetCount(), 0);
    // The tab is closed and opened again so that it loads the records added in between.
    Close();

    AddHeldIssue(m_first, "February");
    const long nUndated = AddArticle("0000001", "Unheld");
    const long nDated = AddArticle("0000002", "Held", m_first);
    CAllArticlesPage& page = OpenAll();
    // A line is the date, a tab and the title, so an undated article begins with the tab.
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"\tUnheld", "01/02/2026\tHeld"})) << "undated first";
    ASSERT_TRUE(page.GoTo(nDated));
    EXPECT_FALSE(Enabled(page, IDC_ART_DELETE_UNHELD));
    EXPECT_EQ(page.GetIssueLookup().GetWindowTextString(), "01/02/2026") << "the issue's date, not its key";
    EXPECT_EQ(page.GetDlgItemText(IDC_ART_ISSUE_DESC), "February");
    EXPECT_EQ(page.GetDlgItemText(IDC_ART_SOURCE), "Library");
    ASSERT_TRUE(page.GoTo(nUndated));
    EXPECT_TRUE(Enabled(page, IDC_ART_DELETE_UNHELD));
    EXPECT_EQ(page.GetIssueLookup().GetWindowTextString(), "");
    Edit();
    EXPECT_FALSE(Enabled(page, IDC_ART_DELETE_UNHELD)) << "not while editing";
}

TEST_F(CAllArticlesPageTest, TheToolbarAndDefaultButtonFollowTheMode)
{
    AddArticle("0000001", "Tides");
    CAllArticlesPage& page = OpenAll();
    CPeriodicalDetailsDlg& dlg = *m_pDlg;
    // One row of expected values per mode. bLinkAdd stands for three controls that switch
    // together: the add-name and images buttons, and the issue box, which is read-only exactly
    // when the buttons are off.
    struct SMode
    {
        int nState;
        const char* pszEditSave;
        bool bEditSave;
        bool bDelete;
        int nDefault;
        bool bTitleEditable;
        bool bLinkAdd;
    };
    const auto check = [&](const SMode& m) {
        // The same lambda runs for several modes; the trace adds the expected state to a failure
        // message, which would otherwise not tell the calls apart.
        SCOPED_TRACE(m.nState);
        EXPECT_EQ(page.GetState(), m.nState);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_FM_EDITSAVE), m.pszEditSave);
        EXPECT_EQ(Enabled(dlg, IDC_FM_EDITSAVE), m.bEditSave);
        EXPECT_FALSE(Enabled(dlg, IDC_FM_ADD)) << "no article is added here";
        EXPECT_EQ(Enabled(dlg, IDC_FM_DELETE), m.bDelete);
        EXPECT_EQ(dlg.GetDefID(), m.nDefault);
        EXPECT_EQ(!GetDlgItemAs<CEdit>(&page, IDC_ART_TITLE)->IsReadOnly(), m.bTitleEditable);
        EXPECT_EQ(Enabled(page, IDC_ART_ADD_NAME), m.bLinkAdd);
        EXPECT_EQ(Enabled(page, IDC_ART_IMAGES), m.bLinkAdd);
        EXPECT_EQ(GetDlgItemAs<CEdit>(&page, IDC_ART_ISSUE)->IsReadOnly(), !m.bLinkAdd);
    };
    check({CFileMainDlg::StateBrowse, "&Edit", true, true, IDC_FM_FIND, false, false});
    // Edit works as a toggle: the first call starts editing, the next one saves and returns to
    // browsing.
    Edit();
    check({CFileMainDlg::StateEdit, "&Save", true, false, IDC_FM_EDITSAVE, true, true});
    Edit();
    check({CFileMainDlg::StateBrowse, "&Edit", true, true, IDC_FM_FIND, false, false});
    // The save must also give back the other tabs and the find button.
    EXPECT_TRUE(Enabled(dlg, IDC_TAB_PERIODICAL));
    EXPECT_TRUE(Enabled(dlg, IDC_FM_FIND));

    // A periodical without articles.
    page.ShowPeriodical("ZZZZZZ", true);
    check({CFileMainDlg::StateEmpty, "&Edit", false, false, IDC_FM_ADD, false, false});
    EXPECT_EQ(page.GetFindDlg()->GetLineCount(), 0) << "an unknown periodical lists nothing";
}

TEST_F(CAllArticlesPageTest, SavingMovesTheArticleToTheLookupsIssueOrToNone)
{
    AddHeldIssue(m_first, "February");
    AddHeldIssue(m_second, "March");
    CLArticle table;
    CLibraryBuilder::AddRecord(table,
                               {{"SOURCE", "L"}, {"ARTKEY", "0000001"}, {"ARTNAME", "Tides"}, {"BRLK", kBrlk},
                                {"FULLPDATE", m_first.DtoS()}, {"ISSUEDESC", "February"}},
                               {});
    // This author link carries the article's first date, so that the save below can be seen to
    // leave it alone.
    CLAutart links;
    CLibraryBuilder::AddRecord(links, {{"SOURCE", "L"}, {"ARTKEY", "0000001"}, {"AUTCODE", "000001"},
                                       {"FULLPDATE", m_first.DtoS()}}, {});
    CAllArticlesPage& page = OpenAll();
    Edit();
    // The page shows the description of the issue typed here at once, but saving stores only the
    // new date: ISSUEDESC in the article stays February.
    page.GetIssueLookup().SetWindowText("01/03/2026");
    EXPECT_EQ(page.GetDlgItemText(IDC_ART_ISSUE_DESC), "March");
    page.SetDlgItemText(IDC_ART_PAGE, "12");
    Edit();
    EXPECT_EQ(ArticleField("0000001", "FULLPDATE"), m_second.DtoS());
    EXPECT_EQ(ArticleField("0000001", "PAGE"), "12");
    EXPECT_EQ(ArticleField("0000001", "ISSUEDESC"), "February") << "left as it was";
    EXPECT_EQ(ArticleField("0000001", "BRLK"), kBrlk);
    CAutArtSource byArticle;
    ASSERT_TRUE(byArticle.Use(0, 1));
    ASSERT_TRUE(byArticle.GoTop());
    EXPECT_EQ(byArticle.GetDate("FULLPDATE"), m_first) << "a link keeps the date it was made with";

    Edit();
    // With no issue in the lookup the save blanks the date, which turns the article into an unheld
    // one and makes the purge button available.
    page.GetIssueLookup().SetWindowText("");
    Edit();
    EXPECT_TRUE(ArticleField("0000001", "FULLPDATE").IsEmpty()) << "unheld";
    EXPECT_TRUE(Enabled(page, IDC_ART_DELETE_UNHELD));
    // Two saves give two log entries, each titled with the source L followed by the article key.
    EXPECT_EQ(LogTitles("LARTICLE"), (std::vector<std::string>{"L0000001", "L0000001"}));
}

TEST_F(CAllArticlesPageTest, TheIssueLookupFindsAHeldIssueByCodeDateOrChoice)
{
    AddHeldIssue(m_first, "February");
    const long nSecond = AddHeldIssue(m_second, "March");
    // The same date as the March issue but another school. The lookup by code must therefore still
    // find nSecond, and the search below must list two issues and not three.
    AddHeldIssue(m_second, "Another school's", "2");
    AddArticle("0000001", "Tides");
    CAllArticlesPage& page = OpenAll();
    CLookUpEdit& lookup = page.GetIssueLookup();
    Edit();
    lookup.SetCode(CIssueToday::IssueCode(m_second).c_str());
    EXPECT_EQ(lookup.GetRecNo(), nSecond);
    EXPECT_EQ(lookup.GetWindowTextString(), "01/03/2026");
    EXPECT_EQ(page.GetDlgItemText(IDC_ART_ISSUE_DESC), "March");
    lookup.SetCode("");
    // -1 means that no issue is chosen.
    EXPECT_EQ(lookup.GetRecNo(), -1);

    // The search lists this school's copies of the periodical.
    m_user.OnModal(IDD_ISSUE_LOOKUP_FIND, [nSecond](CWnd* pWnd) -> INT_PTR {
        auto* pFind = dynamic_cast<CFindDlg*>(pWnd);
        EXPECT_NE(pFind, nullptr);
        if (!pFind)
            return IDCANCEL;
        EXPECT_EQ(pFind->GetLineCount(), 2);
        // Selects the record and then clicks the real OK, so the choice travels back to the lookup
        // through the dialog's own path.
        EXPECT_TRUE(pFind->SelectRecNo(nSecond));
        GetDlgItemAs<CButton>(pFind, IDOK)->Click();
        return pFind->GetResult();
    });
    Click(page, IDC_ART_ISSUE_SEARCH);
    EXPECT_EQ(lookup.GetRecNo(), nSecond);
    EXPECT_EQ(page.GetDlgItemText(IDC_ART_ISSUE_DESC), "March");
}

TEST_F(CAllArticlesPageTest, DeletingAnArticleTakesWhatBelongsToItAndKeepsTheKeywordMaster)
{
    AddArticle("0000001", "Gone");
    AddArticle("0000002", "Stays");
    // One link of each kind, author, subject and keyword, so that a deletion which misses one of
    // the three tables fails the check on Links.
    AddLink<CLAutart>("0000001", "AUTCODE", "000001");
    AddLink<CLSubart>("0000001", "SUBCODE", "000005");
    AddLink<CLKeyart>("0000001", "KEYWORD", "MOON");
    // The master keyword is shared by articles, so it has to survive although the only link to it
    // goes.
    AddMasterKeyword("MOON", "T");
    CLBNotes notes;
    CLibraryBuilder::AddRecord(notes, {{"SOURCE", "L"}, {"ARTKEY", "0000001"}, {"NOTES", "More"}}, {});
    CLImage images;
    // Images hold the article as key then source, 0000001L, while the log title puts the source
    // first, L0000001. The deletion has to build the right form for each table.
    CLibraryBuilder::AddRecord(images, {{"TYPE", "I"}, {"BRLK", "0000001L"}, {"DESC", "Map"}}, {});
    CAllArticlesPage& page = OpenAll();
    ASSERT_EQ(page.GetDlgItemText(IDC_ART_TITLE), "Gone");
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(*m_pDlg, IDC_FM_DELETE);
    EXPECT_EQ(Articles(), std::vector<std::string>{"0000002"});
    EXPECT_TRUE(Links("0000001").empty());
    EXPECT_EQ(Master(), std::vector<std::string>{"MOON|T"});
    // Use is checked first so that a failing GoTop means an empty table and not one that did not
    // open.
    EXPECT_EQ(images.Use(0, 1), 1);
    EXPECT_FALSE(images.GoTop());
    EXPECT_EQ(notes.Use(0, 1), 1);
    EXPECT_FALSE(notes.GoTop());
    // After the deletion the page moves on to the article that is left.
    EXPECT_EQ(page.GetDlgItemText(IDC_ART_TITLE), "Stays");
    EXPECT_EQ(LogTitles("LARTICLE"), std::vector<std::string>{"L0000001Gone"});
}

TEST_F(CAllArticlesPageTest, PurgingDeletesTheUnheldArticlesUpToTheChosenOne)
{
    AddHeldIssue(m_first, "February");
    // Dated, so the purge must pass it by; its high key also shows the order in which Articles
    // reads.
    AddArticle("0000010", "Dated", m_first);
    std::vector<long> aUndated;
    for (const char* pszKey : {"0000001", "0000002", "0000003", "0000004"})
        aUndated.push_back(AddArticle(pszKey, "Undated"));
    AddLink<CLKeyart>("0000002", "KEYWORD", "MOON");
    CAllArticlesPage& page = OpenAll();
    // The third of four undated articles is chosen: 0000001 to 0000003 go, while 0000004 lies
    // beyond the choice and stays.
    ASSERT_TRUE(page.GoTo(aUndated[2]));
    m_user.ExpectMessageBox("This will delete all unheld articles up to and including the selected article.\n"
                            "Are you sure you wish to proceed?",
                            IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(page, IDC_ART_DELETE_UNHELD);
    EXPECT_EQ(Articles(), (std::vector<std::string>{"0000004", "0000010"}));
    EXPECT_TRUE(Links("0000002").empty());
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(page.GetFindDlg()->GetLineCount(), 2);
    // The whole purge is logged as one entry, not one for each article deleted.
    EXPECT_EQ(LogTitles("LARTICLE"), std::vector<std::string>{"Purging unheld articles"});
}

TEST_F(CAllArticlesPageTest, AnArticleLockedElsewhereStopsThePurgeThere)
{
    std::vector<long> aUndated;
    for (const char* pszKey : {"0000001", "0000002", "0000003"})
        aUndated.push_back(AddArticle(pszKey, "Undated"));
    CAllArticlesPage& page = OpenAll();
    CLArticle other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.GoTo(aUndated[0]));
    // Locks the first undated article through a second view, as another workstation would, while
    // the page's purge starts from the third.
    ASSERT_TRUE(other.Lock(1, -1));
    ASSERT_TRUE(page.GoTo(aUndated[2]));
    // Answers the confirmation; the message expected next is the one shown when the purge meets
    // the lock.
    m_user.AnswerMessageBox(IDYES);
    m_user.ExpectMessageBox("An article is being changed at another workstation.  The purge stopped there; the "
                            "articles before it were deleted.",
                            IDOK, "Delete", MB_OK | MB_ICONEXCLAMATION);
    Click(page, IDC_ART_DELETE_UNHELD);
    // The purge runs from the chosen article back to the first: 0000003 and 0000002 are deleted,
    // then it stops at the locked 0000001. "Before it" in the message means earlier in that run,
    // not lower keys.
    EXPECT_EQ(Articles(), std::vector<std::string>{"0000001"}) << "the one held elsewhere stays";
    other.Unlock(-1);
}

} // namespace
