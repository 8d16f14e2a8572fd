#include "desk/ReservationsPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "RESERVATIONS", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5716(5716, "Reservations", s_items);
const CDlgTemplateReg s_reg5733(5733, "Reservations", s_items);
} // namespace

CReservationsPanel::CReservationsPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CQorDlg(TemplateId(), pParent, 2, pPermission, nMode, pButton)
{
}

CReservationsPanel::~CReservationsPanel() = default;

UINT CReservationsPanel::TemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5733 : 5716;
}
