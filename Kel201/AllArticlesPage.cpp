/*
 * Lists the articles of one periodical, whatever their issue, and edits, moves or purges them.
 * ShowPeriodical narrows the views to the periodical and goes to the top, and RedrawIssue derives
 * the issue box and the purge button from the current m_article record. Save takes the issue from
 * the lookup, so an edit can move an article to another issue or leave it undated. OnDeleteUnheld
 * relies on the list order, undated articles first, and on RedrawIssue enabling its button for an
 * undated article only.
 */
#include "AllArticlesPage.h"

#include "ArticleIds.h"
#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"

namespace
{
const DLGITEM s_aListItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszText = "Issue\tTitle", .pszTip = "Select an article from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL},
};
const CDlgTemplateReg s_regList(IDD_ALL_ARTICLES_LIST, "Articles", s_aListItems);
} // namespace

CAllArticlesPage::CAllArticlesPage(CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton)
    : CArticlesPage(IDD_ALL_ARTICLES_PAGE, pDetails, nTab, pButton)
{
    MapCommand(IDC_ART_DELETE_UNHELD, BN_CLICKED, &CAllArticlesPage::OnDeleteUnheld);
}

CWnd* CAllArticlesPage::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_ALL_ARTICLES_LIST, this, 0, nullptr);
    pFind->SetIndex(0, &m_article);
    pFind->SetField("ISSUE_ARTNAME_DISPLAY");
    const int aStops[] = {75};
    pFind->SetTabStops(1, aStops);
    // A list box scrolls sideways only when its extent is wider than the box, so WS_HSCROLL in the
    // template has no effect without this.
    pFind->SetHorizontalExtent(1000);
    pFind->SetNumLines(3);
    pFind->Create(this);
    PlaceFindDlg(pFind);
    return pFind;
}

void CAllArticlesPage::ShowPeriodical(const char* pszPerCode, bool bForce)
{
    const CText strCode = pszPerCode ? pszPerCode : "";
    // A forced call with the same code renews only the article prefix and the position; the issue
    // and copy views already carry the right keys.
    if (bForce || strCode != m_sShownPerCode)
    {
        const CText strBrlk = PeriodicalBRLK(strCode.c_str());
        const CText strSchool = CQorControl::m_sParams.GetSchoolNum();
        if (strCode != m_sShownPerCode)
            for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_issues, &m_copies})
            {
                pView->SetKeyPrefix(0, strBrlk.c_str());
                pView->SetKeyPrefix(1, strSchool.c_str());
            }
        m_article.SetKeyPrefix(0, strBrlk.c_str());
        m_sShownPerCode = strCode;
        PositionFindDlg(1);
        OnGoTop();
    }
    SetControls(GetState());
}

void CAllArticlesPage::RedrawIssue(bool bEmpty)
{
    const CDate issue = bEmpty ? CDate() : m_article.GetDate("FULLPDATE");
    m_edIssue.SetCode(CIssueToday::IssueCode(issue).c_str());
    // The test of bEmpty is needed besides the date: with no record the issue is an empty CDate
    // too, which would otherwise pass for an unheld article.
    GetDlgItem(IDC_ART_DELETE_UNHELD)->EnableWindow(!bEmpty && GetState() == StateBrowse && issue.IsEmpty());
}

void CAllArticlesPage::Save()
{
    CWaitScope wait(*this);
    const CText strTitle = m_article.GetString("SOURCE") + m_article.GetString("ARTKEY");
    CLogFileScope log(m_article, strTitle.c_str());
    if (log.IsOpen())
    {
        m_article.Replace("ARTNAME", GetDlgItemText(IDC_ART_TITLE));
        m_article.Replace("PAGE", GetDlgItemText(IDC_ART_PAGE));
        // Moved to the issue the lookup holds, or to none: its links keep
        // the issue date they were made with.
        const bool bHeld = m_edIssue.GetRecNo() > 0 && m_issues.GoTo(m_edIssue.GetRecNo());
        m_article.Replace("FULLPDATE", bHeld ? m_issues.GetDate("FULLPDATE") : CDate());
        m_article.Replace("NOTES_MAINTENANCE", GetDlgItemText(IDC_ART_NOTES));
        m_article.Replace("AUTHOR", GetDlgItemText(IDC_ART_AUTHOR));
        m_article.ReplaceRecord();
    }
    log.Close();
}

void CAllArticlesPage::EnableBrowse(bool bEnable)
{
    CArticlesPage::EnableBrowse(bEnable);
    if (!IsOpen())
        return;
    // Here the lookup is a field of the article, which Save stores as FULLPDATE, so it opens and
    // closes the opposite way to the held page, where it filters the list.
    m_edIssue.SetReadOnly(!bEnable);
    GetDlgItem(IDC_ART_ISSUE_SEARCH)->EnableWindow(bEnable);
}

void CAllArticlesPage::OnDeleteUnheld()
{
    const CText strQuestion = CText(IDS_201_PURGE_QUESTION, true) + "\n" + CText(IDS_201_PURGE_PROCEED, true);
    if (MessageBoxA(strQuestion.c_str(), CText(IDS_201_DELETE, true).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Declared outside the block so that the message about a stopped purge appears after the log
    // is closed and the wait scope has ended.
    bool bStopped = false;
    {
        CWaitScope wait(*this);
        CLogFileScope log(m_article, CText(IDS_201_PURGE_TITLE, true).c_str());
        if (log.IsOpen())
        {
            // Backwards from the chosen article: the undated ones come first.
            // An article another desk holds stops the purge there; those
            // deleted before it stay deleted.
            for (;;)
            {
                if (!m_article.Lock(1, -1))
                {
                    bStopped = true;
                    break;
                }
                bool bDeleted = false;
                try
                {
                    bDeleted = m_article.Delete();
                }
                catch (const CQorException&)
                {
                    // An exception counts as a failed delete, so the loop still reaches Unlock
                    // before it stops.
                    bDeleted = false;
                }
                m_article.Unlock(-1);
                if (!bDeleted)
                {
                    bStopped = true;
                    break;
                }
                // With undated A, B, C before dated D and B chosen, B goes, then A, and Skip fails
                // at the top; C and D stay.
                if (!m_article.Skip(-1))
                    break;
            }
        }
        log.Close();
    }
    // The purge may have removed the last article of the periodical.
    if (!m_article.GoTop())
        SetState(StateEmpty);
    {
        CNoCloseScope noClose(*this);
        Refresh();
        PositionFindDlg(0);
    }
    if (bStopped)
        MessageBoxA(CText(IDS_201_PURGE_STOPPED, true).c_str(), CText(IDS_201_DELETE, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
}
