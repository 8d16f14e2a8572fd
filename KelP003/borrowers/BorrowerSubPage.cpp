// The Other page's sub-page base; see BorrowerSubPage.h.
#include "borrowers/BorrowerSubPage.h"

#include "borrowers/BorrowerDetailsDlg.h"


CBorrowerSubPage::CBorrowerSubPage(UINT nIDTemplate, CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab,
                                   CThumbButton* pButton)
    : CQorDlg(nIDTemplate, pParent, 2, pFrame ? pFrame->GetPermission() : nullptr, nTab, pButton), m_pFrame(pFrame)
{
}

CBorrowerSubPage::~CBorrowerSubPage() = default;

// After Load(57, false), a second Load(57, false) returns at once, while Load(57, true) refreshes
// again. The number is stored before Refresh, which takes no argument and works from the record
// last loaded.
void CBorrowerSubPage::Load(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nRecNo)
        return;
    m_nRecNo = nRecNo;
    Refresh();
}

void CBorrowerSubPage::SetEditable(bool bEditable) { m_bEditable = bEditable; }

// Null when the page has no frame, so callers must check.
CDBViewOuter* CBorrowerSubPage::FrameView() const { return m_pFrame ? m_pFrame->GetView() : nullptr; }
