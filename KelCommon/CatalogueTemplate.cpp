// The template of a catalogue restriction dialog.
#include "CatalogueTemplate.h"

#include "CatalogueRptDlg.h"

#include "win/WinTypes.h"

namespace
{

// Group boxes and labels every catalogue template has under these ids.
constexpr int IDC_CAT_LOANCAT_GROUP = 1015;
constexpr int IDC_CAT_GMD_GROUP = 1016;
// These group and label ids belong to this file, while the ids that dialogs also use sit in
// CatalogueRptDlg.h. Both sets end up in one template, so a new id here, or one given in
// SCatalogueTemplate, has to differ from both; Windows looks a control up by id and finds just the
// first match.
constexpr int IDC_CAT_CALL_GROUP = 1098;
constexpr int IDC_CAT_LOCATION_LABEL = 1099;
constexpr int IDC_CAT_CLASS_LABEL = 1100;
constexpr int IDC_CAT_SUFFIX_LABEL = 1101;
constexpr int IDC_CAT_CALL_FROM_LABEL = 1156;
constexpr int IDC_CAT_CALL_TO_LABEL = 1157;

// The caption is the same for every catalogue, though the id of its box comes from the setup.
constexpr const char* kRangeGroup = "Alphabetical range";
constexpr const char* kCallGroup = "Call numbers";

} // namespace

// The two tips are built before the items because the items hold bare pointers into them. The text
// before the line break is the label and the text after it the tip: with "author name" the first
// becomes "From", then "Limit catalogue by author name - start of alphabetical range". The heading
// is copied and must not be null. The other texts of t are kept as pointers, so they must outlive
// this object, as string literals do; t itself need not.
CCatalogueTemplateReg::CCatalogueTemplateReg(const SCatalogueTemplate& t)
    : m_nID(t.nID),
      m_strHeadingFrom(std::string("From\nLimit catalogue by ") + t.pszHeading + " - start of alphabetical range"),
      m_strHeadingTo(std::string("To\nLimit catalogue by ") + t.pszHeading + " - end of alphabetical range")
{
    // The left column. Columns are 146 units wide with 6 between them: 4 to 150, 156 to 302 and
    // 308 to 454, which leaves 6 at the right of the 460. The call-number edits form a grid under
    // the "From" and "To" labels, at x 64 and 106, with each row label 2 units below the top of
    // its edits, so a row has to be moved as a whole. ES_UPPERCASE turns what is typed into
    // capitals. WS_GROUP on the first radio button starts the group that the second one joins.
    m_vecItems = {
        {.nID = IDC_CAT_FORMAT, .nKind = DLG_COMBO, .pszText = "Format", .pszTip = "Select a catalogue format",
         .dwStyle = CBS_DROPDOWNLIST, .x = 40, .y = 4, .cx = 110, .cy = 13, .nLabelCx = 34},
        {.nID = t.nAnimate, .nKind = DLG_STATIC, .pszText = "", .x = 4, .y = 21, .cx = 10, .cy = 8},
        {.nID = t.nRangeGroup, .nKind = DLG_GROUPBOX, .pszText = kRangeGroup, .x = 4, .y = 32, .cx = 146, .cy = 48},
        {.nID = t.nHeadingFrom, .nKind = DLG_EDIT, .pszText = m_strHeadingFrom.c_str(), .dwStyle = ES_UPPERCASE,
         .x = 40, .y = 44, .cx = 104, .cy = 13, .nLabelCx = 30},
        {.nID = t.nHeadingTo, .nKind = DLG_EDIT, .pszText = m_strHeadingTo.c_str(), .dwStyle = ES_UPPERCASE,
         .x = 40, .y = 62, .cx = 104, .cy = 13, .nLabelCx = 30},
        {.nID = IDC_CAT_CALL_GROUP, .nKind = DLG_GROUPBOX, .pszText = kCallGroup, .x = 4, .y = 84, .cx = 146,
         .cy = 78},
        {.nID = IDC_CAT_CALL_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 64, .y = 95, .cx = 38, .cy = 9},
        {.nID = IDC_CAT_CALL_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .x = 106, .y = 95, .cx = 38, .cy = 9},
        {.nID = IDC_CAT_LOCATION_LABEL, .nKind = DLG_STATIC, .pszText = "Location", .pszTip = "Location range",
         .x = 6, .y = 108, .cx = 56, .cy = 9},
        {.nID = IDC_CALL_LOC_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the location range",
         .dwStyle = ES_UPPERCASE, .x = 64, .y = 106, .cx = 38, .cy = 13, .nLimit = 3},
        {.nID = IDC_CALL_LOC_TO, .nKind = DLG_EDIT, .pszTip = "End of the location range", .dwStyle = ES_UPPERCASE,
         .x = 106, .y = 106, .cx = 38, .cy = 13, .nLimit = 3},
        {.nID = IDC_CAT_CLASS_LABEL, .nKind = DLG_STATIC, .pszText = "Classification",
         .pszTip = "Classification range", .x = 6, .y = 126, .cx = 56, .cy = 9},
        {.nID = IDC_CALL_CLAS_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the classification range",
         .dwStyle = ES_UPPERCASE, .x = 64, .y = 124, .cx = 38, .cy = 13, .nLimit = 40},
        {.nID = IDC_CALL_CLAS_TO, .nKind = DLG_EDIT, .pszTip = "End of the classification range",
         .dwStyle = ES_UPPERCASE, .x = 106, .y = 124, .cx = 38, .cy = 13, .nLimit = 40},
        {.nID = IDC_CAT_SUFFIX_LABEL, .nKind = DLG_STATIC, .pszText = "Suffix",
         .pszTip = "Classification suffix range", .x = 6, .y = 144, .cx = 56, .cy = 9},
        {.nID = IDC_CALL_SUFFIX_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the classification suffix range",
         .dwStyle = ES_UPPERCASE, .x = 64, .y = 142, .cx = 38, .cy = 13, .nLimit = 5},
        {.nID = IDC_CALL_SUFFIX_TO, .nKind = DLG_EDIT, .pszTip = "End of the classification suffix range",
         .dwStyle = ES_UPPERCASE, .x = 106, .y = 142, .cx = 38, .cy = 13, .nLimit = 5},
        {.nID = IDC_CAT_UNION, .nKind = DLG_GROUPBOX, .pszText = "Union catalogue", .x = 4, .y = 166, .cx = 146,
         .cy = 40},
        {.nID = IDC_CAT_LOCAL, .nKind = DLG_RADIO, .pszText = "Resources held locally only",
         .pszTip = t.pszLocalTip, .dwStyle = WS_GROUP, .x = 10, .y = 177, .cx = 134, .cy = 12},
        {.nID = IDC_CAT_ALLSITES, .nKind = DLG_RADIO, .pszText = "Resources held at all sites",
         .pszTip = "For union catalogue, do NOT limit catalogue by site", .x = 10, .y = 191, .cx = 134, .cy = 12},
    };

    // The middle column: two tall lists, or three shorter ones with the
    // locations.
    if (t.nLocations)
        m_vecItems.insert(
            m_vecItems.end(),
            {
                {.nID = IDC_CAT_LOANCAT_GROUP, .nKind = DLG_GROUPBOX, .pszText = t.pszLoanGroup, .x = 156, .y = 4,
                 .cx = 146, .cy = 62},
                {.nID = IDC_CAT_LOANCATS, .nKind = DLG_LISTBOX,
                 .pszTip = "Limit catalogue to selected resource loan categories", .dwStyle = LBS_MULTIPLESEL,
                 .x = 162, .y = 15, .cx = 134, .cy = 46},
                {.nID = IDC_CAT_GMD_GROUP, .nKind = DLG_GROUPBOX, .pszText = "GMD", .x = 156, .y = 70, .cx = 146,
                 .cy = 62},
                {.nID = IDC_CAT_GMD, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected item types",
                 .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 81, .cx = 134, .cy = 46},
                {.nKind = DLG_GROUPBOX, .pszText = "Locations", .x = 156, .y = 136, .cx = 146, .cy = 70},
                {.nID = t.nLocations, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected locations",
                 .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 147, .cx = 134, .cy = 54},
            });
    else
        m_vecItems.insert(
            m_vecItems.end(),
            {
                {.nID = IDC_CAT_LOANCAT_GROUP, .nKind = DLG_GROUPBOX, .pszText = t.pszLoanGroup, .x = 156, .y = 4,
                 .cx = 146, .cy = 98},
                {.nID = IDC_CAT_LOANCATS, .nKind = DLG_LISTBOX,
                 .pszTip = "Limit catalogue to selected resource loan categories", .dwStyle = LBS_MULTIPLESEL,
                 .x = 162, .y = 15, .cx = 134, .cy = 82},
                {.nID = IDC_CAT_GMD_GROUP, .nKind = DLG_GROUPBOX, .pszText = "GMD", .x = 156, .y = 106, .cx = 146,
                 .cy = 100},
                {.nID = IDC_CAT_GMD, .nKind = DLG_LISTBOX, .pszTip = "Limit catalogue to selected item types",
                 .dwStyle = LBS_MULTIPLESEL, .x = 162, .y = 117, .cx = 134, .cy = 84},
            });

    // The right column is the same whichever middle column was chosen. The second edit of each
    // pair starts at 392, and the gap from 370, where the first one ends, takes the 18 units of
    // its "and" label. For the department the combo's x less its label width gives 384 - 76 = 308,
    // the column's left edge, so the two numbers have to change together.
    m_vecItems.insert(
        m_vecItems.end(),
        {
            {.nKind = DLG_STATIC, .pszText = "Catalogued between", .x = 308, .y = 6, .cx = 146, .cy = 9},
            {.nID = IDC_CAT_DATE_FROM, .nKind = DLG_DATEEDIT, .pszTip = t.pszDateFromTip, .x = 308, .y = 16,
             .cx = 62, .cy = 13},
            {.nID = IDC_CAT_DATE_TO, .nKind = DLG_DATEEDIT, .pszText = "and", .pszTip = t.pszDateToTip, .x = 392,
             .y = 16, .cx = 62, .cy = 13, .nLabelCx = 18},
            {.nKind = DLG_STATIC, .pszText = "Published between", .x = 308, .y = 36, .cx = 146, .cy = 9},
            {.nID = t.nYearFrom, .nKind = DLG_EDIT, .pszTip = t.pszYearFromTip, .x = 308, .y = 46, .cx = 62,
             .cy = 13, .nLimit = 4},
            {.nID = t.nYearTo, .nKind = DLG_EDIT, .pszText = "and",
             .pszTip = "Limit catalogue to resources published before or during this year", .x = 392, .y = 46,
             .cx = 62, .cy = 13, .nLimit = 4, .nLabelCx = 18},
            {.nID = IDC_CAT_DEPT, .nKind = DLG_COMBO, .pszText = "Department",
             .pszTip = "Limit catalogue to this department", .dwStyle = CBS_DROPDOWNLIST, .x = 384, .y = 68,
             .cx = 70, .cy = 13, .nLabelCx = 76},
        });
    // An id of 0 means the catalogue has no such choice. The combo takes the row 18 units below
    // the department (68 + 18 = 86); without it the row stays blank, as the buttons below have
    // fixed positions.
    if (t.nInclude)
        m_vecItems.push_back({.nID = t.nInclude, .nKind = DLG_COMBO, .pszText = "Include resources",
                              .pszTip = "Limit catalogue to main items, part items or items with copies",
                              .dwStyle = CBS_DROPDOWNLIST, .x = 384, .y = 86, .cx = 70, .cy = 13, .nLabelCx = 76});

    // Print starts disabled and cannot be pressed until the dialog's own code enables it. IDCANCEL
    // is the standard Windows id, which the Escape key sends too. The three buttons are 46 wide
    // and 4 apart, so the last ends at 408 + 46 = 454, flush with the column.
    m_vecItems.insert(
        m_vecItems.end(),
        {
            {.nID = IDC_CAT_PRINT, .nKind = DLG_BUTTON, .pszText = t.pszPrint, .pszTip = "Output catalogue now",
             .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED, .x = 308, .y = 190, .cx = 46, .cy = 14},
            {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = t.pszCancel, .pszTip = "Cancel", .x = 358, .y = 190,
             .cx = 46, .cy = 14},
            {.nID = t.nHelp, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 408, .y = 190, .cx = 46,
             .cy = 14},
        });
    // Registration comes last because appending to the vector may move its items, and the address
    // given here must stay good until the destructor hands it back. Nothing may be added to
    // m_vecItems after this call.
    CDlgTemplate::Register(m_nID, t.pszCaption, m_vecItems.data(), m_vecItems.size(), 460, 210);
}

// Members are destroyed after this body has run, so the template is withdrawn while its items and
// the two tip strings still exist.
CCatalogueTemplateReg::~CCatalogueTemplateReg()
{
    // The address of the items goes along with the id, and it is the same one that was registered.
    CDlgTemplate::Unregister(m_nID, m_vecItems.data());
}
