// CIssuesPage: the Issues tab of the periodical details dialog. It lists
// the current periodical's issues, expected and received, one at a time
// with a find list: an issue is added by date, its copies and description
// changed, deleted, a range of dates purged, and the current issue
// received (CReceiveIssueDlg). The details dialog hands it its Add, Delete
// and Edit/Save buttons while the tab is shown; the page sets those buttons
// through the details dialog, with their rights. The tab contract
// (IPeriodicalPage) is answered by GetContract, which passes the page's own
// state to SetControls. UI thread; owned by the details dialog.
#pragma once

#include "TabPage.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LPeriod.h"

class CPeriodicalDetailsDlg;

class CIssuesPage : public CFileMainDlg
{
public:
    CIssuesPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton);
    ~CIssuesPage() override;

    // ---- CFileMainDlg ----
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool bEnable) override;

    // ---- own ----
    virtual void OnAddItem();
    virtual void OnDeleteItem();
    virtual void OnEditSaveItem();
    virtual void ShowPeriodical(const char* pszPerCode, bool bForce);

    void OnPurge();
    void OnReceive();

    IPeriodicalPage* GetContract() { return &m_contract; }
    long GetCurrentIssue() const { return m_nCurrentIssue; }
    const CText& GetShownPerCode() const { return m_strShown; }
    // The kind the receive dialog is told for the shown issue.
    char IssueKind();

protected:
    int InitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The tab contract, forwarding to the page.
    class CContract : public IPeriodicalPage
    {
    public:
        explicit CContract(CIssuesPage& page) : m_page(page) {}
        void ShowRecord(long, bool) override {}
        void ShowPeriodical(const char* pszPerCode, bool bForce) override { m_page.ShowPeriodical(pszPerCode, bForce); }
        void SetControls(int) override { m_page.SetControls(m_page.GetState()); }
        void OnAddItem() override { m_page.OnAddItem(); }
        void OnDeleteItem() override { m_page.OnDeleteItem(); }
        void OnEditSaveItem() override { m_page.OnEditSaveItem(); }

    private:
        CIssuesPage& m_page;
    };

    bool IsShownTab() const;
    CText LogTitle();
    CText PeriodicalField(const char* pszField);
    bool CanReceive();

    CPeriodicalDetailsDlg* m_pDetails; // not owned
    CContract m_contract{*this};

    CDateEdit m_edDate;
    CEdit m_edCopies;
    CEdit m_edDesc;

    CLIssues m_issues;      // index 0
    CLIssues m_dates;       // the first and last issue dates
    CLIssues m_findIssues;  // the find list's
    CPeriodCode m_period;

    CText m_strShown = CText("||||||");
    long m_nCurrentIssue = 0;
};
