// CThumbTab: shows one page of a frame at a time.
#include "QORDB32/ThumbTab.h"

#include "QORDB32/QorDlg.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <algorithm>

CThumbTab::~CThumbTab()
{
    // The pages are not owned and may outlive the set, so each drops its pointer back to it.
    for (CQorDlg* p : m_vecPages)
        p->SetPageSet(nullptr);
}

void CThumbTab::AddPage(CQorDlg* pPage)
{
    // A null page or one already in the set is ignored, so no page is listed twice.
    if (!pPage || std::find(m_vecPages.begin(), m_vecPages.end(), pPage) != m_vecPages.end())
        return;
    m_vecPages.push_back(pPage);
    pPage->SetPageSet(this);
    qordlg::JoinPageArea(pPage);
    // With no current page, which is also the case after RemovePage took the current one, the new
    // page is shown at once.
    if (!m_pCurrent)
        ShowPage(pPage->GetTab());
    else
        pPage->ShowWindow(SW_HIDE);
}

void CThumbTab::RemovePage(CQorDlg* pPage)
{
    if (std::find(m_vecPages.begin(), m_vecPages.end(), pPage) == m_vecPages.end())
        return;
    m_vecPages.erase(std::remove(m_vecPages.begin(), m_vecPages.end(), pPage), m_vecPages.end());
    pPage->SetPageSet(nullptr);
    // No other page is shown in its place; m_pCurrent stays null until a page is next shown or
    // added.
    if (m_pCurrent == pPage)
        m_pCurrent = nullptr;
    if (m_pPrevious == pPage)
        m_pPrevious = nullptr;
}

void CThumbTab::PageVisibilityChanged(CQorDlg* pPage, bool bVisible)
{
    // ShowWindow calls made by the set itself come back here; the flag keeps them from being taken
    // for a page's own change.
    if (m_bSwitching)
        return;
    m_bSwitching = true;
    if (bVisible && pPage != m_pCurrent)
    {
        for (CQorDlg* p : m_vecPages)
            if (p != pPage)
                p->ShowWindow(SW_HIDE);
        // Only one step is remembered: with A current, showing B and then C leaves B as previous,
        // so hiding C returns to B, and hiding B then changes nothing here.
        m_pPrevious = m_pCurrent;
        m_pCurrent = pPage;
    }
    else if (!bVisible && pPage == m_pCurrent && m_pPrevious)
    {
        m_pCurrent = m_pPrevious;
        m_pPrevious = nullptr;
        m_pCurrent->ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_bSwitching = false;
}

CQorDlg* CThumbTab::GetPage(int nTab) const
{
    for (CQorDlg* p : m_vecPages)
        if (p->GetTab() == nTab)
            return p;
    return nullptr;
}

int CThumbTab::GetCurrentTab() const
{
    return m_pCurrent ? m_pCurrent->GetTab() : 0;
}

bool CThumbTab::ShowPage(int nTab)
{
    CQorDlg* pNew = GetPage(nTab);
    // An unknown tab leaves pages and thumbs as they were.
    if (!pNew)
        return false;
    m_bSwitching = true;
    for (CQorDlg* p : m_vecPages)
        if (p != pNew)
        {
            p->ShowWindow(SW_HIDE);
            if (CThumbButton* pThumb = p->GetThumbButton())
                pThumb->SetCheck(BST_UNCHECKED);
        }
    pNew->ShowWindow(SW_SHOWNOACTIVATE);
    if (CThumbButton* pThumb = pNew->GetThumbButton())
        pThumb->SetCheck(BST_CHECKED);
    m_pCurrent = pNew;
    // A page chosen by tab replaces nobody, so hiding it later brings no older page back.
    m_pPrevious = nullptr;
    m_bSwitching = false;
    return true;
}
