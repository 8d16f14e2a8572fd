// CArticlesHeldPage: the Articles Held tab of the periodical details
// dialog: the articles of one held issue, chosen in the issue lookup at the
// top (a newly shown periodical opens on its first held issue). Articles
// are added to that issue here; saving never moves an article to another
// issue. UI thread; owned by the details dialog.
#pragma once

#include "ArticlesPage.h"

class CArticlesHeldPage : public CArticlesPage
{
public:
    CArticlesHeldPage(CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton);

    // ---- CFileMainDlg ----
    CWnd* CreateFindDlg() override;
    void Save() override;
    int PreAdd() override;
    void EnableBrowse(bool bEnable) override;

    // ---- own ----
    void OnAddItem() override;
    void ShowPeriodical(const char* pszPerCode, bool bForce) override;

protected:
    void RedrawIssue(bool) override {}
    bool PadsDialogKeyword() const override { return true; }
    const char* AuthorColumn() const override { return "AuthorCode->AUTNAME"; }
    bool CanAdd(int nState) override;

private:
    LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);

    bool m_bShowing = false; // ShowPeriodical is moving the lookup itself
};
