// The Other page's Advance Booking sub-page; see AdvanceBookingPage.h.
#include "borrowers/AdvanceBookingPage.h"

#include "borrowers/BorrowerOtherPage.h"

#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"

#include <string>

namespace
{
using O = CBorrowerOtherPage;

// The nine edits with their fields; the first three are texts, the rest
// day counts.
struct SEditField
{
    int nID;
    const char* pszField;
};
// The position in this table ties everything together: entry n belongs to m_aEdits[n], and the
// first kTexts entries are read as strings, the rest as numbers. A new text field has to go before
// MOD1DELIV with kTexts raised, and the loops that run to 9 and the size of m_aEdits have to
// follow the table.
const SEditField s_aEdits[] = {
    {O::IDC_AB_CYCLE, "CYCLE"},          {O::IDC_AB_ROUTE, "ROUTE"},          {O::IDC_AB_DROPSEQ, "DROPSEQ"},
    {O::IDC_AB_MOD1DELIV, "MOD1DELIV"},  {O::IDC_AB_MOD1RETURN, "MOD1RETURN"}, {O::IDC_AB_MOD2DELIV, "MOD2DELIV"},
    {O::IDC_AB_MOD2RETURN, "MOD2RETURN"}, {O::IDC_AB_MOD3DELIV, "MOD3DELIV"},  {O::IDC_AB_MOD3RETURN, "MOD3RETURN"},
};
constexpr int kTexts = 3;

// Expands to four items, the frame of a delivery group and its mode, delivery days and return
// days, so the three groups differ only in texts, ids and Y. The controls sit 9 units below the
// top of the frame: Y = 28 puts them at 37. The macro adds O:: itself, so the ids are passed bare.
#define KEL_DELIVERY(GROUP, Y, MODE, MODETIP, DELIV, DELIVTIP, RET, RETTIP)                                        \
    {.nKind = DLG_GROUPBOX, .pszText = GROUP, .x = 4, .y = Y, .cx = 392, .cy = 24},                                 \
    {.nID = O::MODE, .nKind = DLG_COMBO, .pszText = "Mode", .pszTip = MODETIP,                                      \
     .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED, .x = 36, .y = Y + 9, .cx = 80, .cy = 12, .nLabelCx = 28},          \
    {.nID = O::DELIV, .nKind = DLG_EDIT, .pszText = "Days required for delivery", .pszTip = DELIVTIP,              \
     .x = 232, .y = Y + 9, .cx = 22, .cy = 12, .nLabelCx = 110},                                                    \
    {.nID = O::RET, .nKind = DLG_EDIT, .pszText = "Days required for return", .pszTip = RETTIP, .x = 364,           \
     .y = Y + 9, .cx = 22, .cy = 12, .nLabelCx = 104}

const DLGITEM s_itemsAdvanceBooking[] = {
    {.nID = 1114, .nKind = DLG_GROUPBOX, .pszText = "Scheduled delivery", .x = 4, .y = 2, .cx = 392, .cy = 24},
    {.nID = O::IDC_AB_CYCLE, .nKind = DLG_EDIT, .pszText = "Day", .pszTip = "The day code for deliveries to this borrower",
     .x = 36, .y = 11, .cx = 20, .cy = 12, .nLabelCx = 28},
    {.nID = O::IDC_AB_ROUTE, .nKind = DLG_EDIT, .pszText = "Route",
     .pszTip = "The route code for deliveries to this borrower", .x = 120, .y = 11, .cx = 20, .cy = 12, .nLabelCx = 40},
    {.nID = O::IDC_AB_DROPSEQ, .nKind = DLG_EDIT, .pszText = "Drop order",
     .pszTip = "The stop number on the route for deliveries", .x = 226, .y = 11, .cx = 50, .cy = 12, .nLabelCx = 50},
    KEL_DELIVERY("Delivery 1", 28, IDC_AB_MODE1, "The primary method of delivery", IDC_AB_MOD1DELIV,
                 "The number of days to allow for delivery by this mode", IDC_AB_MOD1RETURN,
                 "The number of days to allow for returns using this mode"),
    KEL_DELIVERY("Delivery 2", 54, IDC_AB_MODE2, "The secondary method of delivery", IDC_AB_MOD2DELIV,
                 "The number of days to allow for delivery using this mode", IDC_AB_MOD2RETURN,
                 "The number of days to allow for returns using this mode"),
    KEL_DELIVERY("Delivery 3", 80, IDC_AB_MODE3, "The third method of delivery", IDC_AB_MOD3DELIV,
                 "The number of days to allow for delivery using this mode", IDC_AB_MOD3RETURN,
                 "The number of days to allow for returns using this mode"),
};
// The last group starts at 80 and is 24 high, so it ends at 104, inside the page height of 110.
const CDlgTemplateReg s_regAdvanceBooking(IDD_ADVANCE_BOOKING_PAGE, "Advance Booking", s_itemsAdvanceBooking, 400, 110);
} // namespace

CAdvanceBookingPage::CAdvanceBookingPage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerSubPage(IDD_ADVANCE_BOOKING_PAGE, pParent, pFrame, nTab, pButton)
{
    // The option is set here so that it is in place before PostInitDialog fills the lists.
    for (CALUCodesCombo* pCombo : {&m_cmbMode1, &m_cmbMode2, &m_cmbMode3})
        pCombo->SetOption(1);
}

CAdvanceBookingPage::~CAdvanceBookingPage() = default;

void CAdvanceBookingPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerSubPage::DoDataExchange(pDX);
    // Binds each edit to the id at the same index of s_aEdits; the loops in InitDialog and Refresh
    // rely on this pairing.
    for (int n = 0; n < 9; ++n)
        DDX_Control(pDX, s_aEdits[n].nID, m_aEdits[n]);
    DDX_Control(pDX, O::IDC_AB_MODE3, m_cmbMode3);
    DDX_Control(pDX, O::IDC_AB_MODE2, m_cmbMode2);
    DDX_Control(pDX, O::IDC_AB_MODE1, m_cmbMode1);
}

int CAdvanceBookingPage::InitDialog()
{
    if (!CBorrowerSubPage::InitDialog())
        return 0;
    // Each edit takes no more characters than its field holds. Without a view the widths are
    // unknown and no limit is set here.
    if (CDBViewOuter* pView = FrameView())
        for (int n = 0; n < 9; ++n)
            m_aEdits[n].LimitText(pView->GetFieldLength(s_aEdits[n].pszField));
    return 1;
}

void CAdvanceBookingPage::PostInitDialog()
{
    for (CALUCodesCombo* pCombo : {&m_cmbMode1, &m_cmbMode2, &m_cmbMode3})
        pCombo->Fill();
    CBorrowerSubPage::PostInitDialog();
}

// Shows the record m_nRecNo, or an empty page when there is none. The work is bracketed by
// IncNoClose and DecNoClose, which must stay paired, so an early return must not be added between
// them.
void CAdvanceBookingPage::Refresh()
{
    IncNoClose();
    CDBViewOuter* pView = FrameView();
    // pView may be null, so each read below tests bRecord first and does not touch the view when
    // it is false.
    const bool bRecord = m_nRecNo >= 1 && pView;
    for (int n = 0; n < 9; ++n)
    {
        // Indexes 0 to 2 are texts and go blank without a record; 3 to 8 are day counts and show
        // 0. A MOD1DELIV (n = 3) of 5 is shown as "5".
        if (n < kTexts)
            m_aEdits[n].SetWindowText(bRecord ? pView->GetString(s_aEdits[n].pszField).AllTrim().c_str() : "");
        else
            m_aEdits[n].SetWindowText(std::to_string(bRecord ? pView->GetLong(s_aEdits[n].pszField) : 0).c_str());
    }
    CALUCodesCombo* apCombos[] = {&m_cmbMode1, &m_cmbMode2, &m_cmbMode3};
    const char* apszModes[] = {"MODE1", "MODE2", "MODE3"};
    // The selection is cleared when there is no record and also when SelectCode answers zero for
    // the stored code, so the mode of the borrower shown before does not stay in the combo.
    for (int n = 0; n < 3; ++n)
        if (!bRecord || !apCombos[n]->SelectCode(pView->GetString(apszModes[n], 0).c_str()))
            apCombos[n]->ClearSelection();
    DecNoClose();
}

// The edits go through SetFieldAccess with bAllowed true, so they are either writable or
// read-only. A combo has no read-only state, so it is disabled instead.
void CAdvanceBookingPage::SetEditable(bool bEditable)
{
    CBorrowerSubPage::SetEditable(bEditable);
    for (CEdit& edit : m_aEdits)
        SetFieldAccess(&edit, bEditable, true);
    for (CALUCodesCombo* pCombo : {&m_cmbMode1, &m_cmbMode2, &m_cmbMode3})
        pCombo->EnableWindow(bEditable);
}

void CAdvanceBookingPage::SetFieldAccess(CWnd* pControl, bool bEditable, bool bAllowed)
{
    if (!pControl)
        return;
    // Null for a control that is not an edit; such a control is only enabled or disabled below.
    auto* pEdit = dynamic_cast<CEdit*>(pControl);
    if (bEditable && bAllowed)
    {
        pControl->EnableWindow(TRUE);
        if (pEdit)
            pEdit->SetReadOnly(FALSE);
    }
    else if (bEditable)
        pControl->EnableWindow(FALSE);
    else
    {
        // An earlier call may have disabled the control. It is enabled again because text in a
        // read-only edit can still be selected and copied, which a disabled one does not allow.
        if (!pControl->IsWindowEnabled())
            pControl->EnableWindow(TRUE);
        if (pEdit)
            pEdit->SetReadOnly(TRUE);
    }
}
