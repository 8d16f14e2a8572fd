// CAllArticlesPage: the All Articles tab of the periodical details dialog:
// every article of the current periodical, held or not (undated first).
// An article is edited here, moved to another held issue or to none, and
// deleted; the unheld articles up to the chosen one are purged together.
// No article is added here. UI thread; owned by the details dialog.
#pragma once

#include "ArticlesPage.h"

class CAllArticlesPage : public CArticlesPage
{
public:
    CAllArticlesPage(CPeriodicalDetailsDlg* pDetails, int nTab, CThumbButton* pButton);

    // ---- CFileMainDlg ----
    CWnd* CreateFindDlg() override;
    void Save() override;
    void EnableBrowse(bool bEnable) override;

    // ---- own ----
    void ShowPeriodical(const char* pszPerCode, bool bForce) override;
    // Deletes the shown unheld article and every article before it in the
    // list (the unheld ones), each under its record lock, after asking.
    void OnDeleteUnheld();

protected:
    void RedrawIssue(bool bEmpty) override;
    bool PadsDialogKeyword() const override { return false; }
    const char* AuthorColumn() const override { return "AuthorCode->AUTNAME_PREFERRED"; }
};
