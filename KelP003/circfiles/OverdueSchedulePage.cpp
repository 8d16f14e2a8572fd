// The overdue loan schedule page; see OverdueSchedulePage.h.
#include "circfiles/OverdueSchedulePage.h"

#include "QORDB32/DlgTemplate.h"

namespace
{

// These ids join two tables: the template items below and the rows of Fields(). A control added to
// one needs the same id in the other to be shown and tied to a table field.
constexpr int IDC_SURCHARGE = 1373;
constexpr int IDC_PER_DAY = 1374;
constexpr int IDC_SECOND_RATE = 1386;
constexpr int IDC_SWITCH_DAYS = 1384;
constexpr int IDC_REPLACEMENT = 1375;
constexpr int IDC_PERCENT = 1377;
constexpr int IDC_MINIMUM = 1376;

// ES_NUMBER lets the days and the percentage take typed digits alone, so neither a sign nor a
// decimal point can be keyed. The find box takes a single character.
const DLGITEM s_aItemsOverdueSchedule[] = {
    {.nKind = DLG_STATIC, .pszText = "Overdue fine schedule"},
    {.nID = IDC_FINESCH_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY},
    {.nID = IDC_FINESCH_DESC, .nKind = DLG_EDIT, .pszText = "Description\nThe name of the fine schedule"},
    {.nID = IDC_SURCHARGE, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Overdue surcharge\nA fixed amount included in each overdue fine"},
    {.nID = IDC_PER_DAY, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Overdue per day\nThe daily charge for each day overdue"},
    {.nID = IDC_SECOND_RATE, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Second rate per day\nThe daily rate for the overdue days beyond the 'after' days"},
    {.nID = IDC_SWITCH_DAYS, .nKind = DLG_EDIT,
     .pszText = "after ... day(s)\nDays before the second rate applies; 0: never", .dwStyle = ES_NUMBER},
    {.nID = IDC_REPLACEMENT, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Replacement surcharge\nA fixed amount included in a replacement cost"},
    {.nID = IDC_PERCENT, .nKind = DLG_EDIT,
     .pszText = "Item replacement %\nThe percentage of the item's cost included in a replacement cost",
     .dwStyle = ES_NUMBER},
    {.nID = IDC_MINIMUM, .nKind = DLG_CURRENCYEDIT,
     .pszText = "Minimum fine amount\nIf the fine is less than this amount it will be ignored"},
    {.nKind = DLG_STATIC, .pszText = "Note: Second rate per day applies to the number of overdue days"},
    {.nKind = DLG_STATIC, .pszText = "exceeding the 'after' number of days"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find", .pszTip = "The code to find", .nLimit = 1},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the code typed"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a fine schedule"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete this fine schedule"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit:Save"},
};
// The id here must be the one the constructor gives to CFineSchedulePage, as it ties the page to
// these items.
const CDlgTemplateReg s_regOverdueSchedule(IDD_FINESCH_OVERDUE, "Overdue fine schedule", s_aItemsOverdueSchedule);

} // namespace

// The "O" sets this page's kind apart from the others; the renewal page passes "M" to the same
// base.
COverdueSchedulePage::COverdueSchedulePage(CWnd* pParent, int nTab, CThumbButton* pButton, CPermission* pPermission)
    : CFineSchedulePage(IDD_FINESCH_OVERDUE, pParent, nTab, pButton, "O", pPermission)
{
}

COverdueSchedulePage::~COverdueSchedulePage() = default;

// Ties each editable control to a field of the table and says how its value is treated: text,
// money, days or whole number. The code box is left out, being read-only in the template.
const std::vector<CFineSchedulePage::SField>& COverdueSchedulePage::Fields() const
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. A plain local vector would be gone by the time the caller used it. The description is
    // kept in FORMULA, whatever that name suggests. FINEDAILY2 and SWITCHDAYS work as a pair: by
    // the template's note, 12 days overdue with 10 'after' days puts 2 days at the second rate.
    static const std::vector<SField> s_vecFields = {
        {IDC_FINESCH_DESC, "FORMULA", FieldText},     {IDC_SURCHARGE, "FINELATE", FieldMoney},
        {IDC_PER_DAY, "FINEDAILY", FieldMoney},       {IDC_SECOND_RATE, "FINEDAILY2", FieldMoney},
        {IDC_SWITCH_DAYS, "SWITCHDAYS", FieldDays},   {IDC_REPLACEMENT, "REPLFEE", FieldMoney},
        {IDC_PERCENT, "PERCNTCOST", FieldWhole},      {IDC_MINIMUM, "FINEMIN", FieldMoney},
    };
    return s_vecFields;
}
