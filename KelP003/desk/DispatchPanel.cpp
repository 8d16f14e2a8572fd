/*
 * Shows the dispatched items as a list box of tab-separated lines. The constructor picks one of
 * two templates by the build, DoDataExchange binds the list box, InitDialog sets its column stops,
 * and AddLine then appends to it, so lines can be added only once the dialog's controls exist.
 */
#include "desk/DispatchPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
constexpr int IDC_DISPATCHED = 1013;

const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "ADVANCED BOOKINGS DISPATCH", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_DISPATCHED, .nKind = DLG_LISTBOX, .pszText = "Barcode\tReturn\tCall No.\tTitle",
     .pszTip = "Items dispatched to this borrower at this time", .dwStyle = LBS_USETABSTOPS | WS_VSCROLL},
};
// Both templates share one item table, so the same control id binds in either layout.
const CDlgTemplateReg s_reg5726(5726, "Dispatch", s_items);
const CDlgTemplateReg s_reg5731(5731, "Dispatch", s_items);
} // namespace

CDispatchPanel::CDispatchPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton), m_sBorrower("          ")
{
}

CDispatchPanel::~CDispatchPanel() = default;

UINT CDispatchPanel::TemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5731 : 5726;
}

void CDispatchPanel::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DISPATCHED, m_lbDispatched);
}

int CDispatchPanel::InitDialog()
{
    const int nResult = CQorDlg::InitDialog();
    // Three stops for the three tabs AddLine writes between its four fields.
    const int anStops[] = {67, 116, 200};
    m_lbDispatched.SetTabStops(3, anStops);
    m_lbDispatched.SetHorizontalExtent(2000);
    return nResult;
}

void CDispatchPanel::AddLine(const char* pszBarcode, CDate* pReturn, const char* pszCallNo, const char* pszTitle)
{
    CText strLine(pszBarcode);
    strLine += '\t';
    // Only the date is skipped when null, not its tab, so the call number and title stay in their
    // columns.
    if (pReturn)
        strLine += pReturn->Export(-2);
    strLine += '\t';
    strLine += pszCallNo;
    strLine += '\t';
    strLine += pszTitle;
    m_lbDispatched.AddString(strLine.c_str());
}
