// The Issues tab: which issue is current, adding, saving and deleting an
// issue, purging a range, and what receiving is handed.
#include "ChangeLogTitles.h"
#include "PeriodicalFixture.h"

#include "IssuesIds.h"
#include "IssuesPage.h"

#include "QORDB32/DateEdit.h"

using namespace kel201test;

namespace
{

// Works the Issues tab as a user would and compares what it shows with what is stored. The
// constructor makes the title and periodical PER001; each test then adds its issues, sets marks
// and rights, and opens the page, which picks its current issue on opening. AddWith and PurgeWith
// only register an answer for a dialog, so they come before the click that opens it, as do the
// expected message boxes. StoredIssues and LogTitles show what reached the tables and the change
// log.
class CIssuesPageTest : public CPeriodicalTest
{
protected:
    CIssuesPageTest()
    {
        m_library.AddTitle("0000042", "Reading Monthly");
        // SUBCOPIES is the copy count a newly added issue starts with, and NOTE is the text the
        // tab shows as its notes.
        AddPeriodical("PER001", "Reading Monthly", {{"BRLK", "0000042"}, {"SUBCOPIES", "2"}, {"NOTE", "Keep a year"}});
    }
    CIssuesPage& OpenIssues()
    {
        CPeriodicalDetailsDlg& dlg = Open();
        dlg.OnTab(IDC_TAB_ISSUES);
        return *dynamic_cast<CIssuesPage*>(dlg.GetPage(IDC_TAB_ISSUES));
    }
    static CText ShownDate(CIssuesPage& page) { return page.GetDlgItemText(IDC_ISS_DATE); }
    // The add dialog answered with this date text.
    void AddWith(const char* pszDate)
    {
        // Captured by value, because the handler runs after AddWith has returned. Only the pointer
        // is copied, so the text itself must last until the click; the callers pass literals.
        m_user.OnModal(IDD_ADD_ISSUE, [=](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_ADD_ISSUE_DATE, pszDate);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // When OK is refused the dialog stays open, and answering IDCANCEL is what ends it. If
            // the date is accepted, the dialog has already set its own result.
            if (pDlg->IsOpen())
                return IDCANCEL;
            return pDlg->GetResult();
        });
    }
    void PurgeWith(const char* pszFrom, const char* pszTo, std::string* pstrOffered = nullptr)
    {
        m_user.OnModal(IDD_PURGE_ISSUES, [=](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            // The offered range is read before the two fields are overwritten, and only for a
            // caller that asks for it.
            if (pstrOffered)
                *pstrOffered = pDlg->GetDlgItemText(IDC_PURGE_FROM).str() + "-" +
                               pDlg->GetDlgItemText(IDC_PURGE_TO).str();
            pDlg->SetDlgItemText(IDC_PURGE_FROM, pszFrom);
            pDlg->SetDlgItemText(IDC_PURGE_TO, pszTo);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
        });
    }
    void SetMissing(long nRecNo)
    {
        CLIssues issues;
        ASSERT_TRUE(issues.Use(1, 1));
        ASSERT_TRUE(issues.GoTo(nRecNo));
        // The record is locked around the change and released at once, so that the page can use it
        // afterwards.
        ASSERT_TRUE(issues.Lock(0, -1));
        issues.Replace("MISSING", true);
        issues.Unlock(-1);
    }
};

TEST_F(CIssuesPageTest, CurrentIssueIsTheEarliestNotMissedElseTheLast)
{
    const long nMay = AddIssue("PER001", CDate(1, 5, 2024));
    const long nJune = AddIssue("PER001", CDate(1, 6, 2024));
    const long nJuly = AddIssue("PER001", CDate(1, 7, 2024));
    // May is marked as missed, so the current issue is June: the earliest one without the mark,
    // and not simply the first.
    SetMissing(nMay);
    {
        CIssuesPage& page = OpenIssues();
        EXPECT_EQ(page.GetCurrentIssue(), nJune);
        EXPECT_EQ(ShownDate(page), CText("01/06/2024"));
        EXPECT_EQ(page.GetDlgItemText(IDC_ISS_NOTES), CText("Keep a year"));
        EXPECT_FALSE(Enabled(page, IDC_ISS_MISSED));
        // The window is closed so that the second opening chooses its issue afresh from the
        // changed marks.
        Close();
    }
    SetMissing(nJune);
    SetMissing(nJuly);
    CIssuesPage& page = OpenIssues();
    // With all three marked there is no unmissed issue to choose, and the last one, July, is
    // taken.
    EXPECT_EQ(page.GetCurrentIssue(), nJuly);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_ISS_MISSED), BST_CHECKED);
}

TEST_F(CIssuesPageTest, WithoutIssuesOnlyAddIsOfferedAndAddWritesTheIssue)
{
    CIssuesPage& page = OpenIssues();
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
    EXPECT_EQ(page.GetDlgItemText(IDC_ISS_COPIES), CText("0"));
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_FM_ADD));
    EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_DELETE));
    EXPECT_FALSE(Enabled(page, IDC_ISS_RECEIVE));
    EXPECT_FALSE(Enabled(page, IDC_ISS_PURGE));

    AddWith("01/06/2024");
    // Add writes the record straight away and leaves the page editing it.
    Click(*m_pDlg, IDC_FM_ADD);
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateEdit);
    // The row is already stored before anything is saved: no description yet, and 2 copies taken
    // from the periodical.
    EXPECT_EQ(StoredIssues("PER001"), (std::vector<std::string>{"01/06/2024||2|0"}));
    page.SetDlgItemText(IDC_ISS_DESC, "June");
    page.SetDlgItemText(IDC_ISS_COPIES, "3");
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(StoredIssues("PER001"), (std::vector<std::string>{"01/06/2024|June|3|0"}));
    // Two entries, one for the add and one for the save. Each title is the periodical's code
    // followed directly by the issue date.
    EXPECT_EQ(LogTitles("LISSUES"), (std::vector<std::string>{"PER00101/06/2024", "PER00101/06/2024"}));
}

TEST_F(CIssuesPageTest, AddRefusesAnExistingDateAndAnEmptyOrUnreadableOne)
{
    AddIssue("PER001", CDate(1, 6, 2024), 3);
    CIssuesPage& page = OpenIssues();
    AddWith("01/06/2024");
    m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(*m_pDlg, IDC_FM_ADD);
    // 31 February and plain words are treated like an empty field: each gives the message for a
    // blank date.
    for (const char* pszDate : {"", "31/02/2024", "not a date"})
    {
        SCOPED_TRACE(pszDate);
        AddWith(pszDate);
        m_user.ExpectMessageBox("'Issue Date' must be non-blank.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
        Click(*m_pDlg, IDC_FM_ADD);
    }
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
    // The issue that was there keeps its values, so the refused add neither replaced nor reset it.
    EXPECT_EQ(StoredIssues("PER001"), (std::vector<std::string>{"01/06/2024|An issue|1|3"}));
}

TEST_F(CIssuesPageTest, AddStaysDisabledWithTheAddRightWithheld)
{
    AddIssue("PER001", CDate(1, 6, 2024));
    // The mask takes away the add right alone. Delete and edit are checked as well, to show that
    // the button is off because of the right and not because of the page's state.
    m_permission.SetRights(CPermission::RightAll & ~CPermission::RightAdd);
    CIssuesPage& page = OpenIssues();
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_ADD));
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_FM_DELETE));
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_FM_EDITSAVE));
}

TEST_F(CIssuesPageTest, PurgeDeletesTheRangeOrSaysThereIsNone)
{
    for (int nMonth : {3, 4, 5, 6, 7})
        AddIssue("PER001", CDate(1, nMonth, 2024));
    CIssuesPage& page = OpenIssues();
    std::string strOffered;
    // The range starts one day after the last issue, 01/07/2024, so it is readable and in order
    // but holds nothing.
    PurgeWith("02/07/2024", "31/12/2024", &strOffered);
    m_user.ExpectMessageBox("No issues in this range.", IDOK, "Purge", MB_OK | MB_ICONEXCLAMATION);
    Click(page, IDC_ISS_PURGE);
    // The dialog opens with the dates of the first and last issues already filled in.
    EXPECT_EQ(strOffered, "01/03/2024-01/07/2024");
    EXPECT_EQ(StoredIssues("PER001").size(), 5u);

    // The range holds the shown issue (March): the first one left is current.
    PurgeWith("01/01/2024", "15/04/2024");
    // March and April fall before 15 April and are deleted, which leaves May, June and July.
    Click(page, IDC_ISS_PURGE);
    EXPECT_EQ(StoredIssues("PER001").size(), 3u);
    EXPECT_EQ(ShownDate(page), CText("01/05/2024"));

    // The two ends are tested separately, one empty and one that cannot be a date. Both count as
    // blank, and nothing is deleted.
    for (auto [pszFrom, pszTo, pszText] :
         {std::tuple{"", "01/07/2024", "'Date From' must be non-blank."},
          std::tuple{"01/01/2024", "99/99/9999", "'Date To' must be non-blank."}})
    {
        PurgeWith(pszFrom, pszTo);
        m_user.ExpectMessageBox(pszText, IDOK, "Purge", MB_OK | MB_ICONEXCLAMATION);
        Click(page, IDC_ISS_PURGE);
    }
    EXPECT_EQ(StoredIssues("PER001").size(), 3u);

    PurgeWith("01/01/2024", "31/12/2024");
    Click(page, IDC_ISS_PURGE);
    EXPECT_TRUE(StoredIssues("PER001").empty());
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
    // Five purges were tried but two deleted something, and those two are logged. The title is the
    // code without a date, since the entry covers a range.
    EXPECT_EQ(LogTitles("LISSUES"), (std::vector<std::string>{"PER001", "PER001"}));
}

TEST_F(CIssuesPageTest, ReceiveIsHandedTheIssueKindAndPositionsCataloguing)
{
    const long nMay = AddIssue("PER001", CDate(1, 5, 2024));
    AddIssue("PER001", CDate(1, 6, 2024));
    AddIssue("PER001", CDate(1, 7, 2024));
    SetMissing(nMay);
    CIssuesPage& page = OpenIssues();
    std::string strKinds;
    // Step 0 takes the issue the page opened on, which is June because May is missed.
    for (int nStep : {0, 1, -1})
    {
        if (nStep)
        {
            CLIssues issues;
            ASSERT_TRUE(issues.Use(0, 1));
            // The prefix keeps the walk inside this periodical's issues, and GoTo puts it on the
            // issue the page shows, so the step is counted from there.
            issues.SetKeyPrefix(0, "PER001");
            (void)issues.GoTo(page.GetView()->RecNo());
            ASSERT_TRUE(issues.Skip(nStep));
            page.GoTo(issues.RecNo());
        }
        // The first dialog is cancelled in each round, yet the receive window is still expected to
        // open and give its label.
        m_user.AnswerModal(IDD_INITIATE_RECEIVE, IDCANCEL);
        m_user.OnModal(IDD_RECEIVE_ISSUE, [&](CWnd* pWnd) -> INT_PTR {
            strKinds += static_cast<CQorDlg*>(pWnd)->GetDlgItemText(IDC_REC_ISSUE_LABEL).str() + "|";
            return IDCANCEL;
        });
        Click(page, IDC_ISS_RECEIVE);
    }
    EXPECT_EQ(strKinds, "Current issue:|Future issue:|Missed issue:|");
    using SCall = std::pair<std::string, std::string>;
    // One call for each press of Receive, with the same title each time, whatever kind of issue
    // was on show.
    EXPECT_EQ(CPositionCataloguingStandIn::Calls(), (std::vector<SCall>(3, SCall{"131", "0000042"})));
}

TEST_F(CIssuesPageTest, ReceiveIsDisabledWithoutACatalogueRecord)
{
    const long nRecNo = AddPeriodical("PER002", "No record", {{"BRLK", ""}});
    AddIssue("PER002", CDate(1, 6, 2024));
    CPeriodicalDetailsDlg& dlg = Open();
    // PER001 from the constructor is in the table too, so the window is moved to the new
    // periodical and its code is checked first.
    ASSERT_TRUE(dlg.GoTo(nRecNo));
    ASSERT_EQ(dlg.GetPerCode(), CText("PER002"));
    dlg.OnTab(IDC_TAB_ISSUES);
    auto& page = *dynamic_cast<CIssuesPage*>(dlg.GetPage(IDC_TAB_ISSUES));
    EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_FALSE(Enabled(page, IDC_ISS_RECEIVE));
    // Purge stays available, so the empty BRLK takes away Receive and not the page's other work.
    EXPECT_TRUE(Enabled(page, IDC_ISS_PURGE));
}

} // namespace
