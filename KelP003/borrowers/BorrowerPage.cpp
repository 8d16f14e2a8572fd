// The frame's Borrower page; see BorrowerPage.h.
#include "borrowers/BorrowerPage.h"

#include "borrowers/BorrowerDetailsDlg.h"

#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = CBorrowerPage::IDC_BARCODE, .nKind = DLG_EDIT, .pszText = "Barcode", .pszTip = "The borrower's barcode",
     .dwStyle = ES_READONLY, .x = 50, .y = 4, .cx = 90, .cy = 12, .nLabelCx = 44},
    {.nID = CBorrowerPage::IDC_CHANGE_BARCODE, .nKind = DLG_BUTTON, .pszText = "Change",
     .pszTip = "Change the borrower's barcode", .dwStyle = WS_DISABLED, .x = 146, .y = 3, .cx = 40, .cy = 14},
    {.nID = CBorrowerPage::IDC_TYPE, .nKind = DLG_EDIT, .pszText = "Type", .pszTip = "The type of borrower",
     .dwStyle = ES_READONLY, .x = 50, .y = 22, .cx = 90, .cy = 12, .nLabelCx = 44},
    {.nID = CBorrowerPage::IDC_CHANGE_TYPE, .nKind = DLG_BUTTON, .pszText = "Change",
     .pszTip = "Change the type of borrower", .dwStyle = WS_DISABLED, .x = 146, .y = 21, .cx = 40, .cy = 14},
    {.nID = CBorrowerPage::IDC_MASTER, .nKind = DLG_EDIT, .pszText = "Master",
     .pszTip = "The head of family or other master borrower for the borrowing group", .dwStyle = ES_READONLY,
     .x = 50, .y = 40, .cx = 90, .cy = 12, .nLabelCx = 44},
};
const CDlgTemplateReg s_reg(IDD_BORROWER_PAGE, "Borrower", s_items, 400, 60);
} // namespace

CBorrowerPage::CBorrowerPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_PAGE, pFrame, nTab, pButton)
{
}

CBorrowerPage::~CBorrowerPage() = default;

void CBorrowerPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerDataPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MASTER, m_editMaster);
}

void CBorrowerPage::ReadRecord(long nRecNo)
{
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    const bool bRecord = pView && nRecNo > 0;
    SetDlgItemText(IDC_BARCODE, bRecord ? pView->GetString("BARCODE").c_str() : "");
    SetDlgItemText(IDC_TYPE, bRecord ? pView->GetString("INTEXT_DESC").c_str() : "");
    ShowMaster();
}

void CBorrowerPage::ShowMaster()
{
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    m_editMaster.SetWindowText(pView && m_nLoadedRecNo > 0 ? pView->GetString("MASTER").c_str() : "");
}

void CBorrowerPage::EnableChangeButtons(bool bEnable)
{
    for (int nID : {IDC_CHANGE_BARCODE, IDC_CHANGE_TYPE})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bEnable);
}
