#include "desk/AvailableReservationsPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "AVAILABLE RESERVATIONS", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5701(5701, "Available Reservations", s_items);
const CDlgTemplateReg s_reg5737(5737, "Available Reservations", s_items);
} // namespace

CAvailableReservationsPanel::CAvailableReservationsPanel(CWnd* pParent)
    : CQorDlg(TemplateId(), pParent, 2, nullptr)
{
}

CAvailableReservationsPanel::~CAvailableReservationsPanel() = default;

UINT CAvailableReservationsPanel::TemplateId()
{
    return (CQorComponent::m_nCurrentBuild & 2) ? 5737 : 5701;
}
