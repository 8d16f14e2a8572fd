/*
 * Shows one borrower's available reservations in a list box with its own scroll bar. InitDialog
 * prepares the list once; after that each ShowReservations call swaps in a new view, limited to
 * the borrower by key prefix, and refills the list.
 */
#include "desk/AvailableReservationsPanel.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"

#include <iterator>

namespace
{
const DLGITEM s_items[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC,
     .pszText = "AVAILABLE RESERVATIONS\nReservations awaiting collection by this borrower"},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Barcode\tExpires\tCall No.\tTitle"},
    {.nID = CAvailableReservationsPanel::IDC_LIST, .nKind = DLG_LISTBOX,
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = CAvailableReservationsPanel::IDC_SCROLL, .nKind = DLG_SCROLLBAR},
};
const CDlgTemplateReg s_reg5701(5701, "Available Reservations", s_items);
const CDlgTemplateReg s_reg5737(5737, "Available Reservations", s_items);

// Three stops serve the four columns, as Barcode starts at the left edge.
constexpr int s_anTabStops[] = {50, 99, 181};
constexpr int kExtentPixels = 2000;
constexpr int kListLines = 11;
} // namespace

CAvailableReservationsPanel::CAvailableReservationsPanel(CWnd* pParent)
    : CQorDlg(TemplateId(), pParent, 2, nullptr)
{
}

CAvailableReservationsPanel::~CAvailableReservationsPanel() = default;

UINT CAvailableReservationsPanel::TemplateId()
{
    // Bit 2 of the current build selects 5737; both templates are registered with the same items,
    // so the rest of the panel need not know which one is in use.
    return (CQorComponent::m_nCurrentBuild & 2) ? 5737 : 5701;
}

void CAvailableReservationsPanel::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_vbReservations);
    DDX_Control(pDX, IDC_SCROLL, m_sbScroll);
}

int CAvailableReservationsPanel::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_vbReservations.SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    m_vbReservations.SetHorizontalExtent(kExtentPixels);
    m_vbReservations.Attach(&m_sbScroll);
    m_vbReservations.SetNumLines(kListLines);
    return 1;
}

int CAvailableReservationsPanel::ShowReservations(CDBViewOuter* pView, const char* pszBorrower)
{
    // The list must let go of the old view before the next line destroys it.
    m_vbReservations.SetView(nullptr);
    // The panel works on a view of its own, so the key prefix below is not set on the caller's.
    m_pView.reset(pView ? pView->NewView() : nullptr);
    if (!m_pView || !m_pView->Use(0, 1))
    {
        // Without a usable view the previous borrower's lines must not stay on the screen.
        m_vbReservations.ResetContent();
        return 0;
    }
    // Prefix, view and field are all set before Refill, which reads the lines by them.
    m_pView->SetKeyPrefix(0, pszBorrower);
    m_vbReservations.SetView(m_pView.get());
    m_vbReservations.SetField("BORR_RESERVE_AVAIL");
    return m_vbReservations.Refill();
}
