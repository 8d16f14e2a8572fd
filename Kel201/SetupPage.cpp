/*
 * Runs the setup tab of a periodical: it shows and edits the formula, frequency and numbering, and
 * generates the expected issues from them. ShowRecord fills the boxes from the parent's view and
 * ends in SetControls, which enables them by mode; CheckEntries and WriteEntries take the boxes
 * back to the view. OnGenerate locks the periodical, lists the issues through CIssueSchedule and
 * pumps messages until OnAccept or OnReject sets a flag, and then WriteAccepted stores an accepted
 * list. m_bGenerating stays set for that whole wait and keeps ShowRecord, CanGenerate and
 * SetControls from disturbing it.
 */
#include "SetupPage.h"

#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/RecordLock.h"
#include "win/Wnd.h"

#include <algorithm>
#include <memory>

namespace
{

// Slot i of the weekday row and slot i of the month-day row have the same place in the template,
// so only one row may be visible at a time. ShowArrivalDays hides all ten combos before it shows
// any.
constexpr int aWeekdayIDs[5] = {1103, 1108, 1109, 1110, 1111};
constexpr int aMonthDayIDs[5] = {1114, 1115, 1116, 1117, 1118};
constexpr int kDescriptionBytes = 50;  // DESC of the issue table
constexpr int kListTabStop = 120;      // dialog units

constexpr const char* kGroupArrive = "Issues arrive on";
constexpr const char* kGroupGenerate = "Generation";

// A placed template in two columns, so that the page and the details
// dialog around it fit the screen.
#define KEL201_DAY(id, i) {.nID = id, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST | CTS_HIDDEN, \
                           .x = 10 + 40 * (i), .y = 142, .cx = 39, .cy = 12}
// Pass a y 2 units more than that of the box beside it, so that text and box line up: the volume
// caption is at 14, its box at 12.
#define KEL201_LABEL(id, text, yy) {.nID = id, .nKind = DLG_STATIC, .pszText = text, .x = 224, .y = yy, .cx = 112, .cy = 10}

// The list and its three buttons start disabled, and the arrival combos with their group start
// hidden, until the code finds a use for them. The units box takes two digits, so up to 99 can be
// typed; the limit of 5 issues per unit is left to CheckEntries.
const DLGITEM s_aSetupItems[] = {
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Issue description", .x = 4, .y = 2, .cx = 210, .cy = 56},
    {.nID = IDC_SETUP_FORMULA, .nKind = DLG_EDIT, .pszText = "Formula",
     .pszTip = "The formula from which issue descriptions are built", .dwStyle = ES_AUTOHSCROLL, .x = 48, .y = 12,
     .cx = 162, .cy = 12, .nLimit = 60, .nLabelCx = 38},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Effective length of issue descriptions:", .x = 10, .y = 28,
     .cx = 172, .cy = 10},
    {.nID = IDC_SETUP_EFFECTIVE_LENGTH, .nKind = DLG_STATIC, .pszText = "", .x = 184, .y = 28, .cx = 24, .cy = 10},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "(limit 50)", .x = 160, .y = 42, .cx = 48, .cy = 10},
    {.nID = IDC_SETUP_VARIABLE, .nKind = DLG_BUTTON, .pszText = "&Variable", .pszTip = "Insert a variable", .x = 10,
     .y = 39, .cx = 50, .cy = 14},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Frequency", .x = 4, .y = 62, .cx = 210, .cy = 62},
    {.nID = IDC_SETUP_UNIT, .nKind = DLG_COMBO, .pszText = "Unit of time", .dwStyle = CBS_DROPDOWNLIST, .x = 70,
     .y = 72, .cx = 140, .cy = 12, .nLabelCx = 58},
    {.nID = IDC_SETUP_UNITS_BETWEEN, .nKind = DLG_RADIO, .pszText = "Units between issues", .dwStyle = WS_GROUP,
     .x = 10, .y = 88, .cx = 100, .cy = 10},
    {.nID = IDC_SETUP_ISSUES_PER_UNIT, .nKind = DLG_RADIO, .pszText = "Issues per unit", .x = 114, .y = 88, .cx = 96,
     .cy = 10},
    {.nID = IDC_SETUP_UNITS_LABEL, .nKind = DLG_STATIC, .pszText = "Units between issues", .x = 10, .y = 106,
     .cx = 120, .cy = 10},
    {.nID = IDC_SETUP_UNITS, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 134, .y = 104, .cx = 30, .cy = 12, .nLimit = 2},
    {.nID = IDC_SETUP_ARRIVE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kGroupArrive, .dwStyle = CTS_HIDDEN, .x = 4,
     .y = 128, .cx = 210, .cy = 34},
    KEL201_DAY(1103, 0), KEL201_DAY(1108, 1), KEL201_DAY(1109, 2), KEL201_DAY(1110, 3), KEL201_DAY(1111, 4),
    KEL201_DAY(1114, 0), KEL201_DAY(1115, 1), KEL201_DAY(1116, 2), KEL201_DAY(1117, 3), KEL201_DAY(1118, 4),
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Numbering", .x = 218, .y = 2, .cx = 188, .cy = 68},
    KEL201_LABEL(IDC_SETUP_VOLUME_LABEL, "Initial volume", 14),
    {.nID = IDC_SETUP_VOLUME, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 338, .y = 12, .cx = 62, .cy = 12, .nLimit = 9},
    KEL201_LABEL(IDC_SETUP_FOLIO_LABEL, "Initial folio", 28),
    {.nID = IDC_SETUP_FOLIO, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 338, .y = 26, .cx = 62, .cy = 12, .nLimit = 9},
    KEL201_LABEL(IDC_SETUP_CHANGE_DATE_LABEL, "Date volume/folio changes", 42),
    {.nID = IDC_SETUP_CHANGE_DATE, .nKind = DLG_DATEEDIT, .x = 338, .y = 40, .cx = 62, .cy = 12},
    KEL201_LABEL(IDC_SETUP_NEXT_ISSUE_LABEL, "Next Issue Number", 56),
    {.nID = IDC_SETUP_NEXT_ISSUE, .nKind = DLG_EDIT, .dwStyle = ES_NUMBER, .x = 338, .y = 54, .cx = 62, .cy = 12,
     .nLimit = 9},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = kGroupGenerate, .x = 218, .y = 74, .cx = 188, .cy = 134},
    KEL201_LABEL(IDC_SETUP_START_LABEL, "Start date", 86),
    {.nID = IDC_SETUP_START, .nKind = DLG_DATEEDIT, .x = 338, .y = 84, .cx = 62, .cy = 12},
    KEL201_LABEL(IDC_SETUP_UP_TO_LABEL, "Generate up to", 100),
    {.nID = IDC_SETUP_UP_TO, .nKind = DLG_DATEEDIT, .x = 338, .y = 98, .cx = 62, .cy = 12},
    {.nID = IDC_SETUP_LIST, .nKind = DLG_LISTBOX, .pszTip = "The issues that will be generated",
     .dwStyle = LBS_USETABSTOPS | WS_VSCROLL | WS_DISABLED, .x = 224, .y = 114, .cx = 176, .cy = 72},
    {.nID = IDC_SETUP_GENERATE, .nKind = DLG_BUTTON, .pszText = "&Generate", .pszTip = "Generate the expected issues",
     .dwStyle = WS_DISABLED, .x = 224, .y = 190, .cx = 56, .cy = 14},
    {.nID = IDC_SETUP_ACCEPT, .nKind = DLG_BUTTON, .pszText = "A&ccept", .pszTip = "Write the generated issues",
     .dwStyle = WS_DISABLED, .x = 284, .y = 190, .cx = 56, .cy = 14},
    {.nID = IDC_SETUP_REJECT, .nKind = DLG_BUTTON, .pszText = "&Reject", .pszTip = "Discard the generated issues",
     .dwStyle = WS_DISABLED, .x = 344, .y = 190, .cx = 56, .cy = 14},
};
// The size must cover the lowest and rightmost group box: 218 + 188 = 406 of the 410 units across,
// and 74 + 134 = 208 of the 210 down. A control placed further out needs a larger page.
const CDlgTemplateReg s_regSetup(IDD_SETUP_PAGE, "Setup", s_aSetupItems, 410, 210);

const DLGITEM s_aVariableItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the variable to insert",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regVariable(IDD_FIND_VARIABLE, "Find Variable: Set: Periodical: Periodicals: Kel",
                                    s_aVariableItems);

CText Trimmed(const CText& str)
{
    return str.AllTrim();
}

// Label 1106 from a text "caption\ntip": the caption shown, the tip its tooltip.
void SetUnitsLabel(CQorDlg& page, UINT nTextID)
{
    const std::string strText = CText(nTextID, true).str();
    // Without a line break nBreak is npos, and substr(0, npos) gives the whole text as the
    // caption. The tip is then set to an empty text, so that one from an earlier call does not
    // stay behind.
    const std::size_t nBreak = strText.find('\n');
    page.SetDlgItemText(IDC_SETUP_UNITS_LABEL, strText.substr(0, nBreak).c_str());
    if (auto* pLabel = dynamic_cast<CCtrlWnd*>(page.GetDlgItem(IDC_SETUP_UNITS_LABEL)))
        pLabel->SetToolTip(nBreak == std::string::npos ? "" : strText.substr(nBreak + 1).c_str());
}

} // namespace

CSetupPage::CSetupPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton)
    : CQorDlg(IDD_SETUP_PAGE, pParent, 2, pParent ? pParent->GetPermission() : nullptr, nTab, pButton),
      m_pDetails(pParent)
{
    MapCommand(IDC_SETUP_VARIABLE, BN_CLICKED, &CSetupPage::OnVariable);
    MapCommand(IDC_SETUP_GENERATE, BN_CLICKED, &CSetupPage::OnGenerate);
    MapCommand(IDC_SETUP_ACCEPT, BN_CLICKED, &CSetupPage::OnAccept);
    MapCommand(IDC_SETUP_REJECT, BN_CLICKED, &CSetupPage::OnReject);
    MapCommand(IDC_SETUP_UNITS_BETWEEN, BN_CLICKED, &CSetupPage::OnUnitsBetween);
    MapCommand(IDC_SETUP_ISSUES_PER_UNIT, BN_CLICKED, &CSetupPage::OnIssuesPerUnit);
    MapCommand(IDC_SETUP_UNIT, CBN_SELCHANGE, &CSetupPage::OnUnitOfTime);
    MapCommand(IDC_SETUP_UNITS, EN_CHANGE, &CSetupPage::OnUnitsChange);
    // Windows sends EN_UPDATE once the text has changed and before it is drawn, so the handler
    // already reads the new content of the box.
    for (int nID : {IDC_SETUP_FORMULA, IDC_SETUP_NEXT_ISSUE, IDC_SETUP_VOLUME, IDC_SETUP_FOLIO})
        MapCommand(nID, EN_UPDATE, &CSetupPage::OnTextUpdate);
    // Three date boxes share one handler, so the lambda passes the control id on to tell it which
    // box has changed.
    for (int nID : {IDC_SETUP_START, IDC_SETUP_UP_TO, IDC_SETUP_CHANGE_DATE})
        AddCommand(nID, nID, EN_UPDATE, [this](UINT n) { OnDateUpdate(n); });
}

CSetupPage::~CSetupPage() = default;

void CSetupPage::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SETUP_FORMULA, m_edFormula);
    DDX_Control(pDX, IDC_SETUP_UNIT, m_cbUnit);
    for (int i = 0; i < 5; ++i)
    {
        DDX_Control(pDX, aWeekdayIDs[i], m_aWeekdays[i]);
        DDX_Control(pDX, aMonthDayIDs[i], m_aMonthDays[i]);
    }
    DDX_Control(pDX, IDC_SETUP_CHANGE_DATE, m_edChangeDate);
    DDX_Control(pDX, IDC_SETUP_START, m_edStart);
    DDX_Control(pDX, IDC_SETUP_UP_TO, m_edUpTo);
    DDX_Control(pDX, IDC_SETUP_LIST, m_lbIssues);
}

int CSetupPage::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The page cannot work without these three tables. The test stops at the first one that fails
    // to open, and the dialog then reports failure before any combo is filled.
    if (!m_pervar.Use(1, 1) || !m_issues.Use(1, 1) || !m_persub.Use(1, 1))
        return 0;
    // A library without formula variables gets the ones the builder knows.
    (void)CIssueSchedule::EnsureVariables(m_pervar);
    // The width of the FORMULA field replaces the fixed limit of 60 in the template, so nothing
    // longer than the table can hold is typed.
    if (CDBViewOuter* pView = Details() ? Details()->GetView() : nullptr)
        m_edFormula.LimitText(pView->GetFieldLength("FORMULA"));
    SetUnitsLabel(*this, IDS_201_UNITS_BETWEEN);
    // The two radio ids are passed as a range here and wherever the choice is changed, so they
    // must stay in this order with no other control's id between them.
    CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT, IDC_SETUP_UNITS_BETWEEN);
    m_cbUnit.Fill();
    for (int i = 0; i < 5; ++i)
    {
        m_aWeekdays[i].Fill();
        m_aMonthDays[i].Fill();
    }
    const int aStops[] = {kListTabStop};
    // A generated line is a description, a tab and the receiver. The stop puts the receivers in a
    // column of their own.
    m_lbIssues.SetTabStops(1, aStops);
    m_lbIssues.SetHeadings(CText(IDS_201_HEAD_GENERATED, true).c_str());
    return 1;
}

void CSetupPage::PostInitDialog()
{
    CQorDlg::PostInitDialog();
}

int CSetupPage::Mode() const
{
    // A page without a parent counts as empty, which keeps callers that test the mode away from a
    // view that is not there.
    return Details() ? Details()->GetState() : CFileMainDlg::StateEmpty;
}

// ---- formula -------------------------------------------------------------------------

CIssueSchedule::FindVariable CSetupPage::VariableLookup()
{
    // The lambda keeps the page pointer and moves the current record of m_pervar. Use it only
    // while the page lives, and do not expect that table to stand on the same record afterwards.
    return [this](const CText& strCode, long& nLength) {
        if (!m_pervar.IsOpen() || !m_pervar.Seek(m_pervar.Key(strCode.c_str())))
            return false;
        // The seek alone is not taken as proof: only a record whose CODE equals the wanted code
        // gives a length. For anything else nLength stays as the caller set it.
        if (m_pervar.GetString("CODE", 0) != strCode)
            return false;
        nLength = m_pervar.GetLong("LENGTH");
        return true;
    };
}

SSeasonTexts CSetupPage::Seasons() const
{
    // The texts are handed over by position, so this order must match the one SSeasonTexts takes.
    return {CText(IDS_201_WINTER, true), CText(IDS_201_SPRING, true), CText(IDS_201_SUMMER, true),
            CText(IDS_201_AUTUMN, true)};
}

void CSetupPage::SplitFormula(const char* pszFormula, CFormulaTokens& aTokens)
{
    CIssueSchedule::SplitFormula(pszFormula, aTokens);
}

CText CSetupPage::BuildDescription(const CFormulaTokens& aTokens, const CDate& date, int nVolume, int nFolio,
                                   int nIssue)
{
    return CIssueSchedule::BuildDescription(aTokens, date, nVolume, nFolio, nIssue, VariableLookup(), Seasons());
}

int CSetupPage::EffectiveLength(const char* pszFormula)
{
    const int nLength = CIssueSchedule::EffectiveLength(pszFormula, VariableLookup());
    // Each call also rewrites the length shown on the page, which is why ShowRecord and
    // SetControls call this and drop the result. While the page is not open, only the number is
    // returned.
    if (IsOpen())
        SetDlgItemInt(IDC_SETUP_EFFECTIVE_LENGTH, nLength);
    return nLength;
}

bool CSetupPage::FormulaHasVariable(const char* pszName)
{
    // Reads the box and not the record, so a variable typed into the formula counts before it is
    // saved.
    return CIssueSchedule::FormulaHasVariable(GetDlgItemText(IDC_SETUP_FORMULA).c_str(), pszName);
}

CText CSetupPage::DayOrdinalSuffix(const CDate& date)
{
    return CIssueSchedule::DayOrdinalSuffix(date);
}

CText CSetupPage::NorthernSeason(const CDate& date)
{
    return CIssueSchedule::NorthernSeason(date, Seasons());
}

CText CSetupPage::SouthernSeason(const CDate& date)
{
    return CIssueSchedule::SouthernSeason(date, Seasons());
}

void CSetupPage::OnVariable()
{
    // The search runs on the view of the details dialog, so m_pervar, which VariableLookup uses,
    // keeps out of it.
    CLPervar& view = Details()->GetVariableView();
    (void)view.GoTop();
    CFindDlg find(IDD_FIND_VARIABLE, this, 1, nullptr);
    find.SetIndex(0, &view);
    find.SetListField("CODE_VARIABLE_TRANSLATE");
    find.SetHeadings(CText(IDS_201_HEAD_VARIABLES, true).c_str());
    find.SetSearchKeyLength(5);
    // The formula changes only if OK was pressed, a record was chosen and the view can go to it.
    // The GoTo is needed because the code is read from the current record just below.
    if (find.DoModal() == IDOK && find.GetSelectedRecNo() > 0 && view.GoTo(find.GetSelectedRecNo()))
    {
        // The variable goes to the end of the formula, wherever the caret was: "Vol. " with VOL
        // chosen becomes "Vol. <VOL>".
        const CText strFormula = GetDlgItemText(IDC_SETUP_FORMULA) + "<" + Trimmed(view.GetString("CODE")) + ">";
        SetDlgItemText(IDC_SETUP_FORMULA, strFormula.c_str());
    }
    GotoDlgCtrl(&m_edFormula);
    // Measured again because the text may have grown. Equal start and end put the caret behind the
    // last character with nothing selected, so further typing does not overwrite the formula.
    const int nEnd = GetDlgItemText(IDC_SETUP_FORMULA).GetLength();
    m_edFormula.SetSel(nEnd, nEnd);
    // A variable just inserted may switch on the volume, folio, change date or next issue box.
    SetControls(Mode());
}

// ---- schedule --------------------------------------------------------------------------

SIssueSetup CSetupPage::CurrentSetup(const char* pszUnit, int nUnits)
{
    SIssueSetup setup;
    // Only the first character of the unit code counts; a null or empty code becomes a blank.
    setup.cUnit = pszUnit && *pszUnit ? pszUnit[0] : ' ';
    setup.nUnits = nUnits;
    // Taken from the opposite radio button: whatever is not marked as units between issues counts
    // as issues per unit.
    setup.bPerUnit = IsDlgButtonChecked(IDC_SETUP_UNITS_BETWEEN) != BST_CHECKED;
    if (CDBViewOuter* pView = Details() ? Details()->GetView() : nullptr; pView && Mode() != CFileMainDlg::StateEmpty)
    {
        // The days come from the record and not from the combos, so a day that is chosen but not
        // yet saved has no effect on the schedule. UNIT1 alone tells whether days are set, because
        // WriteEntries sorts them and puts empty slots last.
        setup.bDaysSet = !pView->GetString("UNIT1").IsEmpty();
        for (int i = 0; i < 5; ++i)
        {
            const CText strName = CText("UNIT") + CText(std::to_string(i + 1));
            setup.aDays[i] = static_cast<int>(pView->GetString(strName.c_str()).AsLong());
        }
    }
    return setup;
}

CDate CSetupPage::AlignToArrivalDay(const CDate& date, const char* pszUnit, int nUnits)
{
    return CIssueSchedule::AlignToArrivalDay(date, CurrentSetup(pszUnit, nUnits), SRules{});
}

CDate CSetupPage::NextIssueDate(const CDate& date, const char* pszUnit, int nUnits)
{
    // The result depends on the start box as well, so that box must hold the right date, or none,
    // before the call.
    return CIssueSchedule::NextIssueDate(date, CurrentSetup(pszUnit, nUnits), BoxDate(IDC_SETUP_START), SRules{});
}

CDate CSetupPage::BoxDate(int nID) const
{
    CDate date;
    // A missing control and a text that gives no date both end as an empty date, so callers need
    // only test IsEmpty.
    if (const auto* pEdit = GetDlgItemAs<CDateEdit>(this, nID); !pEdit || !pEdit->GetWindowText(date))
        date.Clear();
    return date;
}

int CSetupPage::BoxNumber(int nID) const
{
    // The number boxes let the user type at most 9 digits, and 999999999 still fits an int, so the
    // cast keeps a typed number whole.
    return static_cast<int>(GetDlgItemText(nID).AllTrim().AsLong());
}

bool CSetupPage::CanGenerate()
{
    // Cleared first, so that the early return below leaves the member false as well.
    m_bCanGenerate = false;
    if (Mode() == CFileMainDlg::StateEmpty || m_bGenerating)
        return false;
    const CText strFormula = GetDlgItemText(IDC_SETUP_FORMULA);
    const int nUnits = BoxNumber(IDC_SETUP_UNITS);
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    const CDate start = BoxDate(IDC_SETUP_START);
    const CDate upTo = BoxDate(IDC_SETUP_UP_TO);
    const bool bVol = FormulaHasVariable("VOL");
    const bool bFol = FormulaHasVariable("FOL");
    const bool bIss = FormulaHasVariable("ISS");
    // EffectiveLength stands first in the chain so that it runs, and refreshes the length shown,
    // whatever the other conditions give.
    bool bOk = EffectiveLength(strFormula.c_str()) > 0 && nUnits > 0 && !strUnit.IsEmpty();
    // The range must span at least one day: the same date in both boxes is refused.
    bOk = bOk && !start.IsEmpty() && !upTo.IsEmpty() && start < upTo;
    // Numbering boxes count only if the formula uses them. A formula with <ISS> alone needs a next
    // issue number above 0, but no volume, folio or change date.
    if (bVol || bFol)
        bOk = bOk && !BoxDate(IDC_SETUP_CHANGE_DATE).IsEmpty();
    if (bVol)
        bOk = bOk && BoxNumber(IDC_SETUP_VOLUME) > 0;
    if (bFol)
        bOk = bOk && BoxNumber(IDC_SETUP_FOLIO) > 0;
    if (bIss)
        bOk = bOk && BoxNumber(IDC_SETUP_NEXT_ISSUE) > 0;
    // A setup whose steps would never move the date on generates nothing.
    bOk = bOk && CIssueSchedule::CanSchedule(CurrentSetup(strUnit.c_str(), nUnits), SRules{});
    m_bCanGenerate = bOk;
    return bOk;
}

// ---- showing -------------------------------------------------------------------------

void CSetupPage::ShowRecord(long nRecNo, bool bForce)
{
    // While a generated list waits for Accept or Reject, the boxes must go on showing the
    // periodical it was made for, so a request to show a record is ignored.
    if (m_bGenerating || !IsOpen())
        return;
    const int nMode = Mode();
    CDBViewOuter* pView = Details() ? Details()->GetView() : nullptr;
    if (nMode != CFileMainDlg::StateEmpty && pView)
    {
        SetDlgItemText(IDC_SETUP_FORMULA, Trimmed(pView->GetString("FORMULA")).c_str());
        EffectiveLength(GetDlgItemText(IDC_SETUP_FORMULA).c_str());
        const CText strUnit = Trimmed(pView->GetString("TIMEUNIT"));
        // A unit code the combo does not know must not leave the unit of the previous record
        // selected.
        if (!m_cbUnit.SelectCode(strUnit.c_str()))
            m_cbUnit.ClearSelection();
        SetDlgItemText(IDC_SETUP_UNITS, Trimmed(pView->GetString("UNITS")).c_str());
        SetDlgItemText(IDC_SETUP_VOLUME, Trimmed(pView->GetString("NEXTVOL")).c_str());
        SetDlgItemText(IDC_SETUP_FOLIO, Trimmed(pView->GetString("NEXTFOLIO")).c_str());
        m_edChangeDate.SetWindowText(pView->GetDate("FOVOLCHG"));
        SetDlgItemText(IDC_SETUP_NEXT_ISSUE, Trimmed(pView->GetString("NXTISSNUM")).c_str());
        // UNIT1 to UNIT5 hold weekday codes for unit W and month-day codes for unit M. Both rows
        // are cleared and only the one that fits the unit is filled, so a 3 meant as a weekday
        // never shows as a day of the month.
        for (int i = 0; i < 5; ++i)
        {
            m_aWeekdays[i].ClearSelection();
            m_aMonthDays[i].ClearSelection();
            const CText strName = CText("UNIT") + CText(std::to_string(i + 1));
            const CText strDay = Trimmed(pView->GetString(strName.c_str()));
            if (strUnit == "W")
                (void)m_aWeekdays[i].SelectCode(strDay.c_str());
            else if (strUnit == "M")
                (void)m_aMonthDays[i].SelectCode(strDay.c_str());
        }
        // "I" stands for issues per unit and WriteEntries stores "U" for the other choice. Here
        // everything except "I" is shown as units between issues.
        const bool bPerUnit = Trimmed(pView->GetString("ISSUES")) == "I";
        CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT,
                         bPerUnit ? IDC_SETUP_ISSUES_PER_UNIT : IDC_SETUP_UNITS_BETWEEN);
        SetUnitsLabel(*this, bPerUnit ? IDS_201_ISSUES_PER_UNIT : IDS_201_UNITS_BETWEEN);
        // Comes after the unit, the count and the radio buttons are set, because it reads all
        // three to decide which combos to show.
        ShowArrivalDays(false);

        // From the day after the last issue on file to the renewal.
        m_edStart.SetWindowText(CDate());
        // NextIssueDate reads the start box, which has just been emptied so that the start of the
        // previous periodical cannot enter the result. With no issue on file the start stays empty
        // and the user has to give one.
        CDate start;
        const CText strCode = pView->GetString("PERCODE", 0);
        if (m_issues.SeekLast(m_issues.Key(strCode.c_str())))
            start = NextIssueDate(m_issues.GetDate("ISSUE"), strUnit.c_str(), BoxNumber(IDC_SETUP_UNITS));
        m_edStart.SetWindowText(start);
        CDate upTo = pView->GetDate("RENEWAL");
        // A renewal date before the start would leave no range to generate, so the end moves to 1
        // January of the following year: a start of 15 March 2024 with a renewal of 1 February
        // 2024 gives 1 January 2025.
        if (upTo < start)
            upTo = CDate(1, 1, start.GetYear() + 1);
        m_edUpTo.SetWindowText(upTo);
    }
    // The boxes above are filled on each call. Only Refresh, which blanks the page in the empty
    // state, waits for another record or for bForce.
    if (bForce || nRecNo != m_nShownRecord)
    {
        m_nShownRecord = nRecNo;
        Refresh();
    }
    SetControls(nMode);
}

void CSetupPage::Refresh()
{
    if (Mode() == CFileMainDlg::StateEmpty)
    {
        SetDlgItemText(IDC_SETUP_FORMULA, "");
        m_cbUnit.ClearSelection();
        SetDlgItemText(IDC_SETUP_UNITS, "0");
        SetDlgItemText(IDC_SETUP_EFFECTIVE_LENGTH, "");
        m_edStart.SetWindowText(CDate());
        m_edUpTo.SetWindowText(CDate());
        SetControls(CFileMainDlg::StateEmpty);
        return;
    }
    // When OnGenerate calls this, m_bGenerating is already set, so SetControls does no more than
    // enable the list.
    SetControls(Mode());
}

void CSetupPage::SetControls(int nMode)
{
    // The controls below are used without a test for null, so nothing here may run before the
    // window exists or while the details dialog is still being set up.
    if (!IsOpen() || (Details() && Details()->IsInitialising()))
        return;
    // During a generation the list must be open for scrolling. Going on would disable it again,
    // together with the Accept and Reject buttons that the user is expected to press.
    if (m_bGenerating)
    {
        m_lbIssues.EnableWindow(TRUE);
        return;
    }
    const bool bEdit = nMode == CFileMainDlg::StateEdit;
    const bool bBrowse = nMode == CFileMainDlg::StateBrowse;
    // The setup can be changed in edit mode, the two generation dates in browse mode. The modes
    // exclude each other, so issues are generated from a setup that is not being edited at the
    // time.
    m_edFormula.SetReadOnly(!bEdit);
    m_cbUnit.EnableWindow(bEdit);
    GetDlgItemAs<CEdit>(this, IDC_SETUP_UNITS)->SetReadOnly(!bEdit);
    GetDlgItem(IDC_SETUP_VARIABLE)->EnableWindow(bEdit);
    GetDlgItem(IDC_SETUP_UNITS_BETWEEN)->EnableWindow(bEdit);
    GetDlgItem(IDC_SETUP_ISSUES_PER_UNIT)->EnableWindow(bEdit);
    m_edStart.SetReadOnly(!bBrowse);
    m_edUpTo.SetReadOnly(!bBrowse);
    if (nMode != CFileMainDlg::StateEmpty)
        EffectiveLength(GetDlgItemText(IDC_SETUP_FORMULA).c_str());

    // Outside browse mode the && skips CanGenerate, so m_bCanGenerate then keeps the result of the
    // last check.
    GetDlgItem(IDC_SETUP_GENERATE)->EnableWindow(bBrowse && CanGenerate());
    m_lbIssues.EnableWindow(FALSE);
    GetDlgItem(IDC_SETUP_ACCEPT)->EnableWindow(FALSE);
    GetDlgItem(IDC_SETUP_REJECT)->EnableWindow(FALSE);

    m_bVol = FormulaHasVariable("VOL");
    m_bFol = FormulaHasVariable("FOL");
    m_bIss = FormulaHasVariable("ISS");
    GetDlgItem(IDC_SETUP_VOLUME)->EnableWindow(bEdit && m_bVol);
    GetDlgItem(IDC_SETUP_FOLIO)->EnableWindow(bEdit && m_bFol);
    GetDlgItem(IDC_SETUP_CHANGE_DATE)->EnableWindow(bEdit && (m_bVol || m_bFol));
    GetDlgItem(IDC_SETUP_NEXT_ISSUE)->EnableWindow(bEdit && m_bIss);
    // The captions depend on the formula alone, so in browse mode they still tell which numbers
    // apply although the boxes themselves are closed.
    GetDlgItem(IDC_SETUP_VOLUME_LABEL)->EnableWindow(m_bVol);
    GetDlgItem(IDC_SETUP_FOLIO_LABEL)->EnableWindow(m_bFol);
    GetDlgItem(IDC_SETUP_CHANGE_DATE_LABEL)->EnableWindow(m_bVol || m_bFol);
    GetDlgItem(IDC_SETUP_NEXT_ISSUE_LABEL)->EnableWindow(m_bIss);

    ShowArrivalDays(bEdit);
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    // ShowArrivalDays returns before it reaches the group box when issues per unit is chosen, so
    // the frame has to be shown here.
    if (IsDlgButtonChecked(IDC_SETUP_ISSUES_PER_UNIT) == BST_CHECKED && (strUnit == "W" || strUnit == "M"))
        GetDlgItem(IDC_SETUP_ARRIVE_GROUP)->ShowWindow(SW_SHOW);
}

void CSetupPage::ShowArrivalDays(bool bEnable)
{
    if (!IsOpen())
        return;
    // The codes are saved before the combos are cleared, so that a combo shown again gets its
    // choice back. One that is not shown again loses it: going from 3 issues to 2 drops the third
    // day, and a count of 0 drops them all.
    std::array<CText, 5> aWeek;
    std::array<CText, 5> aMonth;
    for (int i = 0; i < 5; ++i)
    {
        aWeek[i] = m_aWeekdays[i].GetCode();
        aMonth[i] = m_aMonthDays[i].GetCode();
        for (CLookUpCombo* pCombo : {static_cast<CLookUpCombo*>(&m_aWeekdays[i]), static_cast<CLookUpCombo*>(&m_aMonthDays[i])})
        {
            pCombo->ClearSelection();
            pCombo->ShowWindow(SW_HIDE);
            pCombo->EnableWindow(FALSE);
        }
    }
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    auto show = [&](CLookUpCombo& combo, const CText& strCode) {
        combo.ShowWindow(SW_SHOW);
        combo.EnableWindow(bEnable);
        if (!strCode.IsEmpty())
            (void)combo.SelectCode(strCode.c_str());
    };
    CWnd* pGroup = GetDlgItem(IDC_SETUP_ARRIVE_GROUP);
    // Issues per unit needs one combo for each issue: 3 issues a week show three weekday combos.
    if (IsDlgButtonChecked(IDC_SETUP_ISSUES_PER_UNIT) == BST_CHECKED)
    {
        const int n = BoxNumber(IDC_SETUP_UNITS);
        // There are five slots, so a count outside 1 to 5 leaves every combo hidden and without a
        // selection. This also happens for a moment while the user empties the box to type another
        // number.
        if (n < 1 || n > 5)
            return;
        for (int i = 0; i < n; ++i)
        {
            if (strUnit == "W")
                show(m_aWeekdays[i], aWeek[i]);
            else if (strUnit == "M")
                show(m_aMonthDays[i], aMonth[i]);
        }
        return;
    }
    // With units between issues there is a single arrival day, so slot 0 is enough. Units other
    // than W and M have no such day, and the frame goes away with the combos.
    if (strUnit == "W")
        show(m_aWeekdays[0], aWeek[0]);
    else if (strUnit == "M")
        show(m_aMonthDays[0], aMonth[0]);
    pGroup->ShowWindow(strUnit == "W" || strUnit == "M" ? SW_SHOW : SW_HIDE);
}

void CSetupPage::EnableOuterControls(bool bEnable)
{
    CPeriodicalDetailsDlg* pDetails = Details();
    if (!pDetails || pDetails->IsInitialising())
        return;
    if (bEnable)
    {
        pDetails->UnlockFindDlg();
        for (int nID : {IDC_PREVIOUS, IDC_NEXT, IDC_FM_FINDEDIT})
            if (CWnd* pWnd = pDetails->GetDlgItem(nID))
                pWnd->EnableWindow(TRUE);
        // Add, delete, edit, find and the order combo are not switched on one by one here; the
        // details dialog is asked to set its controls for the state it is in.
        pDetails->SetControls(pDetails->GetState());
    }
    else
    {
        pDetails->EnableButton(IDC_FM_ADD, false, CPermission::RightAdd);
        pDetails->EnableButton(IDC_FM_DELETE, false, CPermission::RightDelete);
        pDetails->EnableButton(IDC_FM_EDITSAVE, false, CPermission::RightModify);
        for (int nID : {IDC_FM_FIND, IDC_PREVIOUS, IDC_NEXT, IDC_FM_FINDEDIT, IDC_ORDER_COMBO})
            if (CWnd* pWnd = pDetails->GetDlgItem(nID))
                pWnd->EnableWindow(FALSE);
        // The find list would move the dialog to another periodical while
        // this one's issues wait to be written.
        pDetails->LockFindDlg();
        GetDlgItem(IDC_SETUP_GENERATE)->EnableWindow(FALSE);
        m_lbIssues.EnableWindow(TRUE);
    }
    // Browsing and the button of this tab follow the same flag in both directions, so each call
    // with false needs a later call with true.
    pDetails->EnableBrowse(bEnable);
    pDetails->GetTabButton(IDC_TAB_SETUP).EnableWindow(bEnable);
}

// ---- handlers --------------------------------------------------------------------------

void CSetupPage::OnTextUpdate()
{
    SetControls(Mode());
}

void CSetupPage::OnDateUpdate(UINT nID)
{
    // The date box deals with its own change first, because SetControls reads the dates again
    // through CanGenerate.
    if (auto* pEdit = GetDlgItemAs<CDateEdit>(this, static_cast<int>(nID)))
        pEdit->OnUpdate();
    SetControls(Mode());
}

void CSetupPage::OnUnitsChange()
{
    ShowArrivalDays(Mode() == CFileMainDlg::StateEdit);
}

void CSetupPage::OnUnitsBetween()
{
    SetUnitsLabel(*this, IDS_201_UNITS_BETWEEN);
    // The radio buttons and the unit combo, which lead here, are enabled in edit mode only, so the
    // arrival combos can be opened without asking for the mode.
    ShowArrivalDays(true);
}

void CSetupPage::OnIssuesPerUnit()
{
    SetUnitsLabel(*this, IDS_201_ISSUES_PER_UNIT);
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    // Arrival days exist for weeks and months only. For another unit the choice is undone: the
    // radio button goes back first, because ShowArrivalDays reads it, then the label, and the
    // focus moves to the unit that has to change.
    if (strUnit != "W" && strUnit != "M")
    {
        MessageBoxA(CText(IDS_201_UNIT_WEEK_OR_MONTH, true).c_str(), CText(IDS_201_PERIODICALS, true).c_str(),
                    MB_OK | MB_ICONINFORMATION);
        CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT, IDC_SETUP_UNITS_BETWEEN);
        ShowArrivalDays(false);
        SetUnitsLabel(*this, IDS_201_UNITS_BETWEEN);
        GotoDlgCtrl(&m_cbUnit);
        return;
    }
    ShowArrivalDays(true);
    GetDlgItem(IDC_SETUP_ARRIVE_GROUP)->ShowWindow(SW_SHOW);
}

void CSetupPage::OnUnitOfTime()
{
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    bool bDaysSet = false;
    if (CDBViewOuter* pView = Details() ? Details()->GetView() : nullptr; pView && Mode() != CFileMainDlg::StateEmpty)
        for (int i = 1; i <= 5 && !bDaysSet; ++i)
            bDaysSet = !pView->GetString((CText("UNIT") + CText(std::to_string(i))).c_str()).IsEmpty();
    // If the record has no days, a selection in the row of the newly chosen unit counts as well.
    // The loop condition skips this search once a day has been found.
    for (int i = 0; i < 5 && !bDaysSet; ++i)
        bDaysSet = strUnit == "W" ? m_aWeekdays[i].GetCurSel() >= 0
                   : strUnit == "M" ? m_aMonthDays[i].GetCurSel() >= 0
                                    : false;
    const bool bPerUnit = IsDlgButtonChecked(IDC_SETUP_ISSUES_PER_UNIT) == BST_CHECKED;
    if ((strUnit == "W" || strUnit == "M") && (bPerUnit || bDaysSet))
    {
        GetDlgItem(IDC_SETUP_ARRIVE_GROUP)->ShowWindow(SW_SHOW);
        CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT, IDC_SETUP_ISSUES_PER_UNIT);
        ShowArrivalDays(true);
        return;
    }
    if (bPerUnit)
        MessageBoxA(CText(IDS_201_UNIT_WEEK_OR_MONTH, true).c_str(), CText(IDS_201_PERIODICALS, true).c_str(),
                    MB_OK | MB_ICONINFORMATION);
    // OnUnitsBetween sets the label and the combos but not the radio buttons, and it reads them
    // through ShowArrivalDays, so they have to be set before the call.
    CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT, IDC_SETUP_UNITS_BETWEEN);
    OnUnitsBetween();
}

void CSetupPage::OnAccept()
{
    // Only the flags change here. The wait in OnGenerate sees them, leaves its loop and does the
    // writing; the two flags exclude each other, so the last button pressed counts.
    m_bAccepted = true;
    m_bRejected = false;
}

void CSetupPage::OnReject()
{
    m_bRejected = true;
    m_bAccepted = false;
}

// ---- generation ------------------------------------------------------------------------

void CSetupPage::OnGenerate()
{
    CPeriodicalDetailsDlg* pDetails = Details();
    CDBViewOuter* pView = pDetails ? pDetails->GetView() : nullptr;
    // The wait further down dispatches messages, so this handler could be entered again while it
    // runs; m_bGenerating stops that. CanGenerate checks the boxes once more instead of relying on
    // the state of the button.
    if (!pView || m_bGenerating || !CanGenerate())
        return;
    // 1-2: what the boxes hold now.
    const CText strFormula = GetDlgItemText(IDC_SETUP_FORMULA);
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    const int nUnits = BoxNumber(IDC_SETUP_UNITS);
    SIssueNumbers numbers;
    numbers.bVolume = m_bVol = FormulaHasVariable("VOL");
    numbers.bFolio = m_bFol = FormulaHasVariable("FOL");
    numbers.bIssue = m_bIss = FormulaHasVariable("ISS");
    // Closed before the lock is taken, so that the user cannot move to another periodical from
    // here on. Each early return below has to open the controls again.
    EnableOuterControls(false);
    CFormulaTokens aTokens;
    SplitFormula(strFormula.c_str(), aTokens);
    const CDate start = BoxDate(IDC_SETUP_START);
    const CDate upTo = BoxDate(IDC_SETUP_UP_TO);
    numbers.changeDate = BoxDate(IDC_SETUP_CHANGE_DATE);
    // A box the formula does not use may be empty or 0, as CanGenerate does not ask for it. Such a
    // number starts at 1.
    numbers.nVolume = std::max(1, BoxNumber(IDC_SETUP_VOLUME));
    numbers.nFolio = std::max(1, BoxNumber(IDC_SETUP_FOLIO));
    numbers.nIssue = std::max(1, BoxNumber(IDC_SETUP_NEXT_ISSUE));
    // Entry i of this vector is the date of line i in the list, so both must be filled and emptied
    // together.
    m_aIssueDates.clear();

    // 3: the periodical stays locked until the generation ends.
    if (!pView->Lock(0, -1))
    {
        EnableOuterControls(true);
        return;
    }
    // Tested once the lock is held; before that, another desk could still delete the record after
    // the test.
    if (pView->IsDeleted())
    {
        // Deleted at another desk since it was shown: nothing to generate for.
        pView->Unlock(-1);
        EnableOuterControls(true);
        return;
    }
    pDetails->IncNoClose();
    // Do not return between here and the closing steps at the end. They undo the close count, this
    // flag, the record lock and the disabled outer controls, and all branches have to pass through
    // them.
    m_bGenerating = true;
    Refresh();
    const CText strCode = pView->GetString("PERCODE", 0);
    bool bIssueLock = false;

    // 5: nothing to generate for without a subscription.
    if (!m_persub.Seek(m_persub.Key(strCode.c_str())))
        MessageBoxA(CText(IDS_201_NO_SUBSCRIPTIONS, true).c_str(), CText(IDS_201_GENERATE, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    else if ((bIssueLock = m_issues.LogicalLock(1) != 0))
    {
        // 6-7: one line per date and generating subscription.
        BeginWaitCursor();
        const SIssueSetup setup = CurrentSetup(strUnit.c_str(), nUnits);
        // Narrows the table to this periodical, so that GoTop and Skip in the callback meet its
        // subscriptions only. The prefix must be cleared after the run, or later walks would stay
        // narrowed.
        m_persub.SetKeyPrefix(0, strCode.c_str());
        CIssueSchedule::Generate(start, upTo, setup, SRules{}, numbers,
                                 [&](const CDate& date, const SIssueNumbers& n) {
                                     // The field is measured in bytes, not letters. In UTF-8 an é
                                     // takes two bytes, so 26 of them already pass the limit of
                                     // 50.
                                     const CText strDesc = CIssueSchedule::CutUtf8(
                                         BuildDescription(aTokens, date, n.nVolume, n.nFolio, n.nIssue),
                                         kDescriptionBytes);
                                     // The walk starts again for each date: 2 dates and 3
                                     // generating subscriptions give 6 lines, with those of one
                                     // date together.
                                     for (int bOn = m_persub.GoTop(); bOn; bOn = m_persub.Skip(1))
                                     {
                                         if (!m_persub.GetBool("GENISSUES"))
                                             continue;
                                         // The first text that is not empty names the receiver:
                                         // BORRCODE, then DISSCODE, then the text for the library
                                         // itself.
                                         CText strWho = m_persub.GetString("BORRCODE");
                                         if (strWho.IsEmpty())
                                             strWho = m_persub.GetString("DISSCODE");
                                         if (strWho.IsEmpty())
                                             strWho = CText(IDS_201_LIBRARY, true);
                                         // The template sets no LBS_SORT, so AddString appends and
                                         // the lines stay in step with m_aIssueDates. A sorted
                                         // list would pair lines with the wrong dates.
                                         const int nLine =
                                             m_lbIssues.AddString((strDesc + "\t  " + strWho).c_str());
                                         // The text names the receiver but not the subscription,
                                         // so its number travels as item data, and WriteAccepted
                                         // reads it back from there.
                                         m_lbIssues.SetItemData(nLine,
                                                                static_cast<DWORD_PTR>(m_persub.GetLong("SUBNUMBER")));
                                         // WriteAccepted imports the date with the same -2, so the
                                         // two calls must change together.
                                         m_aIssueDates.push_back(date.Export(-2));
                                     }
                                 });
        // 8: the list waits for the user.
        m_persub.ClearKeyPrefixes();
        EndWaitCursor();
        if (m_lbIssues.GetCount() == 0)
            MessageBoxA(CText(IDS_201_NO_ISSUES, true).c_str(), CText(IDS_201_GENERATE, true).c_str(), MB_OK);
        else
        {
            GetDlgItem(IDC_SETUP_ACCEPT)->EnableWindow(TRUE);
            GetDlgItem(IDC_SETUP_REJECT)->EnableWindow(TRUE);
            // Cleared right before the wait, so that a button pressed in an earlier run cannot end
            // this one at once.
            m_bAccepted = m_bRejected = false;
            // A quit asked for meanwhile is left to the outer loop.
            (void)PumpMessagesUntil([this] { return m_bAccepted || m_bRejected || m_bClosing; }, INFINITE);
            // 9: written only on Accept, never for a dialog being closed.
            if (m_bAccepted && !m_bClosing)
                Guarded([&] { WriteAccepted(strCode, numbers); });
        }
    }

    // 10: everything let go.
    m_lbIssues.ResetContent();
    m_aIssueDates.clear();
    // The flag tells whether the lock was obtained, because this cleanup also serves the branch
    // without a subscription, which never asks for it, and the case where the lock is refused.
    if (bIssueLock)
        m_issues.LogicalUnlock();
    pView->Unlock(-1);
    // Falls before EnableOuterControls, so that a SetControls that reaches this page on the way is
    // not cut short by it.
    m_bGenerating = false;
    pDetails->DecNoClose();
    // 11
    EnableOuterControls(true);
    GetDlgItem(IDC_SETUP_ACCEPT)->EnableWindow(FALSE);
    GetDlgItem(IDC_SETUP_REJECT)->EnableWindow(FALSE);
    m_lbIssues.EnableWindow(FALSE);
}

void CSetupPage::WriteAccepted(const CText& strCode, const SIssueNumbers& numbers)
{
    CDBViewOuter* pView = Details()->GetView();
    // The issues and the new numbers of the periodical share one transaction. The early return
    // below leaves before the Commit at the end.
    CDBTransaction transaction("write the generated issues");
    // 9.1: the issues, each line once per periodical, date and subscription.
    CLogFileScope issuesLog(m_issues, strCode.c_str());
    if (!issuesLog.IsOpen())
        return; // nothing written, and no numbers that no issue carries
    BeginWaitCursor();
    {
        // A second opening of the issue table does the searching, so that its prefixes and moves
        // do not disturb the record m_issues is writing.
        CLIssues existing;
        (void)existing.Use(0, 1);
        long nCopies = 1;
        for (int i = 0; i < m_lbIssues.GetCount() && i < static_cast<int>(m_aIssueDates.size()); ++i)
        {
            CDate date;
            (void)date.Import(m_aIssueDates[i].c_str(), -2);
            const long nSub = static_cast<long>(m_lbIssues.GetItemData(i));
            bool bThere = false;
            // The two prefixes leave only the issues of this periodical on this date, so the
            // subscription number is all that remains to compare. Generating an overlapping range
            // again therefore skips the lines already on file.
            existing.SetKeyPrefix(0, strCode.c_str());
            existing.SetKeyPrefix(1, date.DtoS().c_str());
            for (int bOn = existing.GoTop(); bOn && !bThere; bOn = existing.Skip(1))
                bThere = existing.GetLong("SUBNUMBER") == nSub;
            existing.ClearKeyPrefixes();
            if (bThere)
                continue;
            // The line carries only the number of its subscription, so the walk looks that record
            // up again to learn how many copies it takes.
            m_persub.SetKeyPrefix(0, strCode.c_str());
            for (int bOn = m_persub.GoTop(); bOn; bOn = m_persub.Skip(1))
                if (m_persub.GetLong("SUBNUMBER") == nSub)
                {
                    nCopies = m_persub.GetLong("COPIES");
                    break;
                }
            m_persub.ClearKeyPrefixes();
            CText strLine;
            m_lbIssues.GetText(i, strLine);
            const int nTab = strLine.Find('\t');
            if (!m_issues.AppendBlank() || !m_issues.Lock(1, -1))
                continue;
            m_issues.Replace("PERCODE", strCode);
            m_issues.Replace("ISSUE", date);
            // What stands left of the tab is the description. The receiver behind it is for
            // display and is not stored in this field.
            m_issues.Replace("DESC", nTab >= 0 ? strLine.Left(nTab) : strLine);
            // An issue is stored with at least one copy: a subscription with 0 copies gives 1.
            m_issues.Replace("COPIES", std::max(1L, nCopies));
            m_issues.Replace("SUBNUMBER", nSub);
            m_issues.Replace("MISSING", false);
            m_issues.ReplaceRecord();
            m_issues.Unlock(-1);
        }
    }
    EndWaitCursor();
    issuesLog.Close();

    // 9.2: the numbers of the date after the last listed one.
    CLogFileScope periodLog(*pView, strCode.c_str());
    if (periodLog.IsOpen())
    {
        // Only what the formula uses is written back. With <ISS> alone, NXTISSNUM changes while
        // the volume, the folio and their change date stay as they are.
        if (numbers.bVolume || numbers.bFolio)
            pView->Replace("FOVOLCHG", numbers.changeDate);
        if (numbers.bFolio)
            pView->Replace("NEXTFOLIO", static_cast<long>(numbers.nFolio));
        if (numbers.bVolume)
            pView->Replace("NEXTVOL", static_cast<long>(numbers.nVolume));
        if (numbers.bIssue)
            pView->Replace("NXTISSNUM", static_cast<long>(numbers.nIssue));
        if (numbers.bVolume || numbers.bFolio || numbers.bIssue)
            pView->ReplaceRecord();
    }
    periodLog.Close();
    transaction.Commit();
}

// ---- checks and save ----------------------------------------------------------------------

namespace
{

void ShowRefusal(CQorDlg& page, UINT nTextID)
{
    page.MessageBoxA(CText(nTextID, true).c_str(), CText(IDS_201_PERIODICALS, true).c_str(),
                     MB_OK | MB_ICONINFORMATION);
}

// After trimming, nothing but digits is accepted: "12" passes, while "-1", "1.5" and an empty box
// do not. "0" passes too, so a caller that needs a positive number has to test for it.
bool IsWholeNumber(const CText& str)
{
    const std::string s = str.AllTrim().str();
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// The checks run in order and the first one that fails ends the method with false, mostly after a
// message and with the focus moved to a box to correct. True means that no check objected.
bool CSetupPage::CheckEntries()
{
    const bool bPerUnit = IsDlgButtonChecked(IDC_SETUP_ISSUES_PER_UNIT) == BST_CHECKED;
    CWnd* pUnits = GetDlgItem(IDC_SETUP_UNITS);
    if (!IsWholeNumber(GetDlgItemText(IDC_SETUP_UNITS)))
    {
        GotoDlgCtrl(pUnits);
        ShowRefusal(*this, bPerUnit ? IDS_201_ISSUES_INTEGER : IDS_201_UNITS_INTEGER);
        return false;
    }
    if (!UpdateData(TRUE))
        return false;
    // Without a formula the frequency may stay incomplete, so the remaining checks are skipped.
    // The units have to be a whole number even then, as that was tested above.
    if (GetDlgItemText(IDC_SETUP_FORMULA).AllTrim().IsEmpty())
        return true;
    const int nUnits = BoxNumber(IDC_SETUP_UNITS);
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    if (nUnits < 1)
    {
        GotoDlgCtrl(pUnits);
        ShowRefusal(*this, IDS_201_UNITS_ONE_OR_MORE);
        return false;
    }
    if (strUnit.IsEmpty())
    {
        GotoDlgCtrl(&m_cbUnit);
        ShowRefusal(*this, IDS_201_UNIT_NOT_SET);
        return false;
    }
    // The table has five fields for arrival days, UNIT1 to UNIT5, while the box accepts numbers up
    // to 99.
    if (bPerUnit && nUnits > 5)
    {
        GotoDlgCtrl(&m_cbUnit);
        ShowRefusal(*this, IDS_201_ISSUES_PER_UNIT_MAX);
        return false;
    }
    if (bPerUnit)
    {
        // Each issue needs its own day: 3 issues with 2 days chosen are refused, and more days
        // than issues pass. For a unit other than W or M no combo is counted, so the count stays 0
        // and the check refuses, since nUnits is at least 1 here.
        int nDays = 0;
        for (int i = 0; i < 5; ++i)
        {
            CLookUpCombo* pCombo = strUnit == "M" ? static_cast<CLookUpCombo*>(&m_aMonthDays[i])
                                   : strUnit == "W" ? static_cast<CLookUpCombo*>(&m_aWeekdays[i])
                                                    : nullptr;
            if (pCombo && pCombo->GetCurSel() >= 0 && !CText(pCombo->GetWindowTextString()).AllTrim().IsEmpty())
                ++nDays;
        }
        if (nDays < nUnits)
        {
            ShowRefusal(*this, IDS_201_ARRIVAL_TIMES);
            return false;
        }
    }
    return true;
}

// Only sets the fields of the view. ReplaceRecord is not called here, so that step is left to the
// caller.
void CSetupPage::WriteEntries(CDBViewOuter& view)
{
    const CText strUnit = Trimmed(m_cbUnit.GetCode());
    view.Replace("FORMULA", GetDlgItemText(IDC_SETUP_FORMULA));
    view.Replace("TIMEUNIT", strUnit);
    view.Replace("UNITS", static_cast<long>(BoxNumber(IDC_SETUP_UNITS)));
    view.Replace("NEXTVOL", static_cast<long>(BoxNumber(IDC_SETUP_VOLUME)));
    view.Replace("NEXTFOLIO", static_cast<long>(BoxNumber(IDC_SETUP_FOLIO)));
    view.Replace("FOVOLCHG", BoxDate(IDC_SETUP_CHANGE_DATE));
    view.Replace("NXTISSNUM", static_cast<long>(BoxNumber(IDC_SETUP_NEXT_ISSUE)));
    if (strUnit != "W" && strUnit != "M")
        return;
    // Higher than any weekday or day of a month, so that empty slots end up behind the real days
    // when sorted: 15, empty, 1, empty, empty becomes 1, 15, 99, 99, 99.
    constexpr int kNone = 99;
    std::array<int, 5> aDays{};
    for (int i = 0; i < 5; ++i)
    {
        CLookUpCombo& combo = strUnit == "W" ? static_cast<CLookUpCombo&>(m_aWeekdays[i])
                                             : static_cast<CLookUpCombo&>(m_aMonthDays[i]);
        const CText strCode = Trimmed(combo.GetCode());
        if (combo.GetCurSel() < 0 || strCode.IsEmpty())
            aDays[i] = kNone;
        else
        {
            const int nDay = static_cast<int>(strCode.AsLong());
            // With months a 0 means that no day is set; with weeks it is kept as a day.
            aDays[i] = strUnit == "M" && nDay == 0 ? kNone : nDay;
        }
    }
    std::sort(aDays.begin(), aDays.end());
    const bool bPerUnit = IsDlgButtonChecked(IDC_SETUP_ISSUES_PER_UNIT) == BST_CHECKED;
    for (int i = 0; i < 5; ++i)
    {
        const CText strName = CText("UNIT") + CText(std::to_string(i + 1));
        // With units between issues only the smallest day is stored, and the other four fields are
        // emptied, so that days from an earlier setup do not remain. With issues per unit every
        // chosen day is stored, in ascending order.
        const bool bWrite = aDays[i] != kNone && (bPerUnit || i == 0);
        view.Replace(strName.c_str(), bWrite ? CText(std::to_string(aDays[i])) : CText());
    }
    view.Replace("ISSUES", bPerUnit ? "I" : "U");
}
