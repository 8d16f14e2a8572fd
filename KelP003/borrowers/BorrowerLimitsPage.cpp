// The frame's Limits page; see BorrowerLimitsPage.h.
#include "borrowers/BorrowerLimitsPage.h"

#include "borrowers/BorrowerDetailsDlg.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LType.h"

#include <string>

namespace
{
// Build bit 0x20: no textbook hire and no restrictive loans.
constexpr unsigned kBuildNoHire = 0x20;

// The data formats in the order of the list, with the letter each writes.
struct SFormat
{
    const char* pszName;
    const char* pszLetter;
};
// InitDialog adds the names in this order, so a position in the combo is also an index here. The
// combo must therefore stay unsorted, and moving an entry means checking kOtherFormat too.
const SFormat s_aFormats[] = {
    {"QORMARC", "A"},
    {"UKMARC", "U"},
    {"USMARC - ISO", "O"},
    {"USMARC - MicroLif", "M"},
};
// Index of the UKMARC entry. It serves in both directions: FormatChoice shows it for an unknown
// letter, and GetFormatLetter returns its letter when nothing is chosen.
constexpr int kOtherFormat = 1; // any letter not listed

// The checks and combos start disabled and become usable through SetEditable. The two restrictive
// loan labels and their group box have ids of their own, because ShowRestrictiveLoan must find
// them to hide them with their fields.
const DLGITEM s_itemsBorrowerLimits[] = {
    {.nID = CBorrowerLimitsPage::IDC_BOOKHIRE, .nKind = DLG_CHECK, .pszText = "Book hire member",
     .pszTip = "The borrower is a member of the textbook hire scheme", .dwStyle = WS_DISABLED, .x = 8, .y = 4,
     .cx = 120, .cy = 10},
    {.nID = CBorrowerLimitsPage::IDC_RESTRICTIVE_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Restrictive Loan", .x = 4,
     .y = 18, .cx = 190, .cy = 50},
    {.nID = CBorrowerLimitsPage::IDC_CATEGORY_LABEL, .nKind = DLG_STATIC, .pszText = "Category",
     .dwStyle = SS_RIGHT, .x = 8, .y = 32, .cx = 48, .cy = 10},
    {.nID = CBorrowerLimitsPage::IDC_CATEGORY, .nKind = DLG_COMBO,
     .pszTip = "The loan category of resources which has a permanent loan quantity limit for this borrower",
     .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED, .x = 60, .y = 30, .cx = 128, .cy = 12},
    {.nID = CBorrowerLimitsPage::IDC_LIMIT_LABEL, .nKind = DLG_STATIC, .pszText = "Limit", .dwStyle = SS_RIGHT,
     .x = 8, .y = 50, .cx = 48, .cy = 10},
    {.nID = CBorrowerLimitsPage::IDC_LIMIT, .nKind = DLG_EDIT,
     .pszTip = "The absolute limit on loans of resources from the special category", .x = 60,
     .y = 48, .cx = 40, .cy = 12},
    {.nID = CBorrowerLimitsPage::IDC_DISCOUNT_LABEL, .nKind = DLG_STATIC, .pszText = "Sales discount",
     .dwStyle = SS_RIGHT, .x = 2, .y = 78, .cx = 64, .cy = 10},
    {.nID = CBorrowerLimitsPage::IDC_DISCOUNT, .nKind = DLG_CURRENCYEDIT,
     .pszTip = "The discount to apply to purchases by this borrower", .x = 70, .y = 76, .cx = 40, .cy = 12},
    {.nID = CBorrowerLimitsPage::IDC_PERCENT, .nKind = DLG_STATIC, .pszText = "%", .x = 114, .y = 78, .cx = 10,
     .cy = 10},
    {.nKind = DLG_GROUPBOX, .pszText = "Disk Production", .x = 200, .y = 2, .cx = 196, .cy = 66},
    {.nID = CBorrowerLimitsPage::IDC_IMMEDIATE, .nKind = DLG_CHECK, .pszText = "Immediate",
     .pszTip = "Produce catalogue records on disk immediately following the loan process", .dwStyle = WS_DISABLED,
     .x = 208, .y = 14, .cx = 80, .cy = 10},
    {.nID = CBorrowerLimitsPage::IDC_FORMAT, .nKind = DLG_COMBO, .pszText = "Data format",
     .pszTip = "The format of the catalogue records to be produced", .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED,
     .x = 262, .y = 30, .cx = 126, .cy = 12, .nLabelCx = 52},
    {.nID = CBorrowerLimitsPage::IDC_LOCALE, .nKind = DLG_COMBO, .pszText = "Locale",
     .pszTip = "The locale of the catalogue records to be produced", .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED,
     .x = 262, .y = 48, .cx = 126, .cy = 12, .nLabelCx = 52},
    {.nKind = DLG_GROUPBOX, .pszText = "Loan Renewal Restrictions", .x = 200, .y = 72, .cx = 196, .cy = 44},
    {.nID = CBorrowerLimitsPage::IDC_RESTRICT, .nKind = DLG_CHECK, .pszText = "Restrict renewals",
     .pszTip = "Restrict the number of times a borrower can renew the same resource", .dwStyle = WS_DISABLED,
     .x = 208, .y = 84, .cx = 100, .cy = 10},
    {.nID = CBorrowerLimitsPage::IDC_RENEWAL_LIMIT, .nKind = DLG_EDIT, .pszText = "Renewal limit",
     .pszTip = "The number of times to restrict the renewals to", .dwStyle = WS_DISABLED, .x = 274, .y = 98,
     .cx = 30, .cy = 12, .nLimit = 2, .nLabelCx = 64},
};
const CDlgTemplateReg s_regBorrowerLimits(IDD_BORROWER_LIMITS_PAGE, "Limits", s_itemsBorrowerLimits, 400, 120);

void SetInt(CWnd& control, long nValue) { control.SetWindowText(std::to_string(nValue).c_str()); }
} // namespace

CBorrowerLimitsPage::CBorrowerLimitsPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_LIMITS_PAGE, pFrame, nTab, pButton)
{
    // Only this check has a handler, since it alone governs another field, the renewal limit.
    MapCommand(IDC_RESTRICT, BN_CLICKED, &CBorrowerLimitsPage::OnRestrictRenewals);
}

CBorrowerLimitsPage::~CBorrowerLimitsPage() = default;

void CBorrowerLimitsPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerDataPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BOOKHIRE, m_chkBookHire);
    DDX_Control(pDX, IDC_IMMEDIATE, m_chkImmediate);
    DDX_Control(pDX, IDC_RESTRICT, m_chkRestrict);
    DDX_Control(pDX, IDC_CATEGORY, m_cmbCategory);
    DDX_Control(pDX, IDC_FORMAT, m_cmbFormat);
    DDX_Control(pDX, IDC_LOCALE, m_cmbLocale);
    DDX_Control(pDX, IDC_LIMIT, m_editLimit);
    DDX_Control(pDX, IDC_RENEWAL_LIMIT, m_editRenewal);
    DDX_Control(pDX, IDC_DISCOUNT, m_editDiscount);
}

// Sets up lists and text limits, but no values: those arrive with Refresh, once a record is
// loaded.
int CBorrowerLimitsPage::InitDialog()
{
    if (!CBorrowerDataPage::InitDialog())
        return 0;
    if (CQorComponent::m_nCurrentBuild & kBuildNoHire)
    {
        m_chkBookHire.ShowWindow(SW_HIDE);
        m_chkBookHire.EnableWindow(FALSE);
        // Forces the layout to run: IsWindowVisible also reports false while a parent window is
        // hidden, so without the flag the controls could pass for already hidden and be left as
        // they are.
        m_bForceLayout = true;
        ShowRestrictiveLoan(false);
    }
    // Emptied first, so that running this again cannot double the entries and upset the match
    // between list position and s_aFormats.
    m_cmbFormat.ResetContent();
    for (const SFormat& format : s_aFormats)
        m_cmbFormat.AddString(format.pszName);
    m_cmbLocale.SetOption(1);
    m_cmbLocale.Fill();
    // The category table is opened only to learn the length of its description field. If it cannot
    // be opened, the combo simply keeps its own limit.
    CLType categories;
    if (categories.Use(0, 1))
        m_cmbCategory.LimitText(categories.GetFieldLength("DESC"));
    if (CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr)
    {
        m_editLimit.LimitText(pView->GetFieldLength("RCATLIMIT"));
        m_editDiscount.LimitText(pView->GetFieldLength("DISCOUNT") - 1);
    }
    // Two digits, so the highest renewal limit that can be typed is 99.
    m_editRenewal.LimitText(2);
    return 1;
}

void CBorrowerLimitsPage::PostInitDialog()
{
    m_cmbCategory.Fill();
    CBorrowerDataPage::PostInitDialog();
}

// Shows or hides the restrictive loan group as a whole, labels and frame included. Hidden controls
// are disabled too, so the keyboard cannot reach them.
void CBorrowerLimitsPage::ShowRestrictiveLoan(bool bShow)
{
    CWnd* pLabel = GetDlgItem(IDC_CATEGORY_LABEL);
    // Does nothing when the group already has the wanted state, judged by the category label
    // alone; the five controls must therefore only be switched together. The force flag overrides
    // this once and is then cleared. As it starts out true, the first call always does the work.
    if (!pLabel || (static_cast<bool>(pLabel->IsWindowVisible()) == bShow && !m_bForceLayout))
        return;
    m_bForceLayout = false;
    for (int nID : {IDC_CATEGORY, IDC_LIMIT, IDC_RESTRICTIVE_GROUP, IDC_CATEGORY_LABEL, IDC_LIMIT_LABEL})
        if (CWnd* pControl = GetDlgItem(nID))
        {
            // SW_SHOWNA shows the control without activating it.
            pControl->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
            pControl->EnableWindow(bShow);
        }
}

// Blanks around the letter are ignored. For example "O " gives 2 and "M" gives 3, while "U", an
// empty value and an unlisted letter such as "X" all leave the loop and give 1. Skipping entry 1
// in the loop changes nothing in the result, as it is the fallback anyway.
int CBorrowerLimitsPage::FormatChoice(const CText& strLetter)
{
    const CText strTrimmed = strLetter.AllTrim();
    for (int n = 0; n < static_cast<int>(std::size(s_aFormats)); ++n)
        if (n != kOtherFormat && strTrimmed == s_aFormats[n].pszLetter)
            return n;
    return kOtherFormat;
}

// The reverse of FormatChoice. An empty selection is -1, which fails the range test and yields
// "U". A record whose letter is not listed is shown as entry 1, so this returns "U" for it and not
// the letter that was read.
CText CBorrowerLimitsPage::GetFormatLetter() const
{
    const int nChoice = m_cmbFormat.GetCurSel();
    return nChoice >= 0 && nChoice < static_cast<int>(std::size(s_aFormats)) ? s_aFormats[nChoice].pszLetter
                                                                              : s_aFormats[kOtherFormat].pszLetter;
}

// The number is not needed: Refresh takes the values from the frame's view, which must already
// stand on the record, and tests m_nLoadedRecNo for whether there is one.
void CBorrowerLimitsPage::ReadRecord(long) { Refresh(); }

// Fills the controls from the view's current record. The NoClose count raised here must be lowered
// again at the end, so an early return may not be added in between.
void CBorrowerLimitsPage::Refresh()
{
    IncNoClose();
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    if (m_nLoadedRecNo < 1 || !pView)
    {
        m_chkBookHire.SetCheck(BST_UNCHECKED);
        m_chkImmediate.SetCheck(BST_UNCHECKED);
        SetInt(m_editLimit, 0);
    }
    else
    {
        m_chkRestrict.SetCheck(pView->GetBool("RESRENEW") ? BST_CHECKED : BST_UNCHECKED);
        SetInt(m_editRenewal, pView->GetLong("RENLIMIT"));
        m_chkBookHire.SetCheck(pView->GetBool("BHMEMBER") ? BST_CHECKED : BST_UNCHECKED);
        // A code that is not in the list clears the selection; otherwise the category of the
        // borrower shown before would remain and look like this one's.
        if (!m_cmbCategory.SelectCode(pView->GetString("RCATEGORY", 0).c_str()))
            m_cmbCategory.ClearSelection();
        SetInt(m_editLimit, pView->GetLong("RCATLIMIT"));
        m_chkImmediate.SetCheck(pView->GetBool("LXDISK") ? BST_CHECKED : BST_UNCHECKED);
        m_cmbFormat.SetCurSel(FormatChoice(pView->GetString("LXFORMAT")));
        // Cleared for the same reason as the category, when the stored locale is not among the
        // entries.
        if (!m_cmbLocale.SelectValue(pView->GetLong("LXLOCALE")))
            m_cmbLocale.ClearSelection();
        m_editDiscount.SetAmount(pView->GetDouble("DISCOUNT"));
    }
    DecNoClose();
}

// Combines the frame's edit state with the build and with the restrict check. It reads the check
// as it stands, so the record's values must be in the controls before this is called.
void CBorrowerLimitsPage::SetEditable(bool bEditable)
{
    CBorrowerDataPage::SetEditable(bEditable);
    // In a build without hire, the hire check and the category stay disabled even while editing,
    // which keeps them as InitDialog left them.
    const bool bHire = !(CQorComponent::m_nCurrentBuild & kBuildNoHire);
    m_chkBookHire.EnableWindow(bEditable && bHire);
    m_cmbCategory.EnableWindow(bEditable && bHire);
    m_chkRestrict.EnableWindow(bEditable);
    m_chkImmediate.EnableWindow(bEditable);
    m_cmbFormat.EnableWindow(bEditable);
    m_cmbLocale.EnableWindow(bEditable);
    m_editLimit.SetReadOnly(!bEditable);
    // The renewal limit can be entered only while the page is editable and renewals are
    // restricted. OnRestrictRenewals keeps this up to date when the check is clicked later.
    const bool bRestrict = m_chkRestrict.GetCheck() == BST_CHECKED;
    m_editRenewal.EnableWindow(bEditable && bRestrict);
    m_editRenewal.SetReadOnly(!bEditable && !bRestrict);
    SetFieldAccess(&m_editDiscount, bEditable, true);
}

void CBorrowerLimitsPage::SetFieldAccess(CWnd* pControl, bool bEditable, bool bAllowed)
{
    // The cast yields null for a null control as well as for one that is not an edit, so it may
    // stand before the null test. A control that is not an edit is only enabled or disabled, as it
    // has no read-only state here.
    auto* pEdit = dynamic_cast<CEdit*>(pControl);
    if (!pControl)
        return;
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
        if (!pControl->IsWindowEnabled())
            pControl->EnableWindow(TRUE);
        if (pEdit)
            pEdit->SetReadOnly(TRUE);
    }
}

// Follows the check while the page is being edited. A disabled check means the page is not
// editable, and then the renewal limit must not be opened. Clearing the check only disables the
// limit; the number typed stays in it.
void CBorrowerLimitsPage::OnRestrictRenewals()
{
    if (m_chkRestrict.IsWindowEnabled())
        m_editRenewal.EnableWindow(m_chkRestrict.GetCheck() == BST_CHECKED);
}
