/*
 * Keeps what the details dialog tells a tab in m_told and loads nothing. Each call overwrites the
 * last values it carries, while the show count and the command list only grow.
 */
#include "TabPage.h"

#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"
#include "QORDB32/DlgTemplate.h"

CTabPage::CTabPage(UINT nIDTemplate, CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton)
    : CQorDlg(nIDTemplate, pParent, 2, pParent ? pParent->GetPermission() : nullptr, nTab, pButton), m_pDetails(pParent)
{
}

void CTabPage::ShowRecord(long nRecNo, bool bForce)
{
    ++m_told.nShown;
    m_told.nRecNo = nRecNo;
    m_told.bForce = bForce;
}

void CTabPage::ShowPeriodical(const char* pszPerCode, bool bForce)
{
    ++m_told.nShown;
    m_told.strPerCode = pszPerCode ? pszPerCode : "";
    m_told.bForce = bForce;
}

void CTabPage::SetControls(int nState)
{
    // During the dialog's initialisation the state recorded before stays.
    if (m_pDetails && m_pDetails->IsInitialising())
        return;
    m_told.nState = nState;
}

BOOL CTabPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CQorDlg::OnCommand(wParam, lParam))
        return TRUE;
    // FALSE is still returned, so recording a command does not consume it.
    m_told.aCommands.push_back(static_cast<int>(LOWORD(wParam)));
    return FALSE;
}
