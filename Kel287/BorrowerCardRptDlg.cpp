// The borrower cards dialog and its two templates.
#include "BorrowerCardRptDlg.h"

#include "BorrowerCardView.h"
#include "Kel287Ids.h"
#include "RollBorrowerTemp.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LSkipLabelTemp.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Each caption is also the pszGroup of the controls inside its box, so the box and its members
// must go on using the same constant.
constexpr const char* kWhoGroup = "Who";
constexpr const char* kSelectGroup = "Select";
constexpr const char* kRangeGroup = "Range";
constexpr const char* kEmptyAlias = "BORRNAMEEMPTY";

// The controls of both templates; the smaller one hides the roll-class and
// scholastic-year radios and gives the range labels tips. Placed: the offset
// toggle, the count it enables and the count's arrows share one row.
#define KEL287_ITEMS(RADIO_STYLE, FROM_TIP, TO_TIP)                                                               \
    {.nID = IDC_287_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",     \
     .dwStyle = CBS_DROPDOWNLIST | CBS_SORT, .x = 68, .y = 8, .cx = 126, .cy = 13, .nLabelCx = 62},                 \
    {.nID = IDC_287_OFFSET, .nKind = DLG_CHECK, .pszText = "Label offset",                                           \
     .pszTip = " Press to activate/deactivate label offset", .dwStyle = BS_PUSHLIKE | BS_ICON, .x = 6, .y = 28,     \
     .cx = 66, .cy = 15},                                                                                            \
    {.nID = IDC_287_SKIP, .nKind = DLG_EDIT, .pszText = "Labels to skip",                                            \
     .pszTip = "The number of labels to skip on the first page", .dwStyle = ES_NUMBER | WS_DISABLED, .x = 144,     \
     .y = 29, .cx = 24, .cy = 13, .nLimit = 2, .nLabelCx = 64},                                                      \
    {.nID = IDC_287_SPIN, .nKind = DLG_SPIN, .dwStyle = WS_DISABLED, .x = 169, .y = 29},                           \
    {.nID = IDC_287_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 200, .y = 31, .cx = 10, .cy = 8},            \
    {.nKind = DLG_GROUPBOX, .pszText = kWhoGroup, .x = 6, .y = 50, .cx = 122, .cy = 64},                           \
    {.nID = IDC_287_STUDENT, .nKind = DLG_CHECK, .pszText = "Student",                                               \
     .pszTip = "Include student borrowers in report", .x = 12, .y = 61, .cx = 110, .cy = 11, .pszGroup = kWhoGroup}, \
    {.nID = IDC_287_STAFF, .nKind = DLG_CHECK, .pszText = "Staff", .pszTip = "Include staff borrowers in report",   \
     .x = 12, .y = 73, .cx = 110, .cy = 11, .pszGroup = kWhoGroup},                                                  \
    {.nID = IDC_287_EXTERNAL, .nKind = DLG_CHECK, .pszText = "External",                                             \
     .pszTip = "Include external borrowers in report", .x = 12, .y = 85, .cx = 110, .cy = 11, .pszGroup = kWhoGroup}, \
    {.nID = IDC_287_INSTITUTION, .nKind = DLG_CHECK, .pszText = "Institution",                                       \
     .pszTip = "Include institution borrowers in report", .x = 12, .y = 97, .cx = 110, .cy = 11,                   \
     .pszGroup = kWhoGroup},                                                                                         \
    {.nKind = DLG_GROUPBOX, .pszText = kSelectGroup, .x = 134, .y = 50, .cx = 120, .cy = 64},                      \
    {.nID = IDC_287_ALL, .nKind = DLG_RADIO, .pszText = "All Borrowers",                                             \
     .pszTip = "Print borrower cards for all borrowers", .dwStyle = WS_GROUP, .x = 140, .y = 63, .cx = 108,         \
     .cy = 11, .pszGroup = kSelectGroup},                                                                            \
    {.nID = IDC_287_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Print a selection of borrower cards", \
     .x = 140, .y = 78, .cx = 108, .cy = 11, .pszGroup = kSelectGroup},                                              \
    {.nKind = DLG_GROUPBOX, .pszText = kRangeGroup, .x = 6, .y = 118, .cx = 248, .cy = 50},                        \
    {.nID = IDC_287_NAME, .nKind = DLG_RADIO, .pszText = "Name", .pszTip = "Select borrowers by name",              \
     .dwStyle = WS_GROUP | WS_DISABLED, .x = 12, .y = 130, .cx = 44, .cy = 11, .pszGroup = kRangeGroup},            \
    {.nID = IDC_287_BARCODE, .nKind = DLG_RADIO, .pszText = "Barcode", .pszTip = "Select borrowers by barcode",     \
     .dwStyle = WS_DISABLED, .x = 58, .y = 130, .cx = 52, .cy = 11, .pszGroup = kRangeGroup},                       \
    {.nID = IDC_287_ROLLCLASS, .nKind = DLG_RADIO, .pszText = "Roll class",                                          \
     .pszTip = "Select borrowers by roll class", .dwStyle = WS_DISABLED | (RADIO_STYLE), .x = 112, .y = 130,        \
     .cx = 60, .cy = 11, .pszGroup = kRangeGroup},                                                                   \
    {.nID = IDC_287_SCHYEAR, .nKind = DLG_RADIO, .pszText = "Scholastic year",                                       \
     .pszTip = "Select borrowers by scholastic year", .dwStyle = WS_DISABLED | (RADIO_STYLE), .x = 174, .y = 130,  \
     .cx = 78, .cy = 11, .pszGroup = kRangeGroup},                                                                   \
    {.nID = IDC_287_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .pszTip = FROM_TIP, .dwStyle = WS_DISABLED, .x = 12,         \
     .y = 150, .cx = 24, .cy = 9, .pszGroup = kRangeGroup},                                                          \
    {.nID = IDC_287_FROM, .nKind = DLG_EDIT, .pszTip = "The lower limit for selection of borrowers",                 \
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 38, .y = 148, .cx = 92, .cy = 13, .pszGroup = kRangeGroup},       \
    {.nID = IDC_287_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .pszTip = TO_TIP, .dwStyle = WS_DISABLED, .x = 136, .y = 150, \
     .cx = 16, .cy = 9, .pszGroup = kRangeGroup},                                                                    \
    {.nID = IDC_287_TO, .nKind = DLG_EDIT, .pszTip = "The upper limit for selection of borrowers",                   \
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 154, .y = 148, .cx = 94, .cy = 13, .pszGroup = kRangeGroup},      \
    {.nID = IDC_287_EXPIRY, .nKind = DLG_DATEEDIT, .pszText = "Expiry date",                                         \
     .pszTip = "Expiry date to appear on borrower cards", .x = 62, .y = 176, .cx = 60, .cy = 13, .nLabelCx = 56},   \
    {.nID = IDC_287_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output report now",                 \
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON | WS_DISABLED, .x = 6, .y = 198, .cx = 60, .cy = 15},                    \
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 70, .y = 198, .cx = 60,   \
     .cy = 15},                                                                                                      \
    {.nID = IDC_287_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 134, .y = 198, .cx = 60,  \
     .cy = 15},

const DLGITEM s_aItems28701[] = {KEL287_ITEMS(0, nullptr, nullptr)};
const DLGITEM s_aItems28702[] = {KEL287_ITEMS(CTS_HIDDEN, "The lower limit for selection of borrowers",
                                              "The upper limit for selection of borrowers")};
#undef KEL287_ITEMS
// Static objects, so both templates are registered before a dialog can be constructed with either
// ID.
const CDlgTemplateReg s_reg28701(IDD_BCARD, "Borrower Cards: Circulation: Kel", s_aItems28701, 260, 220);
const CDlgTemplateReg s_reg28702(IDD_BCARD_SMALL, "Borrower Cards: Circulation: Kel", s_aItems28702, 260, 220);

// Matches an alias without regard to case; a null name matches nothing.
bool Is(const char* pszName, const char* pszAlias)
{
    return pszName && CText(pszName).CompareNoCase(pszAlias) == 0;
}

} // namespace

// The build flag picks the template, and both share one set of control IDs, so all the code below
// serves either. Where the two differ in behaviour, the handlers ask whether a control is visible
// instead of testing the build again.
CBorrowerCardRptDlg::CBorrowerCardRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg((CQorComponent::m_nCurrentBuild & kSmallCardBuild) ? IDD_BCARD_SMALL : IDD_BCARD, pParent,
                 kCardPrefix, "", 1, pPermission),
      m_pList(new CRollBorrowerTemp), m_pClasses(new CRollBorrowerTemp)
{
    MapCommand(IDC_287_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_287_ALL, BN_CLICKED, &CBorrowerCardRptDlg::OnAllBorrowers);
    MapCommand(IDC_287_RANGE, BN_CLICKED, &CBorrowerCardRptDlg::OnRange);
    MapCommand(IDC_287_NAME, BN_CLICKED, &CBorrowerCardRptDlg::OnName);
    // Barcode needs the same labels and enabled fields as Name. Which of the two was chosen is
    // read later from the radio group, not from the handler.
    MapCommand(IDC_287_BARCODE, BN_CLICKED, &CBorrowerCardRptDlg::OnName);
    MapCommand(IDC_287_ROLLCLASS, BN_CLICKED, &CBorrowerCardRptDlg::OnRollClass);
    MapCommand(IDC_287_SCHYEAR, BN_CLICKED, &CBorrowerCardRptDlg::OnScholasticYear);
    MapCommand(IDC_287_EXPIRY, EN_UPDATE, &CBorrowerCardRptDlg::OnUpdateExpiry);
    MapCommand(IDC_287_OFFSET, BN_CLICKED, &CBorrowerCardRptDlg::OnLabelOffset);

    AddView("LLOCATN", new CLLocatn);
    AddView(kCardAlias, new CBorrowerCardView);
    AddView("LBORRCAT", new CLBorrCat);
    AddView("LOVERFLW", new CLOverFlw);
    AddView("LLUCODES", new CLLucodes);
    AddView("LLUDBORR", new CLUdborr);
    // Stands in for the cards view when a card side does not suit the borrower's type; PreReport
    // restricts it so that it holds no record.
    AddView(kEmptyAlias, new CBorrName);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

// The class view goes first, because it reads the rows that m_pList holds and must not be open
// when that table is erased. The skip-label table exists only if a format asked for LABEL_SKIP,
// hence the test.
CBorrowerCardRptDlg::~CBorrowerCardRptDlg()
{
    if (m_pSkipLabels)
    {
        m_pSkipLabels->Close();
        (void)m_pSkipLabels->EraseTable(1);
    }
    m_pClasses.reset();
    m_pList->Close();
    (void)m_pList->EraseTable(1);
}

// Null when the view is missing or of another class, so callers test the result before use.
CBorrowerCardView* CBorrowerCardRptDlg::GetCardView()
{
    return dynamic_cast<CBorrowerCardView*>(GetView(kCardAlias));
}

void CBorrowerCardRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_287_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_287_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_287_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_287_STUDENT, m_cStudent);
    DDX_Control(pDX, IDC_287_STAFF, m_cStaff);
    DDX_Control(pDX, IDC_287_EXTERNAL, m_cExternal);
    DDX_Control(pDX, IDC_287_INSTITUTION, m_cInstitution);
    DDX_Control(pDX, IDC_287_ALL, m_cAll);
    DDX_Control(pDX, IDC_287_RANGE, m_cRange);
    DDX_Control(pDX, IDC_287_NAME, m_cName);
    DDX_Control(pDX, IDC_287_BARCODE, m_cBarcode);
    DDX_Control(pDX, IDC_287_ROLLCLASS, m_cRollClass);
    DDX_Control(pDX, IDC_287_SCHYEAR, m_cScholasticYear);
    DDX_Control(pDX, IDC_287_FROM_LABEL, m_cFromLabel);
    DDX_Control(pDX, IDC_287_TO_LABEL, m_cToLabel);
    DDX_Control(pDX, IDC_287_FROM, m_cFrom);
    DDX_Control(pDX, IDC_287_TO, m_cTo);
    DDX_Control(pDX, IDC_287_EXPIRY, m_cExpiry);
    DDX_Control(pDX, IDC_287_OFFSET, m_cOffset);
    DDX_Control(pDX, IDC_287_SKIP, m_cSkip);
    DDX_Control(pDX, IDC_287_SPIN, m_cSpin);
    // The index follows the order of the radios from the one with WS_GROUP: 0 is All, 1 is Range
    // and -1 is no choice.
    DDX_Radio(pDX, IDC_287_ALL, m_nBorrowers);
    // Counted the same way: 0 Name, 1 Barcode, 2 Roll class, 3 Scholastic year. PreReport hands
    // this number to the view's SetRange, so reordering the radios in the template would change
    // which field is compared.
    DDX_Radio(pDX, IDC_287_NAME, m_nRangeType);
}

// Creates the temporary list before the base class sets up the dialog, since the class-list
// formats cannot work without it. If that fails, the user is told and the dialog ends with code 3.
int CBorrowerCardRptDlg::InitDialog()
{
    if (!m_pList->CreateView())
    {
        MessageBoxA(CText(IDS_287_NO_TEMP, true), CText(IDS_287_CAPTION, true), MB_OK | MB_ICONSTOP);
        EndDialog(3);
        return 0;
    }
    if (CReportDlg::InitDialog())
    {
        m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
        m_cOffset.SendMessage(BM_SETIMAGE, IMAGE_ICON,
                              reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_LABEL_OFFSET")));
        // Two digits agree with the spin range of 0 to 99 set below.
        m_cSkip.LimitText(2);
        m_cSkip.CWnd::EnableWindow(FALSE);
        m_cSpin.CWnd::EnableWindow(FALSE);
        m_cSpin.SetBuddy(&m_cSkip);
        m_cSpin.SetRange(0, 99);
        m_cSpin.SetPos(0);
    }
    const int bOpen = m_pClasses->MustUse(0, 1);
    // Only the class view is made unique; m_pList keeps a row for every borrower, which the
    // per-class name lists need.
    m_pClasses->SetUnique(30);
    return bOpen;
}

CText CBorrowerCardRptDlg::EditText(const CEdit& edit) const
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

// Turns off everything that belongs to a range but leaves the typed bounds in place. PostReport
// calls it too, to bring the cleared dialog back to its starting state.
void CBorrowerCardRptDlg::OnAllBorrowers()
{
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cFromLabel, &m_cFrom, &m_cToLabel, &m_cTo, &m_cName,
                                                               &m_cBarcode, &m_cRollClass, &m_cScholasticYear})
        pControl->CWnd::EnableWindow(FALSE);
}

void CBorrowerCardRptDlg::OnRange()
{
    m_cName.CWnd::EnableWindow(TRUE);
    m_cBarcode.CWnd::EnableWindow(TRUE);
    // In the smaller template this radio is hidden, so it stays disabled and cannot be reached
    // from the keyboard.
    m_cRollClass.CWnd::EnableWindow(m_cRollClass.IsWindowVisible());
    m_cScholasticYear.CWnd::EnableWindow(m_cScholasticYear.IsWindowVisible());
    // Reads the controls first so that m_nBorrowers holds the Range choice just made; otherwise
    // the UpdateData(FALSE) below would put back the older value and undo the click.
    UpdateData(TRUE);
    m_nRangeType = 0;
    UpdateData(FALSE);
    // Setting a radio from code sends no BN_CLICKED, so the handler for the preselected Name radio
    // is called directly.
    OnName();
}

// Puts the standard wording on both labels, then leaves the enabling and the focus to
// OnScholasticYear.
void CBorrowerCardRptDlg::OnName()
{
    m_cFromLabel.SetWindowText(CText(IDS_287_FROM, true).c_str());
    m_cToLabel.SetWindowText(CText(IDS_287_TO, true).c_str());
    OnScholasticYear();
}

// Cuts a From value longer than ten characters to its first ten, so "ABCDEFGHIJKL" becomes
// "ABCDEFGHIJ", then goes on as for a name.
void CBorrowerCardRptDlg::OnRollClass()
{
    const CText strFrom = EditText(m_cFrom);
    if (strFrom.GetLength() > 10)
        m_cFrom.SetWindowText(strFrom.Left(10).c_str());
    OnName();
}

// The common last step of all four range kinds, reached directly or through OnName. The fields are
// enabled before SetFocus because a disabled window cannot take the focus.
void CBorrowerCardRptDlg::OnScholasticYear()
{
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cFromLabel, &m_cFrom, &m_cToLabel, &m_cTo})
        pControl->CWnd::EnableWindow(TRUE);
    m_cToLabel.ShowWindow(SW_SHOW);
    m_cTo.ShowWindow(SW_SHOW);
    m_cFrom.SetFocus();
}

// Lets the count and its arrows follow the toggle. It runs on a click and also on the command that
// PostReport sends after releasing the toggle.
void CBorrowerCardRptDlg::OnLabelOffset()
{
    const bool bOn = IsChecked(m_cOffset);
    m_cSkip.CWnd::EnableWindow(bOn);
    m_cSpin.CWnd::EnableWindow(bOn);
}

// Switches the whole dialog off and on again. Switching on does not enable everything: each
// dependent control is worked out again from the choices that govern it, so a field that was
// unavailable before stays so.
void CBorrowerCardRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    // The Student box speaks for all four type boxes: if it is hidden, they all stay disabled.
    const bool bTypes = b && m_cStudent.IsWindowVisible();
    for (CButton* pBox : {&m_cStudent, &m_cStaff, &m_cExternal, &m_cInstitution})
        pBox->CWnd::EnableWindow(bTypes);
    m_cAll.CWnd::EnableWindow(b);
    m_cRange.CWnd::EnableWindow(b);
    m_cExpiry.CWnd::EnableWindow(b);
    const bool bRange = b && IsChecked(m_cRange);
    m_cFrom.CWnd::EnableWindow(bRange);
    m_cTo.CWnd::EnableWindow(bRange);
    m_cOffset.CWnd::EnableWindow(b);
    // Must come after the toggle itself has been switched, because its new state is part of the
    // test. With bEnable 0 the toggle is disabled, and the count and arrows therefore go off as
    // well.
    const bool bSkip = m_cOffset.IsWindowEnabled() && IsChecked(m_cOffset);
    m_cSkip.CWnd::EnableWindow(bSkip);
    m_cSpin.CWnd::EnableWindow(bSkip);
    // Only an enabled Print button is touched, so this can turn it off while busy but does not
    // turn on one that still lacks answers.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Collects what is still unanswered, starting from the base class's needs for the format, and lets
// EnablePrint act on the result. The single results are dropped because needs gathers them; only
// the All or Range answer also decides whether bounds are asked for.
void CBorrowerCardRptDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(!m_cStudent.IsWindowVisible() || IsChecked(m_cStudent) || IsChecked(m_cStaff) ||
                         IsChecked(m_cExternal) || IsChecked(m_cInstitution),
                     {IDC_287_STUDENT, IDC_287_STAFF, IDC_287_EXTERNAL, IDC_287_INSTITUTION});
    // One bound is enough: with only From given, PreReport copies it to To.
    if (needs.Need(IsChecked(m_cAll) || IsChecked(m_cRange), {IDC_287_ALL, IDC_287_RANGE}) && IsChecked(m_cRange))
        (void)needs.Need(!EditText(m_cFrom).IsEmpty() || !EditText(m_cTo).IsEmpty(), {IDC_287_FROM, IDC_287_TO});
    CDate expiry;
    (void)m_cExpiry.GetWindowText(expiry);
    (void)needs.Need(!expiry.IsEmpty(), {IDC_287_EXPIRY});
    EnablePrint(m_cPrint, needs);
}

// Carries the dialog's answers over to the cards view before the base class starts the report. It
// clears what an earlier run left behind, sets key bounds, borrower types, range and gender, and
// only then calls the base. A false return stops the report.
bool CBorrowerCardRptDlg::PreReport()
{
    if (CDBViewOuter* pEmpty = GetView(kEmptyAlias))
    {
        // The lower bound lies above the upper one, so no record can qualify and the view is empty
        // on purpose.
        pEmpty->SetRestrictTo("Z", "A");
        pEmpty->GoTo(-1);
    }
    // Drops the class prefix that a per-class name list may have left on the list.
    m_pList->SetKeyPrefix(0, nullptr);
    CBorrowerCardView* pView = GetCardView();
    if (!pView)
        return false;
    const CText strFrom = EditText(m_cFrom);
    CText strTo = EditText(m_cTo);
    CDate expiry;
    (void)m_cExpiry.GetWindowText(expiry);
    const bool bRange = IsChecked(m_cRange);
    // An empty To means a single value: From "7" alone becomes the range "7" to "7". The copy is
    // also written to the control so that the user sees the range in use.
    if (bRange && strTo.IsEmpty())
    {
        strTo = strFrom;
        m_cTo.SetWindowText(strTo.c_str());
    }
    // Brings m_nRangeType up to date; the choice of key bounds just below depends on it.
    UpdateData(TRUE);
    // Only a name range can be narrowed by key here. For all borrowers and for the other three
    // kinds the key bounds are opened, and SetRange below does the selecting.
    if (!bRange || m_nRangeType != 0)
        pView->SetRestrictTo("", nullptr);
    else
    {
        // The upper bound without the key's padding: a bound compares on its
        // own length, so it admits every name that begins with To (the
        // padded key of a surname alone would end before its given names).
        std::string strUpper = pView->Key(strTo.c_str()).str();
        // If the key is all blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // bound simply becomes empty.
        strUpper.erase(strUpper.find_last_not_of(' ') + 1);
        pView->SetRestrictTo(pView->Key(strFrom.c_str()).c_str(), strUpper.c_str());
    }
    // With the type boxes hidden the user has no way to choose, so every type is let in.
    const bool bAllTypes = !m_cStudent.IsWindowVisible();
    pView->SetBorrowerTypes(bAllTypes || IsChecked(m_cStudent), bAllTypes || IsChecked(m_cStaff),
                            bAllTypes || IsChecked(m_cExternal), bAllTypes || IsChecked(m_cInstitution));
    pView->SetExpiryDate(expiry);
    if (IsChecked(m_cAll))
        pView->SetRange(0, "", "");
    else
        pView->SetRange(m_nRangeType, strFrom.c_str(), strTo.c_str());
    // Both genders again, since MALE_ONLY, FEMALE_ONLY or a class list may have narrowed the view
    // in an earlier run.
    pView->SetGender(true, true);
    pView->SetFilterActive(1);
    // The engine's own switch, so that PassFilter is asked at all.
    pView->CDBViewFilter::SetFilterActive(true);
    pView->SetAbortPtr(GetAbortPtr());
    if (!CReportDlg::PreReport())
        return false;
    // Expiry date and skip count are kept for the length of the run, so that Retrieve and
    // GetDBFile answer from these copies and not from controls that may change. With the offset
    // toggle off the count is 0, whatever the edit still shows; an empty edit also gives 0.
    m_strRunExpiry = expiry.IsEmpty() ? CText() : expiry.Export(-2);
    m_nRunSkip = IsChecked(m_cOffset) ? std::atoi(EditText(m_cSkip).c_str()) : 0;
    FixRunAnswers();
    return true;
}

// Empties the dialog for the next report, so that no answer is carried over unnoticed, and opens
// the cards view again by lifting its upper bound and its filter. The base class finishes last.
void CBorrowerCardRptDlg::PostReport()
{
    m_cExpiry.SetWindowText(CDate());
    for (CButton* pBox : {&m_cStudent, &m_cStaff, &m_cExternal, &m_cInstitution})
        pBox->SetCheck(BST_UNCHECKED);
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cOffset.SetCheck(BST_UNCHECKED);
    m_cSpin.SetPos(0);
    // SetCheck sends no click, so the command is sent by hand to make OnLabelOffset disable the
    // count and its arrows.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_287_OFFSET, BN_CLICKED), 0);
    // Index -1 selects no radio in either group; UpdateData(FALSE) then shows that on screen.
    m_nBorrowers = -1;
    m_nRangeType = -1;
    UpdateData(FALSE);
    OnAllBorrowers();
    if (CBorrowerCardView* pView = GetCardView())
    {
        pView->SetRestrictTo(pView->Key("").c_str(), nullptr);
        pView->SetGender(true, true);
        pView->SetFilterActive(0);
    }
    CReportDlg::PostReport();
}

// Chooses the view for one side of a card by the first letter of the current borrower's INTEXT.
// For a borrower whose INTEXT starts with F, STAFFFRONT gets the cards view and STUDENTFRONT the
// empty one. The comparison respects case, and an empty INTEXT suits no type.
CDBViewOuter* CBorrowerCardRptDlg::CardFor(char cType)
{
    CDBViewOuter* pView = GetView(kCardAlias);
    const CText strType = pView ? pView->GetString("INTEXT", 0) : CText();
    return !strType.IsEmpty() && strType.str()[0] == cType ? CReportDlg::GetDBFile(kCardAlias)
                                                           : CReportDlg::GetDBFile(kEmptyAlias);
}

// Rebuilds the temporary list from the borrowers that the cards view currently lets through, so
// bounds and gender must be set beforehand. It walks the view to its end and leaves it there.
// Without a cards view the list is just empty.
CDBViewOuter* CBorrowerCardRptDlg::RefillList()
{
    m_pList->Zap();
    CDBViewOuter* pBorrowers = CReportDlg::GetDBFile(kCardAlias);
    if (pBorrowers)
        for (int bOn = pBorrowers->GoTop(); bOn; bOn = pBorrowers->Skip(1))
        {
            // A row that cannot be appended is left out; the loop still moves on to the next
            // borrower.
            if (!m_pList->AppendBlank())
                continue;
            (void)m_pList->Lock(1, -1);
            m_pList->Replace("ROLLDESC", pBorrowers->GetString("LRoll->DESC", 1).c_str());
            m_pList->Replace("SURNAME", pBorrowers->GetString("SURNAME", 1).c_str());
            m_pList->Replace("GIVENNAME", pBorrowers->GetString("GIVENNAME", 1).c_str());
            m_pList->Replace("BORRCODE", pBorrowers->GetString("BARCODE", 1).c_str());
            // The fields are written back while the row is still locked.
            m_pList->ReplaceRecord();
            m_pList->Unlock(-1);
        }
    return m_pList.get();
}

// Prepares the class lists for one gender: the old prefix is removed, the view filtered and the
// list refilled, in that order, because RefillList copies only what the filter passes. The caller
// gets the class view to walk, while m_pList supplies the names of each class afterwards.
CDBViewOuter* CBorrowerCardRptDlg::ClassList(bool bMale)
{
    m_pList->SetKeyPrefix(0, nullptr);
    if (auto* pView = dynamic_cast<CBorrowerCardView*>(CReportDlg::GetDBFile(kCardAlias)))
    {
        pView->SetGender(bMale, !bMale);
        pView->SetFilterActive(1);
    }
    (void)RefillList();
    return m_pClasses.get();
}

// Answers the names a format uses for its data. The base class's views come first, and the names
// below are worked out on request, some of them refilling tables or changing the filter as they do
// so. An unknown name gives null.
CDBViewOuter* CBorrowerCardRptDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (Is(pszName, "STUDENTFRONT") || Is(pszName, "STUDENTBACK"))
        return CardFor('D');
    if (Is(pszName, "STAFFFRONT") || Is(pszName, "STAFFBACK"))
        return CardFor('F');
    if (Is(pszName, "EXTERNALFRONT") || Is(pszName, "EXTERNALBACK"))
        return CardFor('E');
    if (Is(pszName, "INSTITUTIONFRONT") || Is(pszName, "INSTITUTIONBACK"))
        return CardFor('I');
    if (Is(pszName, "LABEL_SKIP"))
    {
        // The table is created at the first request only, as many formats may not need it.
        if (!m_pSkipLabels)
        {
            m_pSkipLabels = std::make_unique<CLSkipLabelTemp>();
            if (!m_pSkipLabels->CreateView())
                return nullptr;
        }
        // During a run the count fixed by PreReport applies; outside one the controls are read, so
        // a pressed toggle with "5" gives 5 and a released one gives 0.
        const int nSkip = InRun() ? m_nRunSkip : IsChecked(m_cOffset) ? std::atoi(EditText(m_cSkip).c_str()) : 0;
        return m_pSkipLabels->GetSkipLabelCDB(nSkip);
    }
    if (Is(pszName, "ROLLBORRNAME"))
        return RefillList();
    if (Is(pszName, "ROLLCLASS_MALE_ONLY") || Is(pszName, "ROLLCLASS_FEMALE_ONLY"))
        return ClassList(Is(pszName, "ROLLCLASS_MALE_ONLY"));
    if (Is(pszName, "ROLLBORRNAME_MALE_ONLY") || Is(pszName, "ROLLBORRNAME_FEMALE_ONLY"))
    {
        // Narrows the list to the class at which m_pClasses now stands, so the matching ROLLCLASS
        // name must have been asked for first. That request already limited the rows to one
        // gender, which is why both names can share this code.
        m_pList->SetKeyPrefix(0, m_pClasses->GetString("ROLLDESC", 0).c_str());
        return m_pList.get();
    }
    return nullptr;
}

// Works out a year from the digit that ends the name, where 1 means the current year. With SCHYEAR
// 10 in 2024, digit 3 gives scholastic year 10 + 3 - 1 = 12 and calendar year 2026. Digit 4 would
// give 13, past the last year, so both forms return empty text.
CText CBorrowerCardRptDlg::YearsAhead(const char* pszName, bool bCalendar)
{
    CDBViewOuter* pView = GetView(kCardAlias);
    if (!pView)
        return CText();
    // The lengths of "CALENDAR_YEAR_" and "SCHOLASTIC_YEAR_". Just one character after the prefix
    // is read, and anything but a digit counts as 0.
    const size_t nPrefix = bCalendar ? 14 : 16;
    const char c = std::strlen(pszName) > nPrefix ? pszName[nPrefix] : '\0';
    const int n = c >= '0' && c <= '9' ? c - '0' : 0;
    const std::string strYear = pView->GetString("SCHYEAR", 1).str();
    bool bNumber = !strYear.empty();
    for (char ch : strYear)
        bNumber = bNumber && ch >= '0' && ch <= '9';
    // A SCHYEAR that is empty or not purely digits counts as 0. The limit then cannot apply, as
    // the highest digit gives 9 + 0 - 1 = 8.
    const int d = bNumber ? std::atoi(strYear.c_str()) : 0;
    if (d > 12 || n + d - 1 > 12)
        return CText();
    const int nValue = bCalendar ? CDate::GetSysDate().GetYear() + n - 1 : n + d - 1;
    return CText(std::to_string(nValue));
}

// Supplies the texts that a format asks for by name and passes unknown names to the base class.
// Unlike the names in GetDBFile, these must match in case.
CText CBorrowerCardRptDlg::Retrieve(const char* pszName)
{
    // A null name is dealt with first because strcmp must not be given one.
    if (!pszName)
        return CReportDlg::Retrieve(pszName);
    if (std::strcmp(pszName, "CREST_IMAGE_NAME") == 0)
        return CText(".\\IMAGE\\CREST.BMP");
    if (std::strcmp(pszName, "EXPIRYDATE") == 0)
    {
        // Uses the date fixed by PreReport, so all cards of a run carry the same one.
        if (InRun())
            return m_strRunExpiry;
        CDate expiry;
        (void)m_cExpiry.GetWindowText(expiry);
        return expiry.IsEmpty() ? CText() : expiry.Export(-2);
    }
    // These two names act as commands: asking for one narrows the cards view to that gender and
    // yields empty text. The filter stays that way until another request or PreReport or
    // PostReport resets it.
    const bool bFemale = std::strcmp(pszName, "FEMALE_ONLY") == 0;
    if (bFemale || std::strcmp(pszName, "MALE_ONLY") == 0)
    {
        if (auto* pView = dynamic_cast<CBorrowerCardView*>(GetDBFile(kCardAlias)))
        {
            pView->SetGender(!bFemale, bFemale);
            pView->SetFilterActive(1);
        }
        return CText();
    }
    if (std::strncmp(pszName, "CALENDAR_YEAR_", 14) == 0)
        return YearsAhead(pszName, true);
    if (std::strncmp(pszName, "SCHOLASTIC_YEAR_", 16) == 0)
        return YearsAhead(pszName, false);
    return CReportDlg::Retrieve(pszName);
}
