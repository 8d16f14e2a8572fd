// CThumbTab: the page set of a frame dialog. Pages are child dialogs (kind 2)
// created with their tab value and their thumb button; the set shows one of
// them at a time, also when a page is shown by its own ShowWindow, and keeps
// the thumb of the page its tab chose pressed. It holds no window of its own
// and owns nothing. UI thread.
#pragma once

#include <vector>

class CQorDlg;

class CThumbTab
{
public:
    CThumbTab() = default;
    ~CThumbTab();
    CThumbTab(const CThumbTab&) = delete;
    CThumbTab& operator=(const CThumbTab&) = delete;

    // Adds a page (created already) to the set, hidden unless it is the
    // first. Its tab value (CQorDlg::GetTab) is the id of its thumb.
    void AddPage(CQorDlg* pPage);
    void RemovePage(CQorDlg* pPage);
    // Shows the page of thumb nTab and hides the others; FALSE when no page
    // has that tab value.
    bool ShowPage(int nTab);
    // The shown page and its tab value (null and 0 with none).
    CQorDlg* GetCurrentPage() const { return m_pCurrent; }
    int GetCurrentTab() const;
    CQorDlg* GetPage(int nTab) const;
    int GetPageCount() const { return static_cast<int>(m_vecPages.size()); }

    // A page shown or hidden by its own ShowWindow: the set still shows one
    // page. A page shown so takes the others' place (the thumbs stay as they
    // are: the mode has not changed); the current page hidden so gives its
    // place back to the page it took it from.
    void PageVisibilityChanged(CQorDlg* pPage, bool bVisible);

private:
    std::vector<CQorDlg*> m_vecPages; // not owned
    CQorDlg* m_pCurrent = nullptr;
    CQorDlg* m_pPrevious = nullptr;   // the page a directly shown page replaced
    bool m_bSwitching = false;        // the set itself shows and hides pages
};
