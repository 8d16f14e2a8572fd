/*
 * Shows which folder and container a return belongs to and asks how many items came back. The
 * setters must be called before the dialog runs, because InitDialog fills the fields from their
 * values and looks up the title and shelf location by the container's barcode. OnOK then reads the
 * one editable field and checks it against the number outstanding.
 */
#include "dialogs/ContainerReturnDlg.h"

#include "QORDB32/DlgTemplate.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "win/User.h"

namespace {

const DLGITEM s_items[] = {
    {.nID = CContainerReturnDlg::IDC_FOLDER, .nKind = DLG_EDIT, .pszText = "Folder", .pszTip = "Folder being returned",
     .dwStyle = ES_READONLY},
    {.nID = CContainerReturnDlg::IDC_CONTAINER, .nKind = DLG_EDIT, .pszText = "Barcode",
     .pszTip = "Barcode of container that items in the folder belong to", .dwStyle = ES_READONLY, .pszGroup = "Container"},
    {.nID = CContainerReturnDlg::IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Title",
     .pszTip = "Title of the container that items in the folder belong to", .dwStyle = ES_READONLY | ES_MULTILINE,
     .pszGroup = "Container"},
    {.nID = CContainerReturnDlg::IDC_CALLNO, .nKind = DLG_EDIT, .pszText = "Shelf location",
     .pszTip = "Shelf location of the container that items in the folder belong to", .dwStyle = ES_READONLY,
     .pszGroup = "Container"},
    {.nID = CContainerReturnDlg::IDC_RETURNED, .nKind = DLG_EDIT, .pszText = "Items returned",
     .pszTip = "Number of items returned"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Accept the number of items from the folder returned",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg(CContainerReturnDlg::IDD, "Container: Returns: Circulation: Kel", s_items);

constexpr unsigned IDS_TOO_MANY_RETURNED = 9817;
constexpr unsigned IDS_RETURNED_NEEDED = 9818;
constexpr unsigned IDS_CONTAINER_RETURN = 9819;

} // namespace

CContainerReturnDlg::CContainerReturnDlg(CWnd* pParent)
    : CQorDlg(IDD, pParent), m_pCopyBarcode(std::make_unique<CCopyBarcode>()), m_pResBRLK(std::make_unique<CResBRLK>())
{
}

// Defaulted here, where both table classes are complete types; the header only declares them.
CContainerReturnDlg::~CContainerReturnDlg() = default;

// Only the controls are bound, with no text members, so InitDialog and OnOK move the values
// themselves.
void CContainerReturnDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_editTitle);
    DDX_Control(pDX, IDC_CALLNO, m_editCallNo);
    DDX_Control(pDX, IDC_RETURNED, m_editReturned);
    DDX_Control(pDX, IDC_FOLDER, m_editFolder);
    DDX_Control(pDX, IDC_CONTAINER, m_editContainer);
}

int CContainerReturnDlg::InitDialog()
{
    // The base call comes first so that the edit controls are attached before any text is set. Its
    // result is returned on each path, whatever the lookups give.
    int nResult = CQorDlg::InitDialog();
    // By default every outstanding item came back.
    m_editReturned.SetWindowText(CText().FromLong(m_nItemsOutstanding).c_str());
    // The count is already filled in by now, so if a table does not open the operator can still
    // answer; the folder and container fields then stay blank.
    if (!m_pCopyBarcode->MustUseIfOpen(1, 1) || !m_pResBRLK->MustUseIfOpen(1, 1))
        return nResult;
    m_editFolder.SetWindowText(m_sFolderBarcode.c_str());
    m_editContainer.SetWindowText(m_sContainerBarcode.c_str());
    // A container barcode that is not found leaves only the title and shelf location blank. The
    // title is read through the copy record under the ResBRLK name, which is why that table is
    // opened too.
    if (m_pCopyBarcode->Seek(m_pCopyBarcode->Key(m_sContainerBarcode.c_str())))
    {
        m_editTitle.SetWindowText(m_pCopyBarcode->GetString("ResBRLK->TITLE_GMD_SOR").AllTrim().c_str());
        m_editCallNo.SetWindowText(m_pCopyBarcode->GetString("CALLNO").AllTrim().c_str());
    }
    return nResult;
}

void CContainerReturnDlg::OnOK()
{
    const long nReturned = CText(m_editReturned.GetWindowTextString()).AsLong();
    // With 5 items outstanding, 1 to 5 are accepted, 6 gets the "too many" text and 0 the "needed"
    // text. With none outstanding no number passes, and only Cancel closes the dialog.
    if (nReturned > 0 && nReturned <= m_nItemsOutstanding)
    {
        m_bAccepted = true;
        m_nItemsReturned = static_cast<int>(nReturned);
        EndDialog(IDOK);
        return;
    }
    const unsigned nText = nReturned > m_nItemsOutstanding ? IDS_TOO_MANY_RETURNED : IDS_RETURNED_NEEDED;
    ::MessageBoxA(GetSafeHwnd(), CText(nText, true).c_str(), CText(IDS_CONTAINER_RETURN, true).c_str(), MB_ICONEXCLAMATION);
    m_editReturned.SetFocus();
}
