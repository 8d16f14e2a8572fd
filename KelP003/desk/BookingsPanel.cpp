#include "desk/BookingsPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "BOOKINGS", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5704(5704, "Bookings", s_items);
} // namespace

CBookingsPanel::CBookingsPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton)
{
}

CBookingsPanel::~CBookingsPanel() = default;

UINT CBookingsPanel::TemplateId()
{
    return 5704;
}
