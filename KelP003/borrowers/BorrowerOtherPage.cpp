// The frame's Other page; see BorrowerOtherPage.h.
#include "borrowers/BorrowerOtherPage.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = ""},
};
const CDlgTemplateReg s_reg(IDD_BORROWER_OTHER_PAGE, "Other", s_items);
} // namespace

CBorrowerOtherPage::CBorrowerOtherPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_OTHER_PAGE, pFrame, nTab, pButton)
{
}

CBorrowerOtherPage::~CBorrowerOtherPage() = default;

int CBorrowerOtherPage::GetSubPageState(int) const { return 1; }

void CBorrowerOtherPage::EnableThumbs(bool bEnable) { m_bThumbsEnabled = bEnable; }

CWnd* CBorrowerOtherPage::GetSubPageWnd(int) const { return nullptr; }

void CBorrowerOtherPage::RefreshSubPage() {}

int CBorrowerOtherPage::ValidSubPage() { return 1; }
