// The frame's page base; see BorrowerDataPage.h.
#include "borrowers/BorrowerDataPage.h"

#include "borrowers/BorrowerDetailsDlg.h"

// Gives the frame's pages their common behaviour. Load skips a record already shown and otherwise
// notes its number and calls ReadRecord, which a page overrides to fill itself. Commands a page
// does not handle go up to the frame.
CBorrowerDataPage::CBorrowerDataPage(UINT nIDTemplate, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CQorDlg(nIDTemplate, pFrame, 2, pFrame ? pFrame->GetPermission() : nullptr, nTab, pButton), m_pFrame(pFrame)
{
}

CBorrowerDataPage::~CBorrowerDataPage() = default;

void CBorrowerDataPage::Load(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nLoadedRecNo)
        return;
    m_nLoadedRecNo = nRecNo;
    ReadRecord(nRecNo);
}

void CBorrowerDataPage::SetEditable(bool bEditable) { m_bEditable = bEditable; }

void CBorrowerDataPage::ReadRecord(long) {}

bool CBorrowerDataPage::TakePendingPin(CText&) { return false; }

BOOL CBorrowerDataPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CQorDlg::OnCommand(wParam, lParam))
        return TRUE;
    // Passed on only while the frame is open. The command counts as handled either way, since TRUE
    // is returned.
    if (m_pFrame && m_pFrame->IsOpen())
        m_pFrame->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}
