// The Other page's sub-page base; see BorrowerSubPage.h.
#include "borrowers/BorrowerSubPage.h"

#include "borrowers/BorrowerDetailsDlg.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_itemsEmpty[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = ""},
};
const CDlgTemplateReg s_regInterests(IDD_INTEREST_PROFILE_PAGE, "Interests", s_itemsEmpty);
} // namespace

CBorrowerSubPage::CBorrowerSubPage(UINT nIDTemplate, CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab,
                                   CThumbButton* pButton)
    : CQorDlg(nIDTemplate, pParent, 2, pFrame ? pFrame->GetPermission() : nullptr, nTab, pButton), m_pFrame(pFrame)
{
}

CBorrowerSubPage::~CBorrowerSubPage() = default;

void CBorrowerSubPage::Load(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nRecNo)
        return;
    m_nRecNo = nRecNo;
    Refresh();
}

void CBorrowerSubPage::SetEditable(bool bEditable) { m_bEditable = bEditable; }

CDBViewOuter* CBorrowerSubPage::FrameView() const { return m_pFrame ? m_pFrame->GetView() : nullptr; }

CInterestProfilePage::CInterestProfilePage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerSubPage(IDD_INTEREST_PROFILE_PAGE, pParent, pFrame, nTab, pButton)
{
}
