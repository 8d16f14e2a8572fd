// The Membership renewal schedule page; see RenewalSchedulePage.h.
#include "circfiles/RenewalSchedulePage.h"

#include "QORDB32/DlgTemplate.h"

namespace
{

// Shared by the template item and the row in Fields(), which must agree for the charge to reach
// its field.
constexpr int IDC_CHARGE = 1002;

const DLGITEM s_aItems[] = {
    {.nKind = DLG_STATIC, .pszText = "Membership renewal schedule"},
    {.nID = IDC_FINESCH_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY},
    {.nID = IDC_FINESCH_DESC, .nKind = DLG_EDIT, .pszText = "Description\nThe name of the fine schedule"},
    {.nID = IDC_CHARGE, .nKind = DLG_CURRENCYEDIT, .pszText = "Membership renewal charge\nThe fee charged for a membership renewal"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find", .pszTip = "The code to find", .nLimit = 1},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the code typed"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a fine schedule"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete this fine schedule"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit:Save"},
};
const CDlgTemplateReg s_reg(IDD_FINESCH_RENEWAL, "Membership renewal schedule", s_aItems);

} // namespace

// The "M" gives the base this page's kind, and the template id must match the one registered
// above.
CRenewalSchedulePage::CRenewalSchedulePage(CWnd* pParent, int nTab, CThumbButton* pButton, CPermission* pPermission)
    : CFineSchedulePage(IDD_FINESCH_RENEWAL, pParent, nTab, pButton, "M", pPermission)
{
}

CRenewalSchedulePage::~CRenewalSchedulePage() = default;

// Ties the description and the charge to their table fields; the code is read-only and has no row.
const std::vector<CFineSchedulePage::SField>& CRenewalSchedulePage::Fields() const
{
    // The charge is kept in FINEMIN, the field the overdue page uses for its minimum fine, so the
    // meaning of that field depends on the kind of schedule. The list is static because the caller
    // gets a reference to it.
    static const std::vector<SField> s_vecFields = {
        {IDC_FINESCH_DESC, "FORMULA", FieldText},
        {IDC_CHARGE, "FINEMIN", FieldMoney},
    };
    return s_vecFields;
}
