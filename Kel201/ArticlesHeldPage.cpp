/*
 * Lists the articles of one held issue of a periodical and adds or edits them there. The issue
 * lookup m_edIssue is the filter: ShowPeriodical turns its record into the date part of the
 * article key, and OnLookupChanged calls ShowPeriodical again when another issue is chosen. PreAdd
 * copies the chosen issue's key, date and description into the new article, which places it in the
 * list being shown.
 */
#include "ArticlesHeldPage.h"

#include "AddArticleDlg.h"
#include "ArticleIds.h"
#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"

namespace
{
const DLGITEM s_aListItemsArticlesHeld[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszText = "No.\tTitle", .pszTip = "Select an article from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL},
};
const CDlgTemplateReg s_regListArticlesHeld(IDD_ARTICLES_HELD_LIST, "Articles", s_aListItemsArticlesHeld);
} // namespace

CArticlesHeldPage::CArticlesHeldPage(CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton)
    : CArticlesPage(IDD_ARTICLES_HELD_PAGE, pDetails, nTab, pButton)
{
    MapMessage(WM_LOOKUP_CHANGED, &CArticlesHeldPage::OnLookupChanged);
}

CWnd* CArticlesHeldPage::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_ARTICLES_HELD_LIST, this, 0, nullptr);
    pFind->SetIndex(0, &m_article);
    pFind->SetField("ARTKEY_ARTNAME_DISPLAY");
    const int aStops[] = {35};
    pFind->SetTabStops(1, aStops);
    pFind->SetHorizontalExtent(1000);
    pFind->SetNumLines(3);
    pFind->Create(this);
    PlaceFindDlg(pFind);
    return pFind;
}

LRESULT CArticlesHeldPage::OnLookupChanged(WPARAM wParam, LPARAM)
{
    if (wParam != 0 && !m_bShowing && IsOpen())
    {
        CNoCloseScope noClose(*this);
        // Forced, because the periodical is the same and only the issue has changed.
        ShowPeriodical(m_sShownPerCode.c_str(), true);
    }
    return 0;
}

void CArticlesHeldPage::ShowPeriodical(const char* pszPerCode, bool bForce)
{
    const CText strCode = pszPerCode ? pszPerCode : "";
    if (bForce || strCode != m_sShownPerCode)
    {
        const CText strBrlk = PeriodicalBRLK(strCode.c_str());
        const CText strSchool = CQorControl::m_sParams.GetSchoolNum();
        CDate issue;
        if (strCode != m_sShownPerCode)
        {
            for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_issues, &m_copies})
            {
                pView->SetKeyPrefix(0, strBrlk.c_str());
                pView->SetKeyPrefix(1, strSchool.c_str());
            }
            // A new periodical starts at the first issue of the view; with none, the date stays
            // empty.
            if (m_issues.GoTop())
                issue = m_issues.GetDate("FULLPDATE");
            // Setting the code can bring the lookup's change message back here. Without the flag,
            // OnLookupChanged would run ShowPeriodical with m_sShownPerCode, which still holds the
            // previous periodical.
            m_bShowing = true;
            m_edIssue.SetCode(CIssueToday::IssueCode(issue).c_str());
            m_bShowing = false;
        }
        // The record in the lookup decides, whether it was just set above or chosen earlier by the
        // user.
        if (m_edIssue.GetRecNo() > 0 && m_issues.GoTo(m_edIssue.GetRecNo()))
            issue = m_issues.GetDate("FULLPDATE");
        // No issue: a day no article has, so the list is empty.
        if (issue.IsEmpty())
            issue = CDate(1, 1, 1900);
        m_article.SetKeyPrefix(0, strBrlk.c_str());
        // The second key part limits the list to one day; the All Articles page sets only the
        // first. An empty date would not do for "no issue", since articles can be stored undated.
        m_article.SetKeyPrefix(1, issue.DtoS().c_str());
        m_sShownPerCode = strCode;
        PositionFindDlg(1);
        OnGoTop();
    }
    SetControls(GetState());
}

bool CArticlesHeldPage::CanAdd(int nState)
{
    // A new article takes its date from the chosen issue, so there must be one.
    return nState != StateEdit && m_edIssue.GetRecNo() > 0;
}

void CArticlesHeldPage::EnableBrowse(bool bEnable)
{
    CArticlesPage::EnableBrowse(bEnable);
    if (!IsOpen())
        return;
    // The lookup is the list's filter: it is chosen while browsing.
    m_edIssue.SetReadOnly(bEnable);
    GetDlgItem(IDC_ART_ISSUE_SEARCH)->EnableWindow(!bEnable);
}

void CArticlesHeldPage::OnAddItem()
{
    OnAdd();
}

int CArticlesHeldPage::PreAdd()
{
    // The record number is kept across the modal dialog, and GoTo returns to that issue before its
    // fields are copied.
    const long nIssue = m_edIssue.GetRecNo();
    if (nIssue < 1)
        return 0;
    CAddArticleDlg dlg(this);
    if (dlg.DoModal() != IDOK || !dlg.IsAccepted())
        return 0;
    CWaitScope wait(*this);
    // The article and its issue are written together, or not at all.
    try
    {
        CDBTransaction transaction("add an article");
        if (m_article.AddItem(dlg.GetTitle().c_str()).IsEmpty() || !m_issues.GoTo(nIssue))
            return 0;
        (void)m_article.Lock(1, -1);
        const CText strTitle = CText("L") + m_article.GetString("ARTKEY");
        CLogFileScope log(m_article, strTitle.c_str());
        const bool bLogged = log.IsOpen();
        if (bLogged)
        {
            // These fields must match the key prefixes set by ShowPeriodical, or the new article
            // would not appear under the issue.
            m_article.Replace("BRLK", m_issues.GetString("BRLK"));
            m_article.Replace("FULLPDATE", m_issues.GetDate("FULLPDATE"));
            m_article.Replace("ISSUEDESC", m_issues.GetString("COMMENT"));
            m_article.ReplaceRecord();
        }
        log.Close();
        if (!bLogged)
        {
            m_article.Unlock(-1);
            return 0;
        }
        // The last step: each earlier return, and an exception, leaves without a commit, and the
        // caller gets 0 for nothing added.
        transaction.Commit();
    }
    catch (const CQorException&)
    {
        return 0;
    }
    GotoDlgCtrl(&m_edPage);
    return 1;
}

// The issue date is not written, because the lookup is a filter on this page; moving an article is
// done on the All Articles page.
void CArticlesHeldPage::Save()
{
    CWaitScope wait(*this);
    const CText strTitle = m_article.GetString("SOURCE") + m_article.GetString("ARTKEY");
    CLogFileScope log(m_article, strTitle.c_str());
    if (log.IsOpen())
    {
        m_article.Replace("ARTNAME", GetDlgItemText(IDC_ART_TITLE));
        m_article.Replace("PAGE", GetDlgItemText(IDC_ART_PAGE));
        m_article.Replace("NOTES_MAINTENANCE", GetDlgItemText(IDC_ART_NOTES));
        m_article.Replace("AUTHOR", GetDlgItemText(IDC_ART_AUTHOR));
        m_article.ReplaceRecord();
    }
    log.Close();
}
