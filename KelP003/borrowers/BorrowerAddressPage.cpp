// The frame's Address page; see BorrowerAddressPage.h.
#include "borrowers/BorrowerAddressPage.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = ""},
};
const CDlgTemplateReg s_reg(IDD_BORROWER_ADDRESS_PAGE, "Address", s_items);
} // namespace

CBorrowerAddressPage::CBorrowerAddressPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_ADDRESS_PAGE, pFrame, nTab, pButton)
{
}

CBorrowerAddressPage::~CBorrowerAddressPage() = default;
