// The borrower list dialog, its template and its side of the report run.
#include "BorrowerListDlg.h"

#include "BorrListBarcode.h"
#include "BorrListName.h"
#include "Kel256Ids.h"
#include "LBorrLst.h"
#include "LBorrPer.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"

#include <set>
#include <string>
#include <vector>

namespace
{

constexpr const char* kWho = "Who";
constexpr const char* kSelect = "Select";
constexpr const char* kContact = "Contact name";
constexpr const char* kPrompt5 = "User prompt 5";
constexpr const char* kCategory = "Borrower Loan Category";
constexpr const char* kStart = "Membership start date";
constexpr const char* kBarcode = "Barcode";
constexpr const char* kBirth = "Date of birth";
constexpr const char* kExpiry = "Expiry";
constexpr const char* kStudentCode = "Blank Student Code";
constexpr const char* kFamily = "Master/Member";
constexpr const char* kPrompts = "User defined prompts";

// Within a radio pair the first button carries WS_GROUP, so All and Range of one box exclude each
// other without touching the next pair; DoDataExchange relies on the same order. The From and To
// edits of the three range boxes on the left start disabled, as does Print: no radio is chosen at
// first, and choosing Range is what opens the edits. The category list has no LBS_SORT, and
// PreReport depends on that, because it takes a line's number for a row's place in the category
// view.
const DLGITEM s_aItems25601[] = {
    // Left column: format, types, the three range groups.
    {.nID = IDC_256_FORMAT, .nKind = DLG_COMBO, .pszText = "List format", .pszTip = "Select a list format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 54, .y = 4, .cx = 96, .cy = 13, .nLabelCx = 48},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the list is printed",
     .dwStyle = CBS_DROPDOWNLIST, .x = 54, .y = 20, .cx = 96, .cy = 13, .nLabelCx = 48},
    {.nID = IDC_256_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 4, .y = 36, .cx = 10, .cy = 8},
    {.nKind = DLG_GROUPBOX, .pszText = kWho, .x = 4, .y = 46, .cx = 146, .cy = 42},
    {.nID = IDC_256_STUDENT, .nKind = DLG_CHECK, .pszText = "Student", .x = 10, .y = 57, .cx = 64, .cy = 12},
    {.nID = IDC_256_STAFF, .nKind = DLG_CHECK, .pszText = "Staff", .x = 80, .y = 57, .cx = 64, .cy = 12},
    {.nID = IDC_256_EXTERNAL, .nKind = DLG_CHECK, .pszText = "External", .x = 10, .y = 72, .cx = 64, .cy = 12},
    {.nID = IDC_256_INSTITUTION, .nKind = DLG_CHECK, .pszText = "Institution", .x = 80, .y = 72, .cx = 64, .cy = 12},
    {.nKind = DLG_GROUPBOX, .pszText = kSelect, .x = 4, .y = 92, .cx = 146, .cy = 74},
    {.nID = IDC_256_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .x = 10, .y = 102, .cx = 60, .cy = 12},
    {.nID = IDC_256_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .x = 80, .y = 102, .cx = 60, .cy = 12},
    {.nID = IDC_256_RANGE_GROUP, .nKind = DLG_STATIC, .pszText = "Borrower Range", .dwStyle = WS_DISABLED, .x = 10,
     .y = 116, .cx = 130, .cy = 9},
    {.nID = IDC_256_RANGE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .x = 10, .y = 129,
     .cx = 30, .cy = 9},
    {.nID = IDC_256_RANGE_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 44, .y = 127, .cx = 100,
     .cy = 13},
    {.nID = IDC_256_RANGE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .x = 10, .y = 147,
     .cx = 30, .cy = 9},
    {.nID = IDC_256_RANGE_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 44, .y = 145, .cx = 100,
     .cy = 13},
    {.nKind = DLG_GROUPBOX, .pszText = kContact, .x = 4, .y = 170, .cx = 146, .cy = 62},
    {.nID = IDC_256_CONTACT_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .x = 10, .y = 180, .cx = 60,
     .cy = 12},
    {.nID = IDC_256_CONTACT_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .x = 80, .y = 180, .cx = 60, .cy = 12},
    {.nID = IDC_256_CONTACT_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .x = 10,
     .y = 197, .cx = 30, .cy = 9},
    {.nID = IDC_256_CONTACT_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 44, .y = 195, .cx = 100,
     .cy = 13},
    {.nID = IDC_256_CONTACT_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .x = 10, .y = 215,
     .cx = 30, .cy = 9},
    {.nID = IDC_256_CONTACT_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 44, .y = 213, .cx = 100,
     .cy = 13},
    {.nID = IDC_256_PROMPT5_GROUP, .nKind = DLG_GROUPBOX, .pszText = kPrompt5, .x = 4, .y = 236, .cx = 146, .cy = 62},
    {.nID = IDC_256_PROMPT5_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .x = 10, .y = 246, .cx = 60,
     .cy = 12},
    {.nID = IDC_256_PROMPT5_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .x = 80, .y = 246, .cx = 60, .cy = 12},
    {.nID = IDC_256_PROMPT5_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .x = 10,
     .y = 263, .cx = 30, .cy = 9},
    {.nID = IDC_256_PROMPT5_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 44, .y = 261, .cx = 100,
     .cy = 13},
    {.nID = IDC_256_PROMPT5_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .x = 10, .y = 281,
     .cx = 30, .cy = 9},
    {.nID = IDC_256_PROMPT5_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 44, .y = 279, .cx = 100,
     .cy = 13},
    // Middle column: categories, dates, barcode, student code, family role.
    {.nKind = DLG_GROUPBOX, .pszText = kCategory, .x = 156, .y = 4, .cx = 146, .cy = 80},
    {.nID = IDC_256_CATEGORIES, .nKind = DLG_LISTBOX, .pszText = "Category", .dwStyle = LBS_MULTIPLESEL, .x = 162,
     .y = 22, .cx = 134, .cy = 56},
    {.nKind = DLG_GROUPBOX, .pszText = kStart, .x = 156, .y = 88, .cx = 146, .cy = 34},
    {.nID = IDC_256_START_FROM, .nKind = DLG_DATEEDIT, .pszText = "From", .x = 184, .y = 102, .cx = 50, .cy = 13,
     .nLabelCx = 22},
    {.nID = IDC_256_START_TO, .nKind = DLG_DATEEDIT, .pszText = "To", .x = 250, .y = 102, .cx = 48, .cy = 13,
     .nLabelCx = 14},
    {.nKind = DLG_GROUPBOX, .pszText = kBarcode, .x = 156, .y = 126, .cx = 146, .cy = 34},
    {.nID = IDC_256_BARCODE_FROM, .nKind = DLG_EDIT, .pszText = "From", .dwStyle = ES_UPPERCASE, .x = 184, .y = 140,
     .cx = 50, .cy = 13, .nLabelCx = 22},
    {.nID = IDC_256_BARCODE_TO, .nKind = DLG_EDIT, .pszText = "To", .dwStyle = ES_UPPERCASE, .x = 250, .y = 140,
     .cx = 48, .cy = 13, .nLabelCx = 14},
    {.nKind = DLG_GROUPBOX, .pszText = kBirth, .x = 156, .y = 164, .cx = 146, .cy = 34},
    {.nID = IDC_256_BIRTH_FROM, .nKind = DLG_DATEEDIT, .pszText = "From", .x = 184, .y = 178, .cx = 50, .cy = 13,
     .nLabelCx = 22},
    {.nID = IDC_256_BIRTH_TO, .nKind = DLG_DATEEDIT, .pszText = "To", .x = 250, .y = 178, .cx = 48, .cy = 13,
     .nLabelCx = 14},
    {.nKind = DLG_GROUPBOX, .pszText = kExpiry, .x = 156, .y = 202, .cx = 146, .cy = 48},
    {.nID = IDC_256_EXPIRY_FROM, .nKind = DLG_DATEEDIT, .pszText = "From", .x = 184, .y = 216, .cx = 50, .cy = 13,
     .nLabelCx = 22},
    {.nID = IDC_256_EXPIRY_TO, .nKind = DLG_DATEEDIT, .pszText = "To", .x = 250, .y = 216, .cx = 48, .cy = 13,
     .nLabelCx = 14},
    {.nID = IDC_256_CALCULATE, .nKind = DLG_CHECK, .pszText = "Calculate",
     .pszTip = "When the expiry date is blank, calculate it from the membership start date and the membership period",
     .x = 162, .y = 233, .cx = 130, .cy = 12},
    {.nID = IDC_256_STUDENTCODE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kStudentCode, .x = 156, .y = 254, .cx = 146,
     .cy = 28},
    {.nID = IDC_256_NOSTUDENTCODE, .nKind = DLG_CHECK, .pszText = "No Student code",
     .pszTip = "Restrict the report to only borrowers with no student code.  This will ignore all other restrictions",
     .x = 162, .y = 265, .cx = 130, .cy = 12},
    {.nKind = DLG_GROUPBOX, .pszText = kFamily, .x = 156, .y = 286, .cx = 146, .cy = 42},
    {.nID = IDC_256_MEMBERSONLY, .nKind = DLG_CHECK, .pszText = "Member borrowers only", .x = 162, .y = 297, .cx = 134,
     .cy = 12},
    {.nID = IDC_256_MASTERSONLY, .nKind = DLG_CHECK, .pszText = "Master borrowers only", .x = 162, .y = 311, .cx = 134,
     .cy = 12},
    // Right column: user prompts, then the buttons. The value list and the
    // range edits share a place; only one of them shows at a time.
    {.nKind = DLG_GROUPBOX, .pszText = kPrompts, .x = 308, .y = 4, .cx = 146, .cy = 228},
    {.nID = IDC_256_RESTRICT_PROMPTS, .nKind = DLG_CHECK, .pszText = "Restrict user prompts",
     .pszTip = "Resctrict one or more user defined borrower prompts", .x = 314, .y = 15, .cx = 134, .cy = 12},
    {.nID = IDC_256_PROMPTS, .nKind = DLG_CHECKLISTBOX,
     .pszTip = "Select the user defined prompts the criteria is to be matched against", .x = 314, .y = 30, .cx = 134,
     .cy = 70},
    {.nID = IDC_256_PROMPT_LIST, .nKind = DLG_RADIO, .pszText = "List", .pszTip = "Select resctriction data from a list",
     .dwStyle = WS_GROUP, .x = 314, .y = 104, .cx = 60, .cy = 12},
    {.nID = IDC_256_PROMPT_RANGE, .nKind = DLG_RADIO, .pszText = "Range",
     .pszTip = "Restrict the user defined prompts by entering a range", .x = 380, .y = 104, .cx = 60, .cy = 12},
    {.nID = IDC_256_PROMPT_VALUES, .nKind = DLG_LISTBOX,
     .pszTip = "Select the criteria to serch for in the selected user defined prompts",
     .dwStyle = LBS_SORT | LBS_MULTIPLESEL, .x = 314, .y = 120, .cx = 134, .cy = 106},
    {.nID = IDC_256_PROMPT_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 314, .y = 122, .cx = 30, .cy = 9},
    {.nID = IDC_256_PROMPT_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE, .x = 348, .y = 120, .cx = 100, .cy = 13},
    {.nID = IDC_256_PROMPT_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .x = 314, .y = 140, .cx = 30, .cy = 9},
    {.nID = IDC_256_PROMPT_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE, .x = 348, .y = 138, .cx = 100, .cy = 13},
    {.nID = IDC_256_UNUSED_LIST, .nKind = DLG_LISTBOX, .dwStyle = CTS_HIDDEN, .x = 314, .y = 240, .cx = 20, .cy = 10},
    {.nID = IDC_256_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output list now",
     .dwStyle = BS_ICON | WS_DISABLED, .x = 314, .y = 306, .cx = 42, .cy = 18},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 362, .y = 306, .cx = 42,
     .cy = 18},
    {.nID = IDC_256_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 410, .y = 306, .cx = 42,
     .cy = 18},
};
// The size leaves a margin of 4 units past the outermost boxes: the right column ends at 308 + 146
// = 454 of 458, and the Master/Member box at 286 + 42 = 328 of 332. A control added beyond those
// edges needs these two numbers raised with it.
const CDlgTemplateReg s_reg25601(IDD_BORRLIST, "Borrower Listing: Reports: Kel", s_aItems25601, 458, 332);

// Works on a copy, so the caller's string keeps its padding; several callers need both forms of
// one value, such as the category code in PreReport.
CText Trimmed(const CText& str)
{
    CText s(str);
    s.MakeAllTrim();
    return s;
}

// The text comes back untrimmed, so an edit holding blanks alone does not count as empty in the
// IsEmpty tests made on it.
CText EditText(const CWnd& wnd)
{
    return CText(wnd.GetWindowTextString());
}

// The -2 passed here is the same format argument Retrieve gives to Export for the report's date,
// so typed and printed dates follow one convention. Change the two together.
CDate EditDate(const CWnd& wnd)
{
    CDate date;
    date.Make(wnd.GetWindowTextString().c_str(), -2);
    return date;
}

// A range fragment of the criteria text: " From a To b".
CText Fragment(const CText& strFrom, const CText& strTo)
{
    return " " + CText(IDS_256_FROM, true) + " " + strFrom + " " + CText(IDS_256_TO, true) + " " + strTo;
}

// The key of a range bound without the index's padding, so that the bound
// admits every key it begins (an upper bound B admits BROWN).
CText RangeKey(CDBView& view, const CText& strBound)
{
    CText strKey = view.Key(strBound);
    strKey.MakeTrim();
    return strKey;
}

// The label the library gave user prompt i (0 to 19); empty for a prompt it
// never named, which is then not offered (the system's "Field n" stand-in
// names no prompt in use).
CText PromptLabel(int i)
{
    // The parameters number the prompts from 1 and this code from 0: PromptLabel(4) reads
    // UDBorrPrompt5, the prompt that has its own range box in the left column.
    CText str = CQorControl::m_sParams.GetText(("UDBorrPrompt" + std::to_string(i + 1)).c_str());
    str.MakeAllTrim();
    return str;
}

// A borrower's name: INSTITUTION for an institution, else the given name
// and surname.
CText PersonName(CDBView& view)
{
    if (Trimmed(view.GetString("INTEXT", 1)) == "I")
        return Trimmed(view.GetString("INSTITUTION", 1));
    return Trimmed(view.GetString("GIVENNAME", 1)) + " " + Trimmed(view.GetString("SURNAME", 1));
}

} // namespace

// Wires the buttons to their handlers, registers the views that layouts and GetDBFile look up by
// alias, and makes the dialog's own tables and lookup views. Nothing is read here: the work tables
// get their names and are created in PostInitDialog, and the criteria reach the list views in
// PreReport.
CBorrowerListDlg::CBorrowerListDlg(const char* pszPrefix, CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_BORRLIST, pParent, pszPrefix, "", 1, pPermission)
{
    // Print goes straight to the base class's OnReport, so this dialog takes part in the run
    // through the methods the base calls on it, such as PreReport, GetDBFile, Retrieve and
    // PostReport.
    MapCommand(IDC_256_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_256_ALL, BN_CLICKED, &CBorrowerListDlg::OnAllRange);
    MapCommand(IDC_256_RANGE, BN_CLICKED, &CBorrowerListDlg::OnRangeRange);
    MapCommand(IDC_256_CONTACT_ALL, BN_CLICKED, &CBorrowerListDlg::OnAllContact);
    MapCommand(IDC_256_CONTACT_RANGE, BN_CLICKED, &CBorrowerListDlg::OnRangeContact);
    MapCommand(IDC_256_PROMPT5_ALL, BN_CLICKED, &CBorrowerListDlg::OnAllPrompt5);
    MapCommand(IDC_256_PROMPT5_RANGE, BN_CLICKED, &CBorrowerListDlg::OnRangePrompt5);
    MapCommand(IDC_256_RESTRICT_PROMPTS, BN_CLICKED, &CBorrowerListDlg::OnRestrictPrompts);
    MapCommand(IDC_256_PROMPT_LIST, BN_CLICKED, &CBorrowerListDlg::OnPromptMode);
    MapCommand(IDC_256_PROMPT_RANGE, BN_CLICKED, &CBorrowerListDlg::OnPromptMode);
    MapCommand(IDC_256_PROMPTS, CLBN_CHKCHANGE, &CBorrowerListDlg::FillPromptValues);
    MapCommand(IDC_256_EXPIRY_FROM, EN_UPDATE, &CBorrowerListDlg::OnUpdateExpiryFrom);
    MapCommand(IDC_256_EXPIRY_TO, EN_UPDATE, &CBorrowerListDlg::OnUpdateExpiryTo);
    MapCommand(IDC_256_START_FROM, EN_UPDATE, &CBorrowerListDlg::OnUpdateStartFrom);
    MapCommand(IDC_256_START_TO, EN_UPDATE, &CBorrowerListDlg::OnUpdateStartTo);
    MapCommand(IDC_256_BIRTH_FROM, EN_UPDATE, &CBorrowerListDlg::OnUpdateBirthFrom);
    MapCommand(IDC_256_BIRTH_TO, EN_UPDATE, &CBorrowerListDlg::OnUpdateBirthTo);

    AddView("LLOCATN", new CLLocatn);
    // Two plain lists and five grouped ones. Each alias has its own view object, so a group range
    // or a position set on one does not disturb another. The class behind an alias is a contract:
    // ListViews, PreReport and GetDBFile cast by alias or by place, so an alias given the other
    // class here would make those static_casts invalid.
    AddView("BORRLISTBARCODE", new CBorrListBarcode);
    AddView("BORRLISTNAME", new CBorrListName);
    AddView("BORRBARCODECLASS", new CBorrListBarcode);
    AddView("BORRNAMECLASS", new CBorrListName);
    AddView("BORRBARCODEYEAR", new CBorrListBarcode);
    AddView("BORRNAMEYEAR", new CBorrListName);
    AddView("BORRBARCODECAT", new CBorrListBarcode);
    AddView("LBORRCAT", new CLBorrCat);
    AddView("LPERCIRC", new CLPercirc);
    AddView("LPERIOD", new CLPeriod);
    AddView("LLUCODES", new CLLucodes);

    // These are kept as members rather than registered under an alias. Lookups made through
    // m_pBorrBarcode and m_pBorrFBarcode therefore leave the list views standing where a layout's
    // loop has put them, which NameText, AddressText and FillPeriodicalTable count on.
    m_pGroupTable = std::make_unique<CLBorrLst>();
    m_pPeriodTable = std::make_unique<CLBorrPer>();
    m_pBorrBarcode = std::make_unique<CBorrBarcode>();
    m_pBorrFBarcode = std::make_unique<CBorrFBarcode>();
    m_pBorrFName = std::make_unique<CBorrFName>();
    m_pFamily = std::make_unique<CLFamily>();
    m_pNonStud = std::make_unique<CLNonStud>();
    m_pUdborr = std::make_unique<CLUdborr>();
    m_pBorrBarcode->MustUse(0);
    m_pBorrFBarcode->MustUse(0);
    m_pBorrFName->MustUse(0);
    m_pFamily->MustUse(0);
    m_pNonStud->MustUse(0);
    m_pUdborr->MustUse(0);

    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

// Closes both work tables before erasing them, as the files must not be in use when they go.
// Erasing waits on m_bTablesMade, which PostInitDialog sets when both tables were created; a
// dialog destroyed before that point has given its tables no name and erases nothing.
CBorrowerListDlg::~CBorrowerListDlg()
{
    for (CTempView* pTable : {static_cast<CTempView*>(m_pGroupTable.get()), static_cast<CTempView*>(m_pPeriodTable.get())})
    {
        pTable->Close();
        if (m_bTablesMade)
            pTable->EraseTable(1);
    }
}

void CBorrowerListDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_256_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_256_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_256_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_256_RANGE_FROM, m_cRangeFrom);
    DDX_Control(pDX, IDC_256_RANGE_TO, m_cRangeTo);
    DDX_Control(pDX, IDC_256_CONTACT_FROM, m_cContactFrom);
    DDX_Control(pDX, IDC_256_CONTACT_TO, m_cContactTo);
    DDX_Control(pDX, IDC_256_PROMPT5_FROM, m_cPrompt5From);
    DDX_Control(pDX, IDC_256_PROMPT5_TO, m_cPrompt5To);
    DDX_Control(pDX, IDC_256_CATEGORIES, m_cCategories);
    DDX_Control(pDX, IDC_256_START_FROM, m_cStartFrom);
    DDX_Control(pDX, IDC_256_START_TO, m_cStartTo);
    DDX_Control(pDX, IDC_256_BARCODE_FROM, m_cBarcodeFrom);
    DDX_Control(pDX, IDC_256_BARCODE_TO, m_cBarcodeTo);
    DDX_Control(pDX, IDC_256_BIRTH_FROM, m_cBirthFrom);
    DDX_Control(pDX, IDC_256_BIRTH_TO, m_cBirthTo);
    DDX_Control(pDX, IDC_256_EXPIRY_FROM, m_cExpiryFrom);
    DDX_Control(pDX, IDC_256_EXPIRY_TO, m_cExpiryTo);
    DDX_Control(pDX, IDC_256_PROMPTS, m_cPrompts);
    DDX_Control(pDX, IDC_256_PROMPT_VALUES, m_cPromptValues);
    DDX_Control(pDX, IDC_256_PROMPT_FROM, m_cPromptFrom);
    DDX_Control(pDX, IDC_256_PROMPT_TO, m_cPromptTo);
    // The id passed is the first button of its pair, and the member holds the place of the chosen
    // one: -1 for neither, 0 for All, 1 for Range. PostReport uses the -1 to leave a pair with
    // nothing chosen.
    DDX_Radio(pDX, IDC_256_ALL, m_nRange);
    DDX_Radio(pDX, IDC_256_CONTACT_ALL, m_nContact);
    DDX_Radio(pDX, IDC_256_PROMPT5_ALL, m_nPrompt5);
}

// Runs a button's handler at once, as a click would, but does not change its check mark. Callers
// therefore set the mark first: the handler reads it to decide what to do, as OnRestrictPrompts
// does.
void CBorrowerListDlg::Command(int nID)
{
    OnCommand(MAKEWPARAM(nID, BN_CLICKED), 0);
}

// An id with no control behind it is passed over, so one list of ids can serve whatever controls
// the dialog has.
void CBorrowerListDlg::EnableIds(std::initializer_list<int> ids, bool bEnable)
{
    for (int nID : ids)
        if (CWnd* p = GetDlgItem(nID))
            p->EnableWindow(bEnable);
}

void CBorrowerListDlg::ShowIds(std::initializer_list<int> ids, bool bShow)
{
    for (int nID : ids)
        if (CWnd* p = GetDlgItem(nID))
            p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Visibility doubles as a setting here: a hidden Student box means borrower types are not offered,
// and a hidden prompt 5 box that the library has not named that prompt. Windows also reports a
// control as not visible while its parent is hidden, so asking before the dialog is shown gives
// false for controls that will appear later.
bool CBorrowerListDlg::IsVisible(int nID) const
{
    CWnd* p = GetDlgItem(nID);
    return p && p->IsWindowVisible();
}

// Runs the base initialisation first, because the controls bound there are used below, then adapts
// the dialog to the library: the caption for the export prefix, the Print icon, and the name or
// absence of user prompt 5.
int CBorrowerListDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    if (GetPrefix() == kBorrowerExportPrefix)
        SetWindowText(CText(IDS_1256_ITEM0, true) + ": " + CText(IDS_1256_SUBMENU0, true) + ": " +
                      CText(IDS_1256_MENU0, true) + ": " + CText(IDS_256_PRODUCT, true));
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    m_aCategories.clear();
    // With no name for prompt 5 its whole box is hidden, and other methods take their cue from
    // that: Check does not ask for a choice the user cannot see, and CriteriaText prints no line
    // for it.
    const CText strPrompt5 = PromptLabel(4);
    if (strPrompt5.IsEmpty())
        ShowIds({IDC_256_PROMPT5_GROUP, IDC_256_PROMPT5_ALL, IDC_256_PROMPT5_RANGE, IDC_256_PROMPT5_FROM_LABEL,
                 IDC_256_PROMPT5_TO_LABEL, IDC_256_PROMPT5_FROM, IDC_256_PROMPT5_TO},
                false);
    else
        SetDlgItemText(IDC_256_PROMPT5_GROUP, strPrompt5);
    // The check mark is cleared before the handler is run, so OnRestrictPrompts takes its off
    // branch and greys and hides the prompt controls. List is chosen beforehand so that ticking
    // the restriction later opens in list mode; with neither radio chosen OnPromptMode would do
    // nothing.
    CheckDlgButton(IDC_256_RESTRICT_PROMPTS, BST_UNCHECKED);
    CheckDlgButton(IDC_256_PROMPT_LIST, BST_CHECKED);
    Command(IDC_256_RESTRICT_PROMPTS);
    return nResult;
}

// Creates the two work tables and fills the category list. The names are built from the dialog's
// prefix, so a prefix P gives LP1.D and LP2.D, and they must be set before CreateAndIndex makes
// the files. When either table cannot be made the user is told and the dialog ends with 3, since
// the grouped and periodical layouts have nothing to loop over without them.
void CBorrowerListDlg::PostInitDialog()
{
    const CText strPrefix = GetPrefix();
    m_pGroupTable->SetName("L" + strPrefix + "1.D");
    m_pPeriodTable->SetName("L" + strPrefix + "2.D");
    m_bTablesMade = m_pGroupTable->CreateAndIndex() && m_pPeriodTable->CreateAndIndex();
    if (m_bTablesMade)
    {
        // One line is added per row, in the view's order, a blank description included. That keeps
        // line n equal to row n counted from GoTop, which is how PreReport finds the codes of the
        // selected lines; skipping or sorting rows here would select the wrong categories there.
        if (CDBViewOuter* pCategories = GetView("LBORRCAT"); pCategories && (pCategories->IsOpen() || pCategories->Use(0)))
            for (int bOn = pCategories->GoTop(); bOn; bOn = pCategories->Skip(1))
                m_cCategories.AddString(Trimmed(pCategories->GetString("DESC", 1)));
    }
    else
    {
        MessageBoxA(CText(IDS_256_NOTEMPFILE, true), CText(IDS_256_BORROWERLIST, true), MB_OK | MB_ICONSTOP);
        EndDialog(3);
    }
    CReportDlg::PostInitDialog();
}

void CBorrowerListDlg::OnAllRange()
{
    EnableIds({IDC_256_RANGE_GROUP, IDC_256_RANGE_FROM_LABEL, IDC_256_RANGE_TO_LABEL, IDC_256_RANGE_FROM,
               IDC_256_RANGE_TO},
              false);
}

// The edits are enabled before the focus moves, because a disabled edit cannot take the keyboard.
// The contact and prompt 5 handlers follow the same order.
void CBorrowerListDlg::OnRangeRange()
{
    EnableIds({IDC_256_RANGE_GROUP, IDC_256_RANGE_FROM_LABEL, IDC_256_RANGE_TO_LABEL, IDC_256_RANGE_FROM,
               IDC_256_RANGE_TO},
              true);
    m_cRangeFrom.SetFocus();
}

void CBorrowerListDlg::OnAllContact()
{
    EnableIds({IDC_256_CONTACT_FROM_LABEL, IDC_256_CONTACT_TO_LABEL, IDC_256_CONTACT_FROM, IDC_256_CONTACT_TO}, false);
}

void CBorrowerListDlg::OnRangeContact()
{
    EnableIds({IDC_256_CONTACT_FROM_LABEL, IDC_256_CONTACT_TO_LABEL, IDC_256_CONTACT_FROM, IDC_256_CONTACT_TO}, true);
    m_cContactFrom.SetFocus();
}

void CBorrowerListDlg::OnAllPrompt5()
{
    EnableIds({IDC_256_PROMPT5_FROM_LABEL, IDC_256_PROMPT5_TO_LABEL, IDC_256_PROMPT5_FROM, IDC_256_PROMPT5_TO}, false);
}

void CBorrowerListDlg::OnRangePrompt5()
{
    EnableIds({IDC_256_PROMPT5_FROM_LABEL, IDC_256_PROMPT5_TO_LABEL, IDC_256_PROMPT5_FROM, IDC_256_PROMPT5_TO}, true);
    m_cPrompt5From.SetFocus();
}

// Decides whether Print may be pressed by collecting the choices still open, each with the ids of
// the controls that would settle it. A need that depends on an earlier one is asked after that one
// is met, so the user is led to the radio pair first and to the empty From edit next.
void CBorrowerListDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(!IsVisible(IDC_256_STUDENT) || IsChecked(IDC_256_STUDENT) || IsChecked(IDC_256_STAFF) ||
                         IsChecked(IDC_256_EXTERNAL) || IsChecked(IDC_256_INSTITUTION),
                     {IDC_256_STUDENT, IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_INSTITUTION});
    // A range group: its All, else its From filled in.
    const auto needRange = [&](int nAll, int nRange, const CEdit& from, int nFrom) {
        // All settles the group. Otherwise a chosen Range or a filled From meets the first need,
        // and the second insists on From. With neither radio chosen and From empty, the need names
        // the two radios and stops there; with Range chosen and From empty, it names the From
        // edit.
        if (IsChecked(nAll))
            return;
        if (needs.Need(IsChecked(nRange) || !EditText(from).IsEmpty(), {nAll, nRange}))
            (void)needs.Need(!EditText(from).IsEmpty(), {nFrom});
    };
    // Stricter than needRange: text in From does not stand in for a chosen radio. PreReport
    // switches the group range on by the Range button itself, whereas for contact and prompt 5 it
    // treats anything but All as a range.
    if (needs.Need(IsChecked(IDC_256_ALL) || IsChecked(IDC_256_RANGE), {IDC_256_ALL, IDC_256_RANGE}) &&
        !IsChecked(IDC_256_ALL))
        (void)needs.Need(!EditText(m_cRangeFrom).IsEmpty(), {IDC_256_RANGE_FROM});
    needRange(IDC_256_CONTACT_ALL, IDC_256_CONTACT_RANGE, m_cContactFrom, IDC_256_CONTACT_FROM);
    if (IsVisible(IDC_256_PROMPT5_GROUP))
        needRange(IDC_256_PROMPT5_ALL, IDC_256_PROMPT5_RANGE, m_cPrompt5From, IDC_256_PROMPT5_FROM);
    EnablePrint(m_cPrint, needs);
}

// Switches the inputs off and on as a whole. Coming back on, the types return if they are shown at
// all, and the From and To edits if their own Range is chosen, so the state the radio handlers set
// up is restored rather than everything being opened.
void CBorrowerListDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    EnableIds({IDC_256_FORMAT, IDC_256_ALL, IDC_256_RANGE, IDC_256_CATEGORIES, IDC_256_CONTACT_ALL,
               IDC_256_CONTACT_RANGE, IDC_256_PROMPT5_ALL, IDC_256_PROMPT5_RANGE},
              b);
    const bool bTypes = b && IsVisible(IDC_256_STUDENT);
    EnableIds({IDC_256_STUDENT, IDC_256_STAFF, IDC_256_EXTERNAL, IDC_256_INSTITUTION}, bTypes);
    EnableIds({IDC_256_RANGE_FROM, IDC_256_RANGE_TO}, b && IsChecked(IDC_256_RANGE));
    EnableIds({IDC_256_CONTACT_FROM, IDC_256_CONTACT_TO}, b && IsChecked(IDC_256_CONTACT_RANGE));
    EnableIds({IDC_256_PROMPT5_FROM, IDC_256_PROMPT5_TO}, b && IsChecked(IDC_256_PROMPT5_RANGE));
    // Print can be taken away here but not given back: an enabled button stays as it is or is
    // greyed while busy, and a greyed one is left alone. Giving it back is left to Check, which
    // knows whether the choices are complete.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// The order is fixed and used by place: 0 and 1 are the plain lists, 2 and 3 roll classes, 4 and 5
// scholastic years, 6 categories; even places are barcode views and odd ones name views. An alias
// that is not found gives a null entry instead of shortening the list, so the other places still
// hold.
std::vector<CDBViewOuter*> CBorrowerListDlg::ListViews()
{
    std::vector<CDBViewOuter*> vec;
    for (const char* pszAlias : {"BORRLISTBARCODE", "BORRLISTNAME", "BORRBARCODECLASS", "BORRNAMECLASS",
                                 "BORRBARCODEYEAR", "BORRNAMEYEAR", "BORRBARCODECAT"})
        vec.push_back(GetView(pszAlias));
    return vec;
}

// Makes a range with an empty To mean the single value in From. The value is also written into the
// To box, because CriteriaText and Retrieve read the boxes later and must print the range that was
// really applied: From SMITH with To blank prints as SMITH to SMITH.
CText CBorrowerListDlg::DefaultedTo(CEdit& from, CEdit& to)
{
    CText strTo = EditText(to);
    if (strTo.IsEmpty())
    {
        strTo = EditText(from);
        to.SetWindowText(strTo);
    }
    return strTo;
}

// Hands every restriction to the seven list views (see the header); the
// group table starts empty for each report.
bool CBorrowerListDlg::PreReport()
{
    // The null test comes before the casts and setters below, which use the views by place without
    // looking again. With a view absent the report is refused before any filter has been touched.
    const std::vector<CDBViewOuter*> vecViews = ListViews();
    CDBViewOuter* pCategoryView = GetView("LBORRCAT");
    for (CDBViewOuter* p : vecViews)
        if (!p)
            return false;
    if (!pCategoryView)
        return false;
    auto* pListBarcode = static_cast<CBorrListBarcode*>(vecViews[0]);
    auto* pListName = static_cast<CBorrListName*>(vecViews[1]);
    std::vector<CBorrListBarcode*> vecBarcode = {pListBarcode, static_cast<CBorrListBarcode*>(vecViews[2]),
                                                 static_cast<CBorrListBarcode*>(vecViews[4]),
                                                 static_cast<CBorrListBarcode*>(vecViews[6])};
    std::vector<CBorrListName*> vecName = {pListName, static_cast<CBorrListName*>(vecViews[3]),
                                           static_cast<CBorrListName*>(vecViews[5])};
    // Every setter on every view, in the registered order.
    auto forAll = [&](auto fnBarcode, auto fnName) {
        for (size_t i = 0; i < vecViews.size(); ++i)
        {
            if (i == 0 || i == 2 || i == 4 || i == 6)
                fnBarcode(static_cast<CBorrListBarcode*>(vecViews[i]));
            else
                fnName(static_cast<CBorrListName*>(vecViews[i]));
        }
    };
// The setters have the same names on two separate view types, so the call's text is pasted into
// one lambda for each type. Its arguments are evaluated again for every view; pass locals worked
// out beforehand, not calls with side effects. The macro uses forAll and is undefined at the end
// of this method.
#define KEL256_ALL(call) forAll([&](CBorrListBarcode* v) { v->call; }, [&](CBorrListName* v) { v->call; })

    // Switching the filter off first drops the notes of an earlier walk by group, its verdicts and
    // its by-group mode, so nothing of the last report is left when the new criteria arrive.
    KEL256_ALL(SetFilter(0));
    m_pGroupTable->Zap();
    m_pGroupTable->ReIndex(-1, nullptr);
    // The blank-student-code switch belongs to one layout's loop; a report
    // starts without it.
    for (CBorrListName* v : vecName)
        v->SetBlankStudentCode(0);

    const CText strFrom = EditText(m_cRangeFrom);
    const CText strTo = DefaultedTo(m_cRangeFrom, m_cRangeTo);
    const int bRange = IsChecked(IDC_256_RANGE) ? 1 : 0;
    // Kind 0 gives the two plain lists no group to filter by. Their From and To are laid on the
    // index instead, when the layout asks for the list (restricted in GetDBFile). The five views
    // below filter by roll class (1), year (2) or category (3).
    pListBarcode->SetGroupRange(0, 1, "", "");
    pListName->SetGroupRange(0, 1, "", "");
    for (auto [pView, nKind] : {std::pair<CDBViewOuter*, int>{vecViews[2], 1}, {vecViews[3], 1}, {vecViews[4], 2},
                                {vecViews[5], 2}, {vecViews[6], 3}})
    {
        // A leftover index range must go: JudgesEveryRecord wants both bounds empty, and without
        // it a walk by group falls back to the engine's own walk.
        pView->SetRestrictTo("", nullptr);
        if (auto* pB = dynamic_cast<CBorrListBarcode*>(pView))
            pB->SetGroupRange(nKind, bRange, strFrom, strTo);
        else
            static_cast<CBorrListName*>(pView)->SetGroupRange(nKind, bRange, strFrom, strTo);
    }

    // When the types are not offered, all four count as chosen, so hiding the boxes does not empty
    // the report.
    const bool bStudentHidden = !IsVisible(IDC_256_STUDENT);
    const int bStudent = bStudentHidden || IsChecked(IDC_256_STUDENT);
    const int bStaff = bStudentHidden || IsChecked(IDC_256_STAFF);
    const int bExternal = bStudentHidden || IsChecked(IDC_256_EXTERNAL);
    const int bInstitution = bStudentHidden || IsChecked(IDC_256_INSTITUTION);
    KEL256_ALL(SetBorrowerTypes(bStudent, bStaff, bExternal, bInstitution));

    // The views keep the address of this vector, not a copy of it, so it has to be a member that
    // outlives the run. It is emptied first because no selected line means no code in the list.
    m_aCategories.clear();
    m_strCategories.Empty();
    if (m_cCategories.GetSelCount() > 0)
    {
        m_strCategories = CText(IDS_256_LOANCATEGORIES, true) + ": ";
        int anLines[50];
        const int nLines = m_cCategories.GetSelItems(50, anLines);
        int nAt = 0;
        int bOn = pCategoryView->GoTop();
        for (int i = 0; i < nLines && bOn; ++i)
        {
            if (anLines[i] > nAt)
                bOn = pCategoryView->Skip(anLines[i] - nAt);
            nAt = anLines[i];
            if (!bOn)
                break;
            // The code is kept at its full field width for the criteria, while the text printed in
            // the heading uses the trimmed form.
            const CText strCode = pCategoryView->GetString("BORRCAT", 0);
            m_aCategories.push_back(strCode);
            m_strCategories += Trimmed(strCode) + ", ";
        }
        // Takes off the separator after the last code, so A and B read as A, B without a trailing
        // comma.
        m_strCategories = m_strCategories.Left(m_strCategories.GetLength() - 2);
    }
    KEL256_ALL(SetCategoryList(&m_aCategories));

    const CText strContactFrom = EditText(m_cContactFrom);
    const CText strContactTo = DefaultedTo(m_cContactFrom, m_cContactTo);
    // Anything but All counts as a range, which agrees with Check: there, text in From is enough
    // even with Range not chosen.
    const bool bContact = !IsChecked(IDC_256_CONTACT_ALL);
    KEL256_ALL(SetContactRange(bContact, strContactFrom, strContactTo));

    const CDate expiryFrom = EditDate(m_cExpiryFrom);
    // Called for what it does to the box: it fills an empty To from From. It has to run before the
    // To date is read on the next line, or that date would be read from an empty box. The birth
    // and start dates below keep the same order.
    DefaultedTo(m_cExpiryFrom, m_cExpiryTo);
    const CDate expiryTo = EditDate(m_cExpiryTo);
    const int bCalculate = IsChecked(IDC_256_CALCULATE) ? 1 : 0;
    // The common macro does not fit here, because the barcode view takes the Calculate switch as a
    // third argument and the name view has no such parameter.
    forAll([&](CBorrListBarcode* v) { v->SetExpiryRange(expiryFrom, expiryTo, bCalculate); },
           [&](CBorrListName* v) { v->SetExpiryRange(expiryFrom, expiryTo); });

    const CDate birthFrom = EditDate(m_cBirthFrom);
    DefaultedTo(m_cBirthFrom, m_cBirthTo);
    const CDate birthTo = EditDate(m_cBirthTo);
    KEL256_ALL(SetBirthRange(birthFrom, birthTo));

    const int bMasters = IsChecked(IDC_256_MASTERSONLY) ? 1 : 0;
    const int bMembers = IsChecked(IDC_256_MEMBERSONLY) ? 1 : 0;
    KEL256_ALL(SetMasterMember(bMasters, bMembers));

    std::vector<int> aPrompts;
    GetSelectedPrompts(aPrompts);
    for (size_t i = 0; i < vecViews.size(); ++i)
    {
        // In range mode GetPromptTo fills an empty To box from From. In list mode the To text
        // stays empty and From holds one value a line, and that empty To is how the criteria tell
        // the two modes apart.
        const CText strPromptTo = GetPromptTo();
        const CText strPromptFrom = GetPromptFrom();
        if (auto* pB = dynamic_cast<CBorrListBarcode*>(vecViews[i]))
            pB->SetUserPrompts(strPromptFrom, strPromptTo, &aPrompts);
        else
            static_cast<CBorrListName*>(vecViews[i])->SetUserPrompts(strPromptFrom, strPromptTo, &aPrompts);
    }

    const CDate startFrom = EditDate(m_cStartFrom);
    DefaultedTo(m_cStartFrom, m_cStartTo);
    const CDate startTo = EditDate(m_cStartTo);
    KEL256_ALL(SetStartRange(startFrom, startTo));

    // The default for To is taken before trimming and Rearrange, so a single barcode goes through
    // the same steps as both bounds. An empty bound skips Rearrange and stays empty. The results
    // go back into the boxes, so the printed criteria show the codes the filter compares.
    CText strBarcodeFrom = EditText(m_cBarcodeFrom);
    CText strBarcodeTo = EditText(m_cBarcodeTo);
    if (strBarcodeTo.IsEmpty())
        strBarcodeTo = strBarcodeFrom;
    strBarcodeFrom.MakeAllTrim();
    strBarcodeTo.MakeAllTrim();
    if (!strBarcodeFrom.IsEmpty())
        strBarcodeFrom = CQorControl::m_sParams.Rearrange(strBarcodeFrom);
    if (!strBarcodeTo.IsEmpty())
        strBarcodeTo = CQorControl::m_sParams.Rearrange(strBarcodeTo);
    m_cBarcodeFrom.SetWindowText(strBarcodeFrom);
    m_cBarcodeTo.SetWindowText(strBarcodeTo);
    KEL256_ALL(SetBarcodeRange(strBarcodeFrom, strBarcodeTo));

    // The full view matches the list's own kind: barcode lists get the one ordered for barcodes,
    // name lists the one for names. The dialog owns both, and the criteria hold the pointers.
    for (CBorrListBarcode* v : vecBarcode)
        v->SetFullView(m_pBorrFBarcode.get());
    for (CBorrListName* v : vecName)
        v->SetFullView(m_pBorrFName.get());

    const CText strP5From = EditText(m_cPrompt5From);
    const CText strP5To = DefaultedTo(m_cPrompt5From, m_cPrompt5To);
    const bool bPrompt5 = !IsChecked(IDC_256_PROMPT5_ALL);
    KEL256_ALL(SetPrompt5Range(bPrompt5, strP5From, strP5To));

    const int bNoCode = IsChecked(IDC_256_NOSTUDENTCODE) ? 1 : 0;
    KEL256_ALL(SetNoStudentCode(bNoCode));
    // Must follow the setters: SetFilter asks IsFilterWanted whether the criteria set so far need
    // the filter at all and stores the answer. Switched on earlier, it would answer for half the
    // criteria.
    KEL256_ALL(SetFilter(1));
    // Gives the list views the report's abort flag, so that cancelling also ends the long reads
    // they make to note the groups.
    for (CDBViewOuter* p : vecViews)
        p->SetAbortPtr(GetAbortPtr());
#undef KEL256_ALL
    return CReportDlg::PreReport();
}

// Puts the dialog back for the next list and releases the views. The order matters for the prompts
// and radios: the marks are cleared first, then the handlers run to bring the dependent controls
// in line, as changing a mark from code does not run them.
void CBorrowerListDlg::PostReport()
{
    for (int nID : {IDC_256_CONTACT_FROM, IDC_256_CONTACT_TO, IDC_256_PROMPT5_FROM, IDC_256_PROMPT5_TO,
                    IDC_256_RANGE_FROM, IDC_256_RANGE_TO, IDC_256_BARCODE_FROM, IDC_256_BARCODE_TO})
        SetDlgItemText(nID, "");
    // Which borrowers to list stays chosen, as the dates and categories do,
    // so that the next list may be printed at once.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    CheckDlgButton(IDC_256_NOSTUDENTCODE, BST_UNCHECKED);
    m_bBlankStudentCode = 0;
    CheckDlgButton(IDC_256_MASTERSONLY, BST_UNCHECKED);
    CheckDlgButton(IDC_256_MEMBERSONLY, BST_UNCHECKED);
    // Of the dates, the birth range is the one cleared; membership start and expiry are left as
    // typed.
    m_cBirthFrom.SetWindowText("");
    m_cBirthTo.SetWindowText("");
    CheckDlgButton(IDC_256_RESTRICT_PROMPTS, BST_UNCHECKED);
    Command(IDC_256_RESTRICT_PROMPTS);
    // -1 leaves the three pairs with nothing chosen once UpdateData has carried it to the buttons.
    // The three handlers after it then grey the From and To edits that a chosen Range had opened.
    m_nRange = m_nContact = m_nPrompt5 = -1;
    UpdateData(FALSE);
    OnAllRange();
    OnAllContact();
    OnAllPrompt5();
    const std::vector<CDBViewOuter*> vecViews = ListViews();
    for (size_t i = 0; i < vecViews.size(); ++i)
    {
        CDBViewOuter* p = vecViews[i];
        if (!p)
            continue;
        // Switching the filter off also forgets the group notes, which would otherwise keep the
        // verdicts and the memory of the finished report.
        if (auto* pB = dynamic_cast<CBorrListBarcode*>(p))
            pB->SetFilter(0);
        else
        {
            auto* pN = static_cast<CBorrListName*>(p);
            pN->SetBlankStudentCode(0);
            pN->SetFilter(0);
        }
        // The two plain lists are the ones that GetDBFile gives an index range; the grouped views
        // have theirs cleared at the start of each report.
        if (i < 2)
            p->SetRestrictTo("", nullptr);
    }
    CReportDlg::PostReport();
}

// ---- The prompt restriction -------------------------------------------------------

void CBorrowerListDlg::OnRestrictPrompts()
{
    // Emptying the list first serves both ways: switched on, it is filled afresh from the
    // library's labels, and switched off, no prompt is left ticked for GetSelectedPrompts to find.
    m_cPrompts.ResetContent();
    if (IsChecked(IDC_256_RESTRICT_PROMPTS))
    {
        EnableIds({IDC_256_PROMPTS, IDC_256_PROMPT_VALUES, IDC_256_PROMPT_LIST, IDC_256_PROMPT_RANGE}, true);
        for (int i = 0; i < 20; ++i)
        {
            const CText strLabel = PromptLabel(i);
            if (strLabel.IsEmpty())
                continue;
            const int nLine = m_cPrompts.AddString(strLabel);
            if (nLine >= 0)
                m_mapPrompts[nLine] = i;
        }
        OnPromptMode();
        return;
    }
    EnableIds({IDC_256_PROMPTS, IDC_256_PROMPT_VALUES}, false);
    m_cPromptValues.ResetContent();
    m_cPromptFrom.SetWindowText("");
    m_cPromptTo.SetWindowText("");
    EnableIds({IDC_256_PROMPT_LIST, IDC_256_PROMPT_RANGE}, false);
    m_cPromptFrom.SetReadOnly(TRUE);
    m_cPromptTo.SetReadOnly(TRUE);
    ShowIds({IDC_256_PROMPT_FROM, IDC_256_PROMPT_TO}, false);
    EnableIds({IDC_256_PROMPT_FROM_LABEL, IDC_256_PROMPT_TO_LABEL}, false);
    ShowIds({IDC_256_PROMPT_FROM_LABEL, IDC_256_PROMPT_TO_LABEL}, false);
}

// Swaps the value list and the From and To edits, which share one place on the dialog, so one must
// be hidden as the other is shown. Going to list mode also refills the values, as ticks may have
// changed; what was typed in the edits is kept, and GetPromptFrom goes by the chosen radio.
void CBorrowerListDlg::OnPromptMode()
{
    if (IsChecked(IDC_256_PROMPT_LIST))
    {
        EnableIds({IDC_256_PROMPT_VALUES}, true);
        ShowIds({IDC_256_PROMPT_VALUES}, true);
        m_cPromptFrom.SetReadOnly(TRUE);
        m_cPromptTo.SetReadOnly(TRUE);
        ShowIds({IDC_256_PROMPT_FROM, IDC_256_PROMPT_TO, IDC_256_PROMPT_FROM_LABEL, IDC_256_PROMPT_TO_LABEL}, false);
        EnableIds({IDC_256_PROMPT_FROM_LABEL, IDC_256_PROMPT_TO_LABEL}, false);
        FillPromptValues();
    }
    else if (IsChecked(IDC_256_PROMPT_RANGE))
    {
        EnableIds({IDC_256_PROMPT_VALUES}, false);
        ShowIds({IDC_256_PROMPT_VALUES}, false);
        m_cPromptFrom.SetReadOnly(FALSE);
        m_cPromptTo.SetReadOnly(FALSE);
        ShowIds({IDC_256_PROMPT_FROM, IDC_256_PROMPT_TO, IDC_256_PROMPT_FROM_LABEL, IDC_256_PROMPT_TO_LABEL}, true);
        EnableIds({IDC_256_PROMPT_FROM_LABEL, IDC_256_PROMPT_TO_LABEL}, true);
    }
}

// Reads the borrowers once and offers the distinct values found in the ticked prompts, whichever
// of them a value came from. With prompts 1 and 3 ticked, red in one and Red in the other give a
// single line RED. Blank values are left out. It runs on each change of a tick and drops the
// selection made so far; with nothing ticked the table is not read.
void CBorrowerListDlg::FillPromptValues()
{
    m_cPromptValues.ResetContent();
    std::vector<int> aPrompts;
    GetSelectedPrompts(aPrompts);
    std::set<CText> setValues;
    if (!aPrompts.empty())
        for (int bOn = m_pBorrBarcode->GoTop(); bOn; bOn = m_pBorrBarcode->Skip(1))
            for (int n : aPrompts)
            {
                CText strValue = Trimmed(m_pBorrBarcode->GetString(("LUdborr->PROMPT" + std::to_string(n + 1)).c_str(), 1));
                if (strValue.IsEmpty())
                    continue;
                strValue.MakeUpper();
                setValues.insert(strValue);
            }
    for (const CText& str : setValues)
        m_cPromptValues.AddString(str);
}

// Fills aPrompts with prompt numbers from 0, not with line numbers. The return value is the number
// of lines in the list, ticked or not, with the control's negative error count turned into 0; test
// aPrompts itself to learn whether something is ticked.
int CBorrowerListDlg::GetSelectedPrompts(std::vector<int>& aPrompts)
{
    aPrompts.clear();
    const int nCount = m_cPrompts.GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        auto it = m_mapPrompts.find(i);
        if (m_cPrompts.GetCheck(i) == 1 && it != m_mapPrompts.end())
            aPrompts.push_back(it->second);
    }
    return nCount < 0 ? 0 : nCount;
}

// Gives the lower bound in range mode, or in list mode the selected values, each ended by a line
// break, the last one too. CriteriaText counts on that final break when it cuts two characters
// off. With the restriction off the text is empty, whatever the hidden controls hold.
CText CBorrowerListDlg::GetPromptFrom()
{
    if (!IsChecked(IDC_256_RESTRICT_PROMPTS))
        return CText();
    if (IsChecked(IDC_256_PROMPT_RANGE))
        return EditText(m_cPromptFrom);
    CText str;
    if (IsChecked(IDC_256_PROMPT_LIST))
        for (int i = 0; i < m_cPromptValues.GetCount(); ++i)
            if (m_cPromptValues.GetSel(i) > 0)
            {
                CText strLine;
                m_cPromptValues.GetText(i, strLine);
                str += strLine + "\r\n";
            }
    return str;
}

// Empty unless range mode is in force, which is what marks list mode for the criteria. A blank
// upper bound takes the lower one and is written to the box, so later readings of the box agree
// with the filter.
CText CBorrowerListDlg::GetPromptTo()
{
    if (!IsChecked(IDC_256_RESTRICT_PROMPTS) || !IsChecked(IDC_256_PROMPT_RANGE))
        return CText();
    CText str = EditText(m_cPromptTo);
    if (Trimmed(str).IsEmpty())
    {
        str = EditText(m_cPromptFrom);
        m_cPromptTo.SetWindowText(str);
    }
    return str;
}

// ---- The report's questions -------------------------------------------------------

void CBorrowerListDlg::FillGroupTable(CDBViewOuter* pView, const char* pszField)
{
    // Writes one row per distinct group value into the group table, which the layout then loops
    // over. The values come either from the notes of the matching name list or from a walk of
    // pView. PreReport empties the table, not this method, so a second call within one report adds
    // to what is there.
    if (!pView)
        return;
    const CText strField(pszField);
    CDBViewOuter* pCategories = GetView("LBORRCAT");
    // The values this fill has met are in the table already: forty roll
    // classes over 20,000 borrowers need forty seeks, not one a borrower.
    std::set<CText> setMet;
    auto add = [&](CText strValue) {
        strValue.MakeAllTrim();
        // Years are text, and padding on the left to ten makes them sort as numbers: 7 becomes
        // nine blanks and 7, and so comes before 10, which would otherwise sort first. A blank
        // year becomes ten blanks, a group of its own. A year with letters in it is left as it
        // stands.
        if (strField == "SCHYEAR" && (strValue.IsEmpty() || strValue.IsDigit()))
            strValue = strValue.LPad(10);
        if (!setMet.insert(strValue).second)
            return;
        CText strDesc;
        if (strField == "BORRCAT" && pCategories && pCategories->Seek(pCategories->Key(strValue)))
            strDesc = Trimmed(pCategories->GetString("DESC", 1));
        // setMet knows the values of this call alone. The seek catches rows an earlier call in the
        // same report has written, so that a group is not listed twice.
        if (!m_pGroupTable->Seek(m_pGroupTable->Key(strValue)))
        {
            m_pGroupTable->AppendBlank();
            m_pGroupTable->Replace("KEY", strValue);
            m_pGroupTable->Replace("DESC", strDesc);
            m_pGroupTable->ReplaceRecord();
        }
    };
    // The layouts list a group's members by name: the name list's first
    // walk by group reads every borrower once and notes the groups, and
    // when it lets through what this view does, the table comes from those
    // notes rather than from a reading of its own.
    CDBWalk walk;
    std::vector<CText> aNoted;
    auto* pBarcode = dynamic_cast<CBorrListBarcode*>(pView);
    // Categories have no name list among the views, so their groups are read from the barcode view
    // itself.
    const char* pszNameList = strField == "ROLLCLASS" ? "BORRNAMECLASS" : strField == "SCHYEAR" ? "BORRNAMEYEAR" : nullptr;
    auto* pName = pszNameList ? dynamic_cast<CBorrListName*>(GetView(pszNameList)) : nullptr;
    // The order of the tests matters: NotedGroupValues may read the whole table, so it comes last,
    // after the cheap checks that its answer could be used. The group kinds must match, the
    // barcode view must judge every record, and the two sets of criteria must let the same
    // borrowers through. The notes then serve the name list's own walks as well.
    if (pBarcode && pName && pBarcode->Criteria().nGroupKind == (strField == "ROLLCLASS" ? 1 : 2) &&
        pBarcode->JudgesEveryRecord() && pBarcode->Criteria().SameVerdictsAsNameClass(pName->Criteria()) && pName->NotedGroupValues(aNoted))
    {
        const SBorrListCriteria& c = pBarcode->Criteria();
        CDBTransaction transaction(*m_pGroupTable, "list the groups");
        // The notes are made with the group range left out, so the range is applied here. The
        // other way below needs no such test, because the view's own filter has it.
        for (const CText& strValue : aNoted)
            if (!c.bGroupOn || SBorrListCriteria::InKeyRange(strValue, c.strGroupFrom, c.strGroupTo))
                add(strValue);
        transaction.Commit();
        return;
    }
    // One read of the library, and the groups written in one transaction.
    CDBTransaction transaction(*m_pGroupTable, "list the groups");
    for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
        add(pView->GetString(pszField, 1));
    transaction.Commit();
}

void CBorrowerListDlg::FillPeriodicalTable(int nOrder)
{
    // The prefix left by the last borrower's periodicals has to go before the table is refilled
    // and read for new ones.
    m_pPeriodTable->ClearKeyPrefixes();
    m_pPeriodTable->Zap();
    m_pPeriodTable->ReIndex(-1, nullptr);
    CDBViewOuter* pList = GetView(nOrder == 0 ? "BORRLISTBARCODE" : "BORRLISTNAME");
    CDBViewOuter* pCirc = GetView("LPERCIRC");
    if (!pList || !pCirc)
        return;
    // One read of the library, and the entries written in one transaction,
    // not one commit an entry.
    CDBWalk walk;
    CDBTransaction transaction(*m_pPeriodTable, "list the periodicals' borrowers");
    for (int bOn = pCirc->GoTop(); bOn; bOn = pCirc->Skip(1))
    {
        const CText strBorrower = Trimmed(pCirc->GetString("BORRCODE", 1));
        // The borrower is found by barcode in the separate lookup view, and the list is then sent
        // to the same record number. This depends on both views being over one borrower table. An
        // entry whose borrower is not found, or whose record the list cannot reach, is passed
        // over.
        if (!m_pBorrBarcode->Seek(m_pBorrBarcode->Key(strBorrower)))
            continue;
        if (!pList->GoTo(m_pBorrBarcode->RecNo()))
            continue;
        // GoTo reaches a record whatever the list's range or filter: the
        // list accepts it only inside its range and through its filter.
        const CText strKey = pList->GetKey();
        // The upper bound is compared over its own length, so that it admits the keys it begins:
        // for bound B, BROWN is cut to B and passes, while CLARK is cut to C and fails. An empty
        // bound limits nothing. PassFilter is asked last, once the key is known to lie in the
        // range.
        const CText strLower = pList->GetRestrictLower();
        const CText strUpper = pList->GetRestrictUpper();
        if ((!strLower.IsEmpty() && strKey < strLower) ||
            (!strUpper.IsEmpty() && strKey.Left(strUpper.GetLength()) > strUpper) || !pList->PassFilter())
            continue;
        m_pPeriodTable->AppendBlank();
        m_pPeriodTable->Replace("BORRCODE", strBorrower);
        m_pPeriodTable->Replace("PERCODE", Trimmed(pCirc->GetString("PERCODE", 1)));
        m_pPeriodTable->ReplaceRecord();
    }
    transaction.Commit();
}

// Answers a layout's request for a view by name. The base class is asked first, so its names take
// precedence. Many names do work as well as look up: they fill a table or set a range, from the
// dialog's boxes or from the row a work table stands on at that moment, so a layout must ask for
// the outer list before the inner one.
CDBViewOuter* CBorrowerListDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* p = CReportDlg::GetDBFile(pszName))
        return p;
    const CText strName(pszName ? pszName : "");
    const CText strFrom = EditText(m_cRangeFrom);
    const CText strTo = EditText(m_cRangeTo);
    // The member lists of the group the group table stands on.
    auto members = [&](const char* pszAlias, int nKind) -> CDBViewOuter* {
        CDBViewOuter* pView = GetView(pszAlias);
        if (!pView)
            return nullptr;
        // The key is read at full width and cut to the form the filter compares. A year keeps its
        // ten characters with the blanks in front, as FillGroupTable stored it; a category is
        // trimmed, and an empty one becomes a single blank rather than an empty bound.
        CText strKey = m_pGroupTable->GetString("KEY", 0);
        if (nKind == 2)
            strKey = strKey.Left(10);
        else if (nKind == 3)
            strKey = Trimmed(strKey).Pad(1);
        // One walk of the view a group: each visits only its group's
        // borrowers (BorrListView.h).
        if (auto* pB = dynamic_cast<CBorrListBarcode*>(pView))
        {
            // From and To alike make a range of one group. Neither this call nor SetFilter(1)
            // drops the notes, so the table is read for the first group and the later ones go by
            // those notes. The filter is switched on after the range because it works out again
            // whether it is needed.
            pB->SetGroupRange(nKind, 1, strKey, strKey);
            pB->SetFilter(1);
            pB->WalkByGroup();
        }
        else
        {
            auto* pN = static_cast<CBorrListName*>(pView);
            pN->SetGroupRange(nKind, 1, strKey, strKey);
            pN->SetFilter(1);
            pN->WalkByGroup();
        }
        return pView;
    };
    auto restricted = [&](const char* pszAlias) -> CDBViewOuter* {
        CDBViewOuter* pView = GetView(pszAlias);
        if (!pView)
            return nullptr;
        // Each bound goes through the view's own key, so one text typed in the box becomes a
        // barcode key or a name key according to the list asked for.
        if (IsChecked(IDC_256_ALL))
            pView->SetRestrictTo("", nullptr);
        else
            pView->SetRestrictTo(RangeKey(*pView, strFrom), RangeKey(*pView, strTo));
        return pView;
    };
    // The comma operator fills the table first and then returns it, so the layout receives it
    // complete. While looping over its rows the layout asks for the members, which read the row's
    // KEY.
    if (strName == "ROLLCLASSES")
        return FillGroupTable(GetView("BORRBARCODECLASS"), "ROLLCLASS"), m_pGroupTable.get();
    if (strName == "SCHOLASTICYEARS")
        return FillGroupTable(GetView("BORRBARCODEYEAR"), "SCHYEAR"), m_pGroupTable.get();
    if (strName == "BORROWERCATEGORIES")
        return FillGroupTable(GetView("BORRBARCODECAT"), "BORRCAT"), m_pGroupTable.get();
    if (strName == "ROLLCLASSMEMBERSBARCODE")
        return members("BORRBARCODECLASS", 1);
    if (strName == "ROLLCLASSMEMBERSNAME")
        return members("BORRNAMECLASS", 1);
    if (strName == "SCHOLASTICYEARMEMBERSBARCODE")
        return members("BORRBARCODEYEAR", 2);
    if (strName == "SCHOLASTICYEARMEMBERSNAME")
        return members("BORRNAMEYEAR", 2);
    if (strName == "BORROWERCATEGORYMEMBERSBARCODE")
        return members("BORRBARCODECAT", 3);
    if (strName == "BORROWERBARCODE")
        return restricted("BORRLISTBARCODE");
    if (strName == "BORROWERNAME")
        return restricted("BORRLISTNAME");
    if (strName == "BORROWERNAMENOSTUDENTCODE")
    {
        auto* pView = static_cast<CBorrListName*>(restricted("BORRLISTNAME"));
        if (!pView)
            return nullptr;
        // This uses the same view as BORROWERNAME, so the switch stays on it until PostReport or
        // the next PreReport takes it off. SetFilter(1) is repeated because the new criterion may
        // make a filter necessary that was not before. m_bBlankStudentCode tells CriteriaText that
        // this layout lists the borrowers without a code.
        pView->SetBlankStudentCode(1);
        pView->SetFilter(1);
        m_bBlankStudentCode = 1;
        return pView;
    }
    if (strName == "PERIODICALBORROWERBARCODE" || strName == "PERIODICALBORROWERNAME")
    {
        const bool bBarcode = strName == "PERIODICALBORROWERBARCODE";
        // The list is asked for first because that sets its index range, which FillPeriodicalTable
        // tests each borrower against. Filled the other way round, the table would follow the
        // range of the previous request.
        CDBViewOuter* pView = GetDBFile(bBarcode ? "BORROWERBARCODE" : "BORROWERNAME");
        FillPeriodicalTable(bBarcode ? 0 : 1);
        return pView;
    }
    if (strName == "BORROWERPERIODICALSBARCODE" || strName == "BORROWERPERIODICALSNAME")
    {
        CDBViewOuter* pList = GetView(strName == "BORROWERPERIODICALSBARCODE" ? "BORRLISTBARCODE" : "BORRLISTNAME");
        if (!pList)
            return nullptr;
        // Narrows the periodicals to the borrower the list stands on now, so the layout has to ask
        // again for each borrower.
        m_pPeriodTable->SetKeyPrefix(0, Trimmed(pList->GetString("BARCODE", 1)));
        return m_pPeriodTable.get();
    }
    return nullptr;
}

// Names the ticked borrower types after a leading word. The comma that may end the last label is
// cut off; when the types are not offered the line is empty.
CText CBorrowerListDlg::IncludingText()
{
    if (!IsVisible(IDC_256_STUDENT))
        return CText();
    CText str(IDS_256_INCLUDING, true);
    for (auto [nID, nText] : {std::pair{IDC_256_STUDENT, IDS_256_STUDENTS}, {IDC_256_STAFF, IDS_256_STAFF},
                              {IDC_256_EXTERNAL, IDS_256_EXTERNAL}, {IDC_256_INSTITUTION, IDS_256_INSTITUTIONS}})
        if (IsChecked(nID))
            str += " " + CText(nText, true);
    if (str.GetLength() > 0 && str.Right(1) == ",")
        str = str.Left(str.GetLength() - 1);
    return str;
}

CText CBorrowerListDlg::CriteriaText()
{
    // The no-student-code choice stands in for other restrictions, so while it is on the lines for
    // categories, prompt 5, the dates, barcodes and user prompts are left out of the heading.
    const bool bR = IsChecked(IDC_256_NOSTUDENTCODE);
    CText str;
    if (IsChecked(IDC_256_ALL))
        str = CText(IDS_256_ALLRECORDS, true);
    else
        str = CText(IDS_256_FROM, true) + " " + EditText(m_cRangeFrom) + " " + CText(IDS_256_TO, true) + " " +
              EditText(m_cRangeTo);
    if (bR && m_bBlankStudentCode == 0)
        str += "\n" + CText(IDS_256_EXCLUDINGCODE, true);
    if (!m_strCategories.IsEmpty() && !bR)
        str += "\n" + m_strCategories;
    if (!IsChecked(IDC_256_CONTACT_ALL))
        str += "\n" + CText(IDS_256_BYCONTACT, true) + Fragment(EditText(m_cContactFrom), EditText(m_cContactTo));
    if (IsVisible(IDC_256_PROMPT5_ALL) && !IsChecked(IDC_256_PROMPT5_ALL) && !bR)
        str += "\n" + CText(IDS_256_RESTRICTEDBY, true) + " " + PromptLabel(4) +
               Fragment(EditText(m_cPrompt5From), EditText(m_cPrompt5To));
    if (!EditText(m_cExpiryFrom).IsEmpty() && !bR)
        str += "\n" + CText(IDS_256_BYEXPIRY, true) + Fragment(EditText(m_cExpiryFrom), EditText(m_cExpiryTo));
    if (!EditText(m_cStartFrom).IsEmpty() && !bR)
        str += "\n" + CText(IDS_256_BYSTART, true) + Fragment(EditText(m_cStartFrom), EditText(m_cStartTo));
    if (!Trimmed(EditText(m_cBarcodeFrom)).IsEmpty() && !bR)
        str += "\n" + CText(IDS_256_BYBARCODE, true) + Fragment(EditText(m_cBarcodeFrom), EditText(m_cBarcodeTo));
    if (!EditText(m_cBirthFrom).IsEmpty() && !bR)
        str += "\n" + CText(IDS_256_BYBIRTH, true) + Fragment(EditText(m_cBirthFrom), EditText(m_cBirthTo));
    const bool bMembers = IsChecked(IDC_256_MEMBERSONLY);
    const bool bMasters = IsChecked(IDC_256_MASTERSONLY);
    if (bMembers || bMasters)
        str += "\n" + CText(IDS_256_INCLUDING, true) + " " +
               CText(bMembers && bMasters ? IDS_256_MASTERANDMEMBER : bMembers ? IDS_256_MEMBERSONLY : IDS_256_MASTERSONLY,
                     true);
    if (IsChecked(IDC_256_RESTRICT_PROMPTS) && !bR)
    {
        CText strLabels;
        for (int i = 0; i < m_cPrompts.GetCount(); ++i)
            if (m_cPrompts.GetCheck(i) == 1)
            {
                CText strLine;
                m_cPrompts.GetText(i, strLine);
                strLabels += (strLabels.IsEmpty() ? "" : ", ") + strLine;
            }
        str += "\n" + CText(IDS_256_BYPROMPTS, true) + " " + strLabels + " ";
        const CText strFrom = GetPromptFrom();
        if (IsChecked(IDC_256_PROMPT_LIST))
        {
            // Removes the line break after the last value, then joins the rest. BLUE and RED, each
            // followed by a break, come out as BLUE or RED.
            CText strValues = strFrom.Left(strFrom.GetLength() - 2);
            strValues.MakeStrTran("\r\n", " or ");
            str += CText(IDS_256_CONTAINING, true) + " " + strValues;
        }
        else
        {
            const CText strTo = GetPromptTo();
            str += CText(IDS_256_FROM, true) + " " + strFrom;
            // A range of one value prints From alone, which also covers a To that GetPromptTo has
            // just filled.
            if (strTo != strFrom)
                str += " " + CText(IDS_256_TO, true) + " " + strTo;
        }
    }
    return str;
}

CText CBorrowerListDlg::NameText()
{
    // The name is that of the borrower the name list stands on, so it belongs to a layout looping
    // over that list. The master is sought in m_pBorrBarcode, leaving the list where it is; a
    // master that is not found simply adds no second line.
    CDBViewOuter* pView = GetDBFile("BORROWERNAME");
    if (!pView)
        return CText();
    CText str = PersonName(*pView);
    const CText strMaster = Trimmed(pView->GetString("MASTER", 1));
    if (!strMaster.IsEmpty() && m_pBorrBarcode->Seek(m_pBorrBarcode->Key(strMaster)))
        str += "\r\nC/- " + PersonName(*m_pBorrBarcode);
    return str;
}

CText CBorrowerListDlg::AddressText()
{
    // Gives the address for the current borrower of the name list, or for the master when one is
    // named and found. The barcode settles whose it is, and the address lines are then read from
    // m_pBorrFBarcode at that barcode.
    CDBViewOuter* pView = GetDBFile("BORROWERNAME");
    if (!pView)
        return CText();
    CText strBarcode = pView->GetString("BARCODE", 0);
    const CText strMaster = Trimmed(pView->GetString("MASTER", 1));
    if (!strMaster.IsEmpty() && m_pBorrBarcode->Seek(m_pBorrBarcode->Key(strMaster)))
        strBarcode = m_pBorrBarcode->GetString("BARCODE", 0);
    if (!m_pBorrFBarcode->Seek(m_pBorrFBarcode->Key(Trimmed(strBarcode))))
        return CText();
    CText aLines[4];
    for (int i = 0; i < 4; ++i)
        aLines[i] = Trimmed(m_pBorrFBarcode->GetString(("BORR_ADDRLINE" + std::to_string(i + 1)).c_str(), 1));
    // A marker character stands at the joins until it is known which lines are empty. With lines
    // A, B, C and D the text is A, a break, B, one marker, C, two markers, D, which prints as A,
    // then B, then C D. With C empty three markers meet between B and D and become one blank,
    // giving B D. The longest run must be replaced first: taking pairs first would leave a single
    // marker over, and so a stray line break.
    const CText M(1, '\x01');
    CText str = aLines[0] + "\r\n" + aLines[1] + M + aLines[2] + M + M + aLines[3];
    str.MakeStrTran(M + M + M, " ");
    str.MakeStrTran(M + M, " ");
    str.MakeStrTran(M, "\r\n");
    return str;
}

// Answers the fields a layout asks for by name. Unlike GetDBFile, this dialog's names come first
// and the base class gets what is left. The date ranges are returned as the text in their boxes,
// with To already filled in by PreReport.
CText CBorrowerListDlg::Retrieve(const char* pszName)
{
    const CText strName(pszName ? pszName : "");
    if (strName == "INCLUDING")
        return IncludingText();
    if (strName == "DATE")
        return CDate::GetSysDate().Export(-2);
    if (strName == "CRITERIA")
        return CriteriaText();
    if (strName == "NAME")
        return NameText();
    if (strName == "ADDRESS")
        return AddressText();
    if (strName == "EXPIRY_FROM")
        return EditText(m_cExpiryFrom);
    if (strName == "EXPIRY_TO")
        return EditText(m_cExpiryTo);
    if (strName == "START_FROM")
        return EditText(m_cStartFrom);
    if (strName == "START_TO")
        return EditText(m_cStartTo);
    return CReportDlg::Retrieve(pszName);
}
