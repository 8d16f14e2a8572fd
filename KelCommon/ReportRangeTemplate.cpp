// The template of a report dialog with range groups.
#include "ReportRangeTemplate.h"

#include "ReportRanges.h"

#include "win/WinTypes.h"

namespace
{

// Each title is used twice: as the text of the group box and as pszGroup of the items inside it.
// Sharing the constant keeps the two equal when a title is changed.
constexpr const char* kRollGroup = "Roll class";
constexpr const char* kBarcodeGroup = "Borrower barcode";
constexpr const char* kNameGroup = "Borrower name";

} // namespace

// Builds one item list from the caller's top items, the fixed range groups and the caller's bottom
// items, then registers it. The range part has 21 items: the heading and four groups of five (box,
// two labels, two fields). With 3 items above and 4 below, as the range report dialogs pass them,
// the template has 28.
CReportRangeTemplateReg::CReportRangeTemplateReg(UINT nID, const char* pszCaption, const DLGITEM* pTop,
                                                 std::size_t nTop, const char* pszDateGroup, const DLGITEM* pBottom,
                                                 std::size_t nBottom)
    : m_nID(nID), m_strDateGroup(pszDateGroup)
{
    // Taken from the member and not from the parameter, because the items keep this pointer after
    // the constructor returns. m_strDateGroup must therefore stay unchanged while the template is
    // registered.
    const char* pszDate = m_strDateGroup.c_str();
    // The items are copied but the texts they point to are not, so the strings behind pTop and
    // pBottom must live as long as this object.
    m_vecItems.assign(pTop, pTop + nTop);
    // The From and To labels and fields of all four groups start disabled. The text fields turn
    // input into upper case; the date fields are date edits without that style. The roll and date
    // boxes carry ids of their own, while the barcode and name boxes have none.
    m_vecItems.insert(
        m_vecItems.end(),
        {
            {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Restrictions"},
            {.nID = IDC_RANGE_ROLL_GROUP, .nKind = DLG_GROUPBOX, .pszText = kRollGroup,
             .pszTip = "limit report by range"},
            {.nID = IDC_RANGE_ROLL_FROM_LABEL, .nKind = DLG_STATIC,
             .pszText = "From\nLimit report by range - start of alphabetical range", .dwStyle = WS_DISABLED,
             .pszGroup = kRollGroup},
            {.nID = IDC_RANGE_ROLL_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED,
             .pszGroup = kRollGroup},
            {.nID = IDC_RANGE_ROLL_TO_LABEL, .nKind = DLG_STATIC,
             .pszText = "To\nLimit report by range - end of alphabetical range", .dwStyle = WS_DISABLED,
             .pszGroup = kRollGroup},
            {.nID = IDC_RANGE_ROLL_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED,
             .pszGroup = kRollGroup},
            {.nID = IDC_RANGE_DATE_GROUP, .nKind = DLG_GROUPBOX, .pszText = pszDate, .pszTip = "Limit report by date"},
            {.nID = IDC_RANGE_DATE_FROM_LABEL, .nKind = DLG_STATIC,
             .pszText = "From\nLimit report by loan date - start of date range", .dwStyle = WS_DISABLED,
             .pszGroup = pszDate},
            {.nID = IDC_RANGE_DATE_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = pszDate},
            {.nID = IDC_RANGE_DATE_TO_LABEL, .nKind = DLG_STATIC,
             .pszText = "To\nLimit report by loan date - end of date range", .dwStyle = WS_DISABLED,
             .pszGroup = pszDate},
            {.nID = IDC_RANGE_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = pszDate},
            {.nKind = DLG_GROUPBOX, .pszText = kBarcodeGroup, .pszTip = "Limit report by borrower barcode"},
            {.nID = IDC_RANGE_BARCODE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
             .pszGroup = kBarcodeGroup},
            {.nID = IDC_RANGE_BARCODE_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED,
             .pszGroup = kBarcodeGroup},
            {.nID = IDC_RANGE_BARCODE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
             .pszGroup = kBarcodeGroup},
            {.nID = IDC_RANGE_BARCODE_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED,
             .pszGroup = kBarcodeGroup},
            {.nKind = DLG_GROUPBOX, .pszText = kNameGroup, .pszTip = "Limit report by borrower name"},
            {.nID = IDC_RANGE_NAME_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
             .pszGroup = kNameGroup},
            {.nID = IDC_RANGE_NAME_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED,
             .pszGroup = kNameGroup},
            {.nID = IDC_RANGE_NAME_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
             .pszGroup = kNameGroup},
            {.nID = IDC_RANGE_NAME_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED,
             .pszGroup = kNameGroup},
        });
    // This must stay the last change to the list: a later insert could move the items to new
    // memory and leave the registered address behind.
    m_vecItems.insert(m_vecItems.end(), pBottom, pBottom + nBottom);
    // Register gets the address of the vector's own storage, which is why the list is a member and
    // not a local.
    CDlgTemplate::Register(nID, pszCaption, m_vecItems.data(), m_vecItems.size());
}

CReportRangeTemplateReg::~CReportRangeTemplateReg()
{
    // Passes the same address that Register got. The destructor's body runs before the members are
    // destroyed, so the items and the date title still exist while the template is taken out.
    CDlgTemplate::Unregister(m_nID, m_vecItems.data());
}
