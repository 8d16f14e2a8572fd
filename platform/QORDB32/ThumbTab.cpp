// CThumbTab: shows one page of a frame at a time.
#include "QORDB32/ThumbTab.h"

#include "QORDB32/QorDlg.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <algorithm>

void CThumbTab::AddPage(CQorDlg* pPage)
{
    if (!pPage || std::find(m_vecPages.begin(), m_vecPages.end(), pPage) != m_vecPages.end())
        return;
    m_vecPages.push_back(pPage);
    qordlg::JoinPageArea(pPage);
    if (!m_pCurrent)
        ShowPage(pPage->GetTab());
    else
        pPage->ShowWindow(SW_HIDE);
}

void CThumbTab::RemovePage(CQorDlg* pPage)
{
    m_vecPages.erase(std::remove(m_vecPages.begin(), m_vecPages.end(), pPage), m_vecPages.end());
    if (m_pCurrent == pPage)
        m_pCurrent = nullptr;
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
    if (!pNew)
        return false;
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
    return true;
}
