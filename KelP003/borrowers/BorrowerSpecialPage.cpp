// The frame's Special page; see BorrowerSpecialPage.h.
#include "borrowers/BorrowerSpecialPage.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = ""},
};
const CDlgTemplateReg s_reg(IDD_BORROWER_SPECIAL_PAGE, "Special", s_items);
} // namespace

CBorrowerSpecialPage::CBorrowerSpecialPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_SPECIAL_PAGE, pFrame, nTab, pButton)
{
}

CBorrowerSpecialPage::~CBorrowerSpecialPage() = default;

void CBorrowerSpecialPage::EnableThumbs(bool bEnable) { m_bThumbsEnabled = bEnable; }

bool CBorrowerSpecialPage::GetDefinedValues(std::vector<std::pair<int, CText>>&) { return false; }
