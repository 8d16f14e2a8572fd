// The frame's Contract page; see BorrowerContractPage.h.
#include "borrowers/BorrowerContractPage.h"

#include "QORDB32/DlgTemplate.h"

namespace
{
// Keeps a page with one empty label in step with the frame by noting the record number, though no
// field of the record is shown.
const DLGITEM s_itemsBorrowerContract[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = ""},
};
const CDlgTemplateReg s_regBorrowerContract(IDD_BORROWER_CONTRACT_PAGE, "Contract", s_itemsBorrowerContract);
} // namespace

CBorrowerContractPage::CBorrowerContractPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_CONTRACT_PAGE, pFrame, nTab, pButton)
{
}

CBorrowerContractPage::~CBorrowerContractPage() = default;

void CBorrowerContractPage::Refresh()
{
    IncNoClose();
    // This class adds no data exchange of its own, so the round trip moves no borrower data.
    UpdateData(TRUE);
    UpdateData(FALSE);
    DecNoClose();
}

void CBorrowerContractPage::Load(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nLoadedRecNo)
        return;
    // Noted so that a second Load of the same record returns early.
    m_nLoadedRecNo = nRecNo;
    Refresh();
}
