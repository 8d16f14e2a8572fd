/*
 * Lets the user type a short title and hands it back through GetTitle. The caller sets the present
 * title before the dialog runs, InitDialog shows it, and OnOK stores what was typed; on Cancel the
 * stored title stays as it was set.
 */
#include "CollectionTitleAdd.h"

#include "Kel218Ids.h"

#include "QORDB32/DlgTemplate.h"

#include <utility>

namespace
{

const DLGITEM s_aItems131[] = {
    {.nKind = DLG_STATIC, .pszText = "Collection title", .x = 6, .y = 8, .cx = 60, .cy = 9},
    {.nID = IDC_218_TITLE_EDIT, .nKind = DLG_EDIT, .x = 68, .y = 6, .cx = 50, .cy = 13, .nLimit = kTitleLength},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON, .x = 20, .y = 26, .cx = 44,
     .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .x = 70, .y = 26, .cx = 44, .cy = 14},
};
const CDlgTemplateReg s_reg131(IDD_COLLECTIONTITLE, "", s_aItems131, 126, 46);

} // namespace

CCollectionTitleAdd::CCollectionTitleAdd(CWnd* pParent) : CQorDlg(IDD_COLLECTIONTITLE, pParent) {}

CText CCollectionTitleAdd::SetTitle(const CText& strTitle)
{
    return std::exchange(m_strTitle, strTitle);
}

void CCollectionTitleAdd::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_218_TITLE_EDIT, m_cTitle);
}

int CCollectionTitleAdd::InitDialog()
{
    const int nResult = CQorDlg::InitDialog();
    if (!m_strTitle.IsEmpty())
        m_cTitle.SetWindowText(m_strTitle.c_str());
    return nResult;
}

void CCollectionTitleAdd::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    m_cTitle.LimitText(kTitleLength);
    GotoDlgCtrl(&m_cTitle);
}

void CCollectionTitleAdd::OnOK()
{
    // The cut to six characters is made again here, so the stored title keeps the limit whatever
    // way the text came into the control: "Reference" becomes "Refere".
    m_strTitle = CText(m_cTitle.GetWindowTextString()).Left(kTitleLength);
    EndDialog(IDOK);
}
