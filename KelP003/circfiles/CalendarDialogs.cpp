// The calendar's modal dialogs; see CalendarDialogs.h.
#include "circfiles/CalendarDialogs.h"

#include "circfiles/CircFilesTexts.h"
#include "QORDB32/DlgTemplate.h"

#include <iterator>

namespace
{

// Builds and runs the modal dialogs that ask for the calendar's year and range operations. Each
// item table describes one dialog's controls and is registered under the id that the dialog's
// constructor hands to CQorDlg. InitDialog proposes values where a dialog has them; OnOK reads the
// controls, refuses the first bad value with a message and the focus on it, and otherwise copies
// the input into members and ends the dialog. The caller reads those members through the getters
// once DoModal has returned IDOK, so nothing is stored before the checks have passed.
constexpr int kHelp = 57670;

// The weekday lists stand in Sunday to Saturday order although their ids do not: Wednesday is 1167
// and Thursday 1165. s_anDayIds holds the same order, so the two must be changed together.
// pszGroup repeats the group box's text letter for letter.
const DLGITEM s_items15603[] = {
    {.nID = IDC_CAL_YEAR, .nKind = DLG_EDIT, .pszText = "Calendar year\nThe year to generate", .dwStyle = ES_NUMBER,
     .nLimit = 4},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Library Open"},
    {.nID = 1162, .nKind = DLG_COMBO, .pszText = "Sunday", .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Library Open"},
    {.nID = 1163, .nKind = DLG_COMBO, .pszText = "Monday", .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Library Open"},
    {.nID = 1164, .nKind = DLG_COMBO, .pszText = "Tuesday", .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Library Open"},
    {.nID = 1167, .nKind = DLG_COMBO, .pszText = "Wednesday", .dwStyle = CBS_DROPDOWNLIST,
     .pszGroup = "Library Open"},
    {.nID = 1165, .nKind = DLG_COMBO, .pszText = "Thursday", .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Library Open"},
    {.nID = 1168, .nKind = DLG_COMBO, .pszText = "Friday", .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Library Open"},
    {.nID = 1166, .nKind = DLG_COMBO, .pszText = "Saturday", .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Library Open"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Generate the year", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = kHelp, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15603(CGenerateCalendarDlg::IDD, "Generate: Calendar: Circulation: Kel", s_items15603);

const DLGITEM s_items15604[] = {
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Dates"},
    {.nID = IDC_CAL_FROM, .nKind = DLG_DATEEDIT, .pszText = "From\nThe first holiday", .pszGroup = "Dates"},
    {.nID = IDC_CAL_TO, .nKind = DLG_DATEEDIT, .pszText = "To\nThe last holiday", .pszGroup = "Dates"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Mark the days as holidays",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = kHelp, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15604(CHolidaysDlg::IDD, "Holidays: Calendar: Circulation: Kel", s_items15604);

const DLGITEM s_items15605[] = {
    {.nID = IDC_CAL_YEAR, .nKind = DLG_EDIT, .pszText = "Calendar year to purge", .dwStyle = ES_NUMBER, .nLimit = 4},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "All associated data will be deleted."},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Purge the year", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = kHelp, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15605(CPurgeCalendarDlg::IDD, "Purge: Calendar: Circulation: Kel", s_items15605);

// The length takes two digits, enough for the 26 that OnOK allows at most. The start code list has
// no entries until InitDialog adds them.
const DLGITEM s_items15606[] = {
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Dates"},
    {.nID = IDC_CAL_FROM, .nKind = DLG_DATEEDIT, .pszText = "From", .pszGroup = "Dates"},
    {.nID = IDC_CAL_TO, .nKind = DLG_DATEEDIT, .pszText = "To", .pszGroup = "Dates"},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Cycle"},
    {.nID = CCalendarCycleDlg::IDC_DAYS, .nKind = DLG_EDIT, .pszText = "Days in cycle", .dwStyle = ES_NUMBER,
     .pszGroup = "Cycle", .nLimit = 2},
    {.nID = CCalendarCycleDlg::IDC_START, .nKind = DLG_COMBO, .pszText = "Start day code",
     .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Cycle"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Generate cycle", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = kHelp, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15606(CCalendarCycleDlg::IDD, "Cycle: Calendar: Circulation: Kel", s_items15606);

// Default day types, Sunday first: closed at the weekend, open on school days.
constexpr const char* s_apszDefaults[7] = {"W", "S", "S", "S", "S", "S", "W"};

// The text of a whole-number edit, 0 when it holds none.
int EditNumber(const CQorDlg& dlg, int nID)
{
    // ES_NUMBER keeps letters from being typed but not from being pasted, so the callers still
    // test the result and refuse anything below 1.
    return static_cast<int>(dlg.GetDlgItemText(nID).AllTrim().AsLong());
}

} // namespace

// ---- Generate -----------------------------------------------------------------------------

CGenerateCalendarDlg::CGenerateCalendarDlg(CWnd* pParent) : CQorDlg(IDD, pParent)
{
    // The array holds usable codes from construction on; InitDialog selects whatever it finds
    // there.
    for (int i = 0; i < 7; ++i)
        m_astrCodes[i] = s_apszDefaults[i];
}

void CGenerateCalendarDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    // Index i means the same weekday in s_anDayIds, m_aDays and m_astrCodes: 0 is Sunday, 6 is
    // Saturday.
    for (int i = 0; i < 7; ++i)
        DDX_Control(pDX, s_anDayIds[i], m_aDays[i]);
}

int CGenerateCalendarDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // The current year is only a proposal. OnOK takes any year above 0; whether the calendar
    // already has it is tested by CCalendarDlg::OnGenerate.
    SetDlgItemInt(IDC_CAL_YEAR, CDate::GetSysDate().GetYear());
    for (int i = 0; i < 7; ++i)
    {
        // A list must hold its entries before a code can be selected in it.
        m_aDays[i].Fill();
        m_aDays[i].SelectCode(m_astrCodes[i]);
    }
    return 1;
}

void CGenerateCalendarDlg::OnOK()
{
    const int nYear = EditNumber(*this, IDC_CAL_YEAR);
    // A blank edit reads as 0 and ends here too. Returning without EndDialog keeps the dialog open
    // with the chosen day types untouched.
    if (nYear <= 0)
    {
        MessageBoxA(CText(IDS_YEAR_BLANK, true), CText(IDS_GENERATE, true), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_CAL_YEAR));
        return;
    }
    m_nYear = nYear;
    // The codes are copied out while the lists' windows still exist, because GetDayType is called
    // after the dialog has closed.
    for (int i = 0; i < 7; ++i)
        m_astrCodes[i] = m_aDays[i].GetCode();
    m_bAccepted = true;
    EndDialog(IDOK);
}

CText CGenerateCalendarDlg::GetDayType(const CDate& date) const
{
    // GetDayOfWeek counts from 1 for Sunday, the array from 0: a Monday gives 2 and reads
    // m_astrCodes[1], which is "S" unless the operator changed it. A number outside 1 to 7 gives
    // an empty code instead of reading past the array.
    const int nDay = date.GetDayOfWeek();
    return nDay >= 1 && nDay <= 7 ? m_astrCodes[nDay - 1] : CText();
}

// ---- Holidays ----------------------------------------------------------------------------

CHolidaysDlg::CHolidaysDlg(CWnd* pParent) : CQorDlg(IDD, pParent)
{
    // The date edits' own handling of each update comes first.
    AddCommand(IDC_CAL_FROM, IDC_CAL_FROM, EN_UPDATE, [this](UINT) { m_editFrom.OnUpdate(); });
    AddCommand(IDC_CAL_TO, IDC_CAL_TO, EN_UPDATE, [this](UINT) { m_editTo.OnUpdate(); });
}

void CHolidaysDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAL_FROM, m_editFrom);
    DDX_Control(pDX, IDC_CAL_TO, m_editTo);
}

void CHolidaysDlg::Refuse(unsigned nText, CDateEdit& edit)
{
    // Returns void so that OnOK can write return Refuse(...), which shows the message, moves the
    // focus and leaves the handler before EndDialog is reached.
    MessageBoxA(CText(nText, true), CText(IDS_HOLIDAYS, true), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(&edit);
}

void CHolidaysDlg::OnOK()
{
    // The date edits finish their text when the focus leaves them.
    GotoDlgCtrl(GetDlgItem(IDOK));
    // The results of the two reads are dropped; IsEmpty below decides whether a date was given.
    CDate from;
    CDate to;
    (void)m_editFrom.GetWindowText(from);
    (void)m_editTo.GetWindowText(to);
    if (from.IsEmpty())
        return Refuse(IDS_DATES_BLANK, m_editFrom);
    if (to.IsEmpty())
        return Refuse(IDS_DATES_BLANK, m_editTo);
    // Equal dates pass, so a single day can be marked.
    if (to < from)
        return Refuse(IDS_DATES_ORDER, m_editFrom);
    m_from = from;
    m_to = to;
    m_bAccepted = true;
    EndDialog(IDOK);
}

// ---- Purge ----------------------------------------------------------------------------------

CPurgeCalendarDlg::CPurgeCalendarDlg(CWnd* pParent) : CQorDlg(IDD, pParent) {}

int CPurgeCalendarDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // When the view cannot be opened or has no day, the edit stays blank and the dialog still
    // opens; OnOK then asks for a year.
    if (m_calendar.Use(0, 1) && m_calendar.GoTop())
        SetDlgItemInt(IDC_CAL_YEAR, m_calendar.GetDate("DATE").GetYear());
    return 1;
}

void CPurgeCalendarDlg::OnOK()
{
    const int nYear = EditNumber(*this, IDC_CAL_YEAR);
    if (nYear <= 0)
    {
        MessageBoxA(CText(IDS_YEAR_BLANK, true), CText(IDS_PURGE, true), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_CAL_YEAR));
        return;
    }
    // Only the number is checked here. Whether the calendar has days of that year is found out by
    // CCalendarDlg::OnPurge after the dialog has closed.
    m_nYear = nYear;
    m_bAccepted = true;
    EndDialog(IDOK);
}

// ---- Cycle ------------------------------------------------------------------------------------

CCalendarCycleDlg::CCalendarCycleDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD, pParent, 1, pPermission)
{
    AddCommand(IDC_CAL_FROM, IDC_CAL_FROM, EN_UPDATE, [this](UINT) { m_editFrom.OnUpdate(); });
    AddCommand(IDC_CAL_TO, IDC_CAL_TO, EN_UPDATE, [this](UINT) { m_editTo.OnUpdate(); });
}

CCalendarCycleDlg::~CCalendarCycleDlg() = default;

void CCalendarCycleDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAL_FROM, m_editFrom);
    DDX_Control(pDX, IDC_CAL_TO, m_editTo);
    DDX_Control(pDX, IDC_DAYS, m_editDays);
    DDX_Control(pDX, IDC_START, m_comboStart);
}

int CCalendarCycleDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // A view that cannot open is not kept; the failure goes to the caller.
    auto pCalendar = std::make_unique<CLCalendr>();
    pCalendar->MustUse(0, 1);
    m_pCalendar = std::move(pCalendar);
    // The proposed range runs from today to the calendar's last day; with no day in the calendar
    // the end is left blank.
    m_editFrom.SetWindowText(CDate::GetSysDate());
    if (m_pCalendar->GoBottom())
        m_editTo.SetWindowText(m_pCalendar->GetDate("DATE"));
    // Ten days match the ten start letters A to J added below.
    SetDlgItemText(IDC_DAYS, "10");
    for (char c = 'A'; c <= 'J'; ++c)
    {
        const char sz[2] = {c, 0};
        m_comboStart.AddString(sz);
    }
    // No start letter is proposed: GetCurSel answers -1 until one is chosen, and OnOK refuses
    // that.
    m_comboStart.SetCurSel(-1);
    return 1;
}

void CCalendarCycleDlg::Refuse(unsigned nText, CEdit* pEdit)
{
    MessageBoxA(CText(nText, true), CText(IDS_CYCLE, true), MB_OK | MB_ICONEXCLAMATION);
    // A null pEdit stands for the start code list, which is not an edit and has no text to mark.
    // In an edit, SetSel(0, -1) marks the whole text, so that typing replaces it.
    if (pEdit)
    {
        GotoDlgCtrl(pEdit);
        pEdit->SetSel(0, -1);
    }
    else
        GotoDlgCtrl(&m_comboStart);
}

void CCalendarCycleDlg::OnOK()
{
    // Moving the focus away first lets both date edits finish their text before it is read.
    GotoDlgCtrl(GetDlgItem(IDOK));
    CDate from;
    CDate to;
    (void)m_editFrom.GetWindowText(from);
    (void)m_editTo.GetWindowText(to);
    if (from.IsEmpty())
        return Refuse(IDS_CYCLE_FROM_BLANK, &m_editFrom);
    if (to < from)
        return Refuse(IDS_CYCLE_ORDER, &m_editFrom);
    const int nDays = EditNumber(*this, IDC_DAYS);
    // Each day of the cycle is one capital letter, which sets the limit: 10 gives A to J, 26 gives
    // A to Z.
    if (nDays < 1 || nDays > 26)
        return Refuse(IDS_CYCLE_LENGTH, &m_editDays);
    const int nStart = m_comboStart.GetCurSel();
    if (nStart < 0)
        return Refuse(IDS_CYCLE_NO_START, nullptr);
    // Reached only when the checks above have passed. This dialog has no accepted flag: IDOK alone
    // tells the caller that the values are set.
    m_from = from;
    m_to = to;
    m_nDays = nDays;
    CText strStart;
    m_comboStart.GetLBText(nStart, strStart);
    m_strStart = strStart;
    EndDialog(IDOK);
}
