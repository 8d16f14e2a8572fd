// The frame's Limits page; see BorrowerLimitsPage.h.
#include "borrowers/BorrowerLimitsPage.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = ""},
};
const CDlgTemplateReg s_reg(IDD_BORROWER_LIMITS_PAGE, "Limits", s_items);
} // namespace

CBorrowerLimitsPage::CBorrowerLimitsPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_LIMITS_PAGE, pFrame, nTab, pButton)
{
}

CBorrowerLimitsPage::~CBorrowerLimitsPage() = default;
