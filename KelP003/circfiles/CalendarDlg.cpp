// The library calendar file and its cycle days; see CalendarDlg.h.
#include "circfiles/CalendarDlg.h"

#include "circfiles/CalendarDialogs.h"
#include "circfiles/CircFilesTexts.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/RecordLock.h"

#include <iterator>

namespace
{


// Shows one calendar day at a time, lets its type be edited, and runs operations over a year or a
// range of days. All of it works on the one view m_calendar, which the find list shares, so an
// operation moves the very record the dialog shows. Each operation asks through a modal dialog,
// then walks the view between BeginOperation and EndOperation, which lock the dialog and
// afterwards show the day the walk ended on. The writes of a walk sit in one transaction,
// committed at its end. AllocateCycleDays gives the open days of a range their cycle letters.
constexpr int kFindLines = 5;
constexpr int s_anFindTabs[] = {55, 105, 140, 150};
constexpr const char* kCaptionCalendar = "Calendar: Circulation: Kel";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kMonday = 2; // CDate::GetDayOfWeek

// Apart from the day type list, the visible fields are read-only: the counts and the cycle day are
// shown here but not edited by hand.
const DLGITEM s_items15601[] = {
    {.nID = CCalendarDlg::IDC_DATE, .nKind = DLG_EDIT, .pszText = "Date", .dwStyle = ES_READONLY},
    {.nID = CCalendarDlg::IDC_WEEKDAY, .nKind = DLG_EDIT, .pszText = "Day", .dwStyle = ES_READONLY},
    {.nID = CCalendarDlg::IDC_DAYTYPE, .nKind = DLG_COMBO, .pszText = "Library open\nThe type of the day",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = CCalendarDlg::IDC_CYCLE, .nKind = DLG_EDIT, .pszText = "Cycle day", .dwStyle = ES_READONLY},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Counts"},
    {.nID = CCalendarDlg::IDC_LOANS, .nKind = DLG_EDIT, .pszText = "Loans", .dwStyle = ES_READONLY,
     .pszGroup = "Counts"},
    {.nID = CCalendarDlg::IDC_RENEWALS, .nKind = DLG_EDIT, .pszText = "Renewals", .dwStyle = ES_READONLY,
     .pszGroup = "Counts"},
    {.nID = CCalendarDlg::IDC_STAFF, .nKind = DLG_EDIT, .pszText = "Staff Inquiry", .dwStyle = ES_READONLY,
     .pszGroup = "Counts"},
    {.nID = CCalendarDlg::IDC_OPAC, .nKind = DLG_EDIT, .pszText = "OPAC", .dwStyle = ES_READONLY, .pszGroup = "Counts"},
    {.nID = CCalendarDlg::IDC_WEB, .nKind = DLG_EDIT, .pszText = "Web Inquiry", .dwStyle = ES_READONLY,
     .pszGroup = "Counts"},
    // The base's search reads the date from here; the find list fills it.
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .dwStyle = CTS_HIDDEN},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the date"},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit the day:Save the day"},
    {.nID = CCalendarDlg::IDC_GENERATE, .nKind = DLG_BUTTON, .pszText = "&Generate",
     .pszTip = "Generate a calendar year"},
    {.nID = CCalendarDlg::IDC_HOLIDAYS, .nKind = DLG_BUTTON, .pszText = "H&olidays",
     .pszTip = "Mark a range of holidays"},
    {.nID = CCalendarDlg::IDC_CYCLE_BUTTON, .nKind = DLG_BUTTON, .pszText = "C&ycle",
     .pszTip = "Allocate cycle days for advance booking delivery"},
    {.nID = CCalendarDlg::IDC_PURGE, .nKind = DLG_BUTTON, .pszText = "&Purge", .pszTip = "Purge a calendar year"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15601(CCalendarDlg::IDD, kCaptionCalendar, s_items15601);

const DLGITEM s_items15602[] = {
    {.nID = CCalendarFindDlg::IDC_FIND_DATE, .nKind = DLG_DATEEDIT, .pszText = "Find date\nThe date to find"},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Date"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg15602(CCalendarFindDlg::IDD, kCaptionCalendar, s_items15602);

// Any other type counts as open, an empty one included. AllocateCycleDays tells "H" from "W" again
// in its walk, because only holidays can move the cycle to its next week.
bool IsClosedDay(const CText& strDay)
{
    return strDay == "W" || strDay == "H";
}

// The next week boundary of the cycle's letters (5, 10, ... 25) for a
// position inside a week; a position on a boundary stays.
int RaiseToWeekBoundary(int f)
{
    // For example 7 gives (7 / 5 + 1) * 5 = 10, and 5 stays 5. Positions 0, -1 and 25 come back
    // unchanged as well. The result can lie past the end of a short cycle, so the caller has to
    // wrap it.
    return (f > 0 && f < 25 && f % 5 != 0) ? (f / 5 + 1) * 5 : f;
}

} // namespace

// ---- The find list -----------------------------------------------------------------------

CCalendarFindDlg::CCalendarFindDlg(CWnd* pParent) : CFindDlg(IDD, pParent, 0, nullptr)
{
    AddCommand(IDC_FIND_DATE, IDC_FIND_DATE, EN_UPDATE, [this](UINT) { m_editDate.OnUpdate(); });
}

void CCalendarFindDlg::DoDataExchange(CDataExchange* pDX)
{
    CFindDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIND_DATE, m_editDate);
}

CText CCalendarFindDlg::GetFindText() const
{
    CDate date;
    // An unreadable or blank date gives an empty search text. Otherwise the text has the same
    // Export(-2) form in which Redraw shows the date.
    if (!m_editDate.GetWindowText(date) || date.IsEmpty())
        return CText();
    return date.Export(-2);
}

// ---- The file dialog -------------------------------------------------------------------------

CCalendarDlg::CCalendarDlg(CWnd* pParent, CPermission* pPermission) : CFileMainDlg(IDD, pParent, 1, pPermission)
{
    MapCommand(IDC_GENERATE, BN_CLICKED, &CCalendarDlg::OnGenerate);
    MapCommand(IDC_HOLIDAYS, BN_CLICKED, &CCalendarDlg::OnHolidays);
    MapCommand(IDC_CYCLE_BUTTON, BN_CLICKED, &CCalendarDlg::OnCycle);
    MapCommand(IDC_PURGE, BN_CLICKED, &CCalendarDlg::OnPurge);
}

CCalendarDlg::~CCalendarDlg() = default;

void CCalendarDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DAYTYPE, m_comboDayType);
    DDX_Control(pDX, IDC_GENERATE, m_btnGenerate);
    DDX_Control(pDX, IDC_PURGE, m_btnPurge);
    DDX_Control(pDX, IDC_HOLIDAYS, m_btnHolidays);
    DDX_Control(pDX, IDC_CYCLE_BUTTON, m_btnCycle);
}

int CCalendarDlg::OpenFiles()
{
    // The result is kept and returned at the end, after the index, the button rights and the day
    // type list have been set up.
    const int nResult = m_calendar.MustUse();
    SetIndex(0, &m_calendar);
    // Each button follows the operator's right of its kind.
    m_btnGenerate.SetType(CPermission::RightAdd);
    m_btnPurge.SetType(CPermission::RightDelete);
    m_btnHolidays.SetType(CPermission::RightModify);
    m_btnCycle.SetType(CPermission::RightModify);
    // Filled before the first day is shown, so that its type is selected.
    m_comboDayType.Fill();
    return nResult;
}

CWnd* CCalendarDlg::CreateFindDlg()
{
    auto* pFind = new CCalendarFindDlg(this);
    // The list works on the dialog's own view, not on a second one. Index, list field, tabs and
    // line count are all set before Create makes the window.
    pFind->SetIndex(0, &m_calendar);
    pFind->SetListField("DATE_DAYS");
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabs)), s_anFindTabs);
    pFind->SetNumLines(kFindLines);
    pFind->Create(this);
    return pFind;
}

int CCalendarDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // An empty calendar has no day to look for. The dialog still opens, and SetControls leaves
    // Generate enabled so that a first year can be made.
    if (GetState() == StateEmpty)
        return 1;
    // Today, else the last day before it, else the first after it.
    const CText strKey = m_calendar.Key(CDate::GetSysDate().DtoS());
    // The order of the seeks is the order of preference: with a calendar that ended last month the
    // second finds its last day, and with one that starts next month only SeekSoft finds a day.
    if (!m_calendar.Seek(strKey) && !m_calendar.SeekLess(strKey))
        m_calendar.SeekSoft(strKey);
    Refresh();
    PositionFindDlg(0);
    return 1;
}

void CCalendarDlg::Redraw()
{
    // There is no record to read in this state, so the fields are blanked instead of being filled
    // from the view.
    if (GetState() == StateEmpty)
    {
        for (int nID : {IDC_DATE, IDC_WEEKDAY, IDC_CYCLE, IDC_LOANS, IDC_RENEWALS, IDC_STAFF, IDC_OPAC, IDC_WEB})
            SetDlgItemText(nID, "");
        m_comboDayType.ClearSelection();
        ShowNoRecords();
        return;
    }
    const CDate date = m_calendar.GetDate("DATE");
    SetDlgItemText(IDC_DATE, date.Export(-2));
    SetDlgItemText(IDC_WEEKDAY, date.GetDayOfWeekStr());
    // A stored type that the list does not have clears the selection; otherwise the type of the
    // day shown before would remain.
    if (!m_comboDayType.SelectCode(m_calendar.GetString("DAY")))
        m_comboDayType.ClearSelection();
    SetDlgItemText(IDC_CYCLE, m_calendar.GetString("CYCLE"));
    SetDlgItemText(IDC_LOANS, m_calendar.GetString("LOANS"));
    SetDlgItemText(IDC_RENEWALS, m_calendar.GetString("RENEWALS"));
    SetDlgItemText(IDC_STAFF, m_calendar.GetString("STAFFCOUNT"));
    SetDlgItemText(IDC_OPAC, m_calendar.GetString("OPACCOUNT"));
    SetDlgItemText(IDC_WEB, m_calendar.GetString("WEBCOUNT"));
}

void CCalendarDlg::Save()
{
    CLogFileScope log(m_calendar, m_calendar.GetDate("DATE").Export(-2));
    // Without an open change log nothing is written, and the day keeps its stored type.
    if (!log.IsOpen())
        return;
    // Only the type is replaced. The cycle letter stays as it was, unlike in OnHolidays, which
    // empties it.
    m_calendar.Replace("DAY", m_comboDayType.GetCode());
    m_calendar.ReplaceRecord();
    log.Close();
}

void CCalendarDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    EnableButtons(nState == StateBrowse);
    // Generate is barred only during an edit, so it also works in the empty state, where the other
    // three have no days to act on.
    m_btnGenerate.Enable(nState != StateEdit);
    EnableFields(nState == StateEdit);
}

void CCalendarDlg::EnableFields(bool bEditing)
{
    m_comboDayType.EnableWindow(bEditing);
}

void CCalendarDlg::EnableButtons(bool bEnable)
{
    m_btnHolidays.Enable(bEnable);
    m_btnCycle.Enable(bEnable);
    m_btnPurge.Enable(bEnable);
}

int CCalendarDlg::PreFind()
{
    // The cast gives null when there is no find list of this kind; the search text is then left as
    // it is.
    if (auto* pFind = dynamic_cast<CCalendarFindDlg*>(GetFindDlg()))
        SetDlgItemText(IDC_FM_FINDEDIT, pFind->GetFindText());
    return 1;
}

// ---- Year and range operations -------------------------------------------------------------

void CCalendarDlg::BeginOperation()
{
    // Called after the question dialog has closed. With the window disabled and the find list
    // locked, the operator cannot move the shared view while an operation walks it.
    BeginWaitCursor();
    EnableWindow(FALSE);
    LockFindDlg();
}

void CCalendarDlg::EndOperation()
{
    // The day is shown and the find list placed before the window takes input again. Each
    // BeginOperation needs exactly one call of this, which the handlers leave to SFinally.
    Refresh();
    PositionFindDlg(0);
    EnableWindow(TRUE);
    UnlockFindDlg();
    EndWaitCursor();
}

namespace
{
// Ends an operation however its handler is left.
template <class Fn>
struct SFinally
{
    // Runs fn from the destructor, so also after an early return or an exception. Several of them
    // in one scope run in reverse order of declaration. fn must not let an exception out, since
    // destructors are noexcept by default.
    Fn fn;
    ~SFinally() { fn(); }
};
// Lets a handler write SFinally end{...} with a lambda, whose type has no name to spell out.
template <class Fn>
SFinally(Fn) -> SFinally<Fn>;
} // namespace

void CCalendarDlg::OnGenerate()
{
    CGenerateCalendarDlg ask(this);
    if (ask.DoModal() != IDOK || !ask.IsAccepted())
        return;
    const int nYear = ask.GetYear();
    BeginOperation();
    SFinally end{[this] { EndOperation(); }};
    // The lock is taken before the calendar is searched for the year, and held until the new days
    // are committed.
    if (!m_calendar.LogicalLock(1))
        return;
    // Declared after end, so the lock is released before EndOperation refreshes the dialog. The
    // transaction and the log, declared later still, are finished before the unlock.
    SFinally unlock{[this] { m_calendar.LogicalUnlock(); }};
    const CDate first(1, 1, nYear);
    // 1 January stands for the whole year: if it exists, the year counts as generated and no day
    // is added.
    if (m_calendar.Seek(m_calendar.Key(first.DtoS())))
    {
        MessageBoxA(CText(IDS_DATE_EXISTS, true), CText(IDS_GENERATE, true), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDBTransaction transaction("generate the calendar year");
    CLogFileScope log(m_calendar, first.Export(-2));
    if (log.IsOpen())
    {
        // The date itself ends the loop when its year changes, so a leap year gets 366 records and
        // other years 365 without any count of days.
        for (CDate day = first; day.GetYear() == nYear; day += 1)
        {
            if (!m_calendar.AppendBlank())
                break;
            m_calendar.Lock(1, -1);
            m_calendar.Replace("DATE", day);
            m_calendar.Replace("DAY", ask.GetDayType(day));
            m_calendar.ReplaceRecord();
            m_calendar.Unlock(-1);
        }
    }
    log.Close();
    transaction.Commit();
}

void CCalendarDlg::OnHolidays()
{
    CHolidaysDlg ask(this);
    if (ask.DoModal() != IDOK || !ask.IsAccepted())
        return;
    const CDate from = ask.GetFrom();
    const CDate to = ask.GetTo();
    BeginOperation();
    SFinally end{[this] { EndOperation(); }};
    const CText strKey = m_calendar.Key(from.DtoS());
    // The first day must exist exactly; the last need not, since the walk only compares dates with
    // it.
    if (!m_calendar.Seek(strKey))
    {
        MessageBoxA(CText(IDS_FROM_NOT_FOUND, true), CText(IDS_HOLIDAYS, true), MB_OK | MB_ICONEXCLAMATION);
        // Leaves the view on the next later day, or on the last one, so that EndOperation has a
        // day to show.
        if (!m_calendar.SeekSoft(strKey))
            m_calendar.GoBottom();
        return;
    }
    // Taken once, so that the logs of all days in the range carry the same title, that of the
    // first day.
    const CText strTitle = from.Export(-2);
    CDBTransaction transaction("mark the holidays");
    while (m_calendar.GetDate("DATE") <= to)
    {
        // A day that is already a holiday is neither locked nor logged again.
        if (m_calendar.GetString("DAY") != "H")
        {
            CRecordLock lock(m_calendar);
            // A day locked elsewhere is passed over and keeps its type. Deletion is tested under
            // the lock, as the record could have been deleted since the walk reached it.
            if (lock.IsLocked() && !m_calendar.IsDeleted())
            {
                CLogFileScope log(m_calendar, strTitle);
                if (log.IsOpen())
                {
                    m_calendar.Replace("DAY", "H");
                    // A holiday has no cycle day, so a letter from an earlier allocation must go.
                    m_calendar.Replace("CYCLE", "");
                    m_calendar.ReplaceRecord();
                }
                log.Close();
            }
        }
        // The calendar can end before the chosen last day. The view then goes back to its last
        // day, since past the end there is no record to compare or show.
        if (!m_calendar.Skip(1))
        {
            m_calendar.GoBottom();
            break;
        }
    }
    transaction.Commit();
}

void CCalendarDlg::OnPurge()
{
    CPurgeCalendarDlg ask(this);
    if (ask.DoModal() != IDOK || !ask.IsAccepted())
        return;
    const int nYear = ask.GetYear();
    BeginOperation();
    SFinally end{[this] { EndOperation(); }};
    // SeekSoft stops at the first day on or after 1 January, which may belong to a later year; the
    // second test catches that. A year without its 1 January can still be purged.
    if (!m_calendar.SeekSoft(m_calendar.Key(CDate(1, 1, nYear).DtoS())) ||
        m_calendar.GetDate("DATE").GetYear() != nYear)
    {
        MessageBoxA(CText(IDS_PURGE_NOT_FOUND, true), CText(IDS_PURGE, true), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDBTransaction transaction("purge the calendar year");
    CLogFileScope log(m_calendar, m_calendar.GetDate("DATE").Export(-2));
    if (log.IsOpen())
    {
        // The walk relies on the view being in date order: the first day of another year ends it.
        while (m_calendar.GetDate("DATE").GetYear() == nYear)
        {
            {
                // The inner block releases each day's lock before the view moves to the next.
                CRecordLock lock(m_calendar);
                if (!lock.IsLocked())
                    break;
                m_calendar.Delete();
            }
            if (!m_calendar.Skip(1))
            {
                m_calendar.GoBottom();
                break;
            }
        }
    }
    log.Close();
    transaction.Commit();
}

void CCalendarDlg::OnCycle()
{
    CCalendarCycleDlg ask(this, GetPermission());
    // IDOK is enough here, as this dialog returns it only with checked values.
    if (ask.DoModal() != IDOK)
        return;
    BeginOperation();
    SFinally end{[this] { EndOperation(); }};
    switch (AllocateCycleDays(m_calendar, ask.GetFrom(), ask.GetTo(), ask.GetDaysInCycle(), ask.GetStartCode()))
    {
    case CycleNoDates:
        MessageBoxA(CText(IDS_CYCLE_NO_DATES, true), CText(IDS_CYCLE, true), MB_OK | MB_ICONEXCLAMATION);
        break;
    case CycleNoOpenDay:
        MessageBoxA(CText(IDS_CYCLE_NO_OPEN_DAY, true), CText(IDS_CYCLE, true), MB_OK | MB_ICONEXCLAMATION);
        break;
    case CycleDone:
        break;
    }
}

// Gives each open day from from to to the next letter of a cycle of nDays letters, beginning with
// strStart. With 5 letters and start C, an open week from Monday to Friday gets C, D, E, A, B and
// the next Monday C. Days of type "W" neither take a letter nor use one up.
CCalendarDlg::ECycleResult CCalendarDlg::AllocateCycleDays(CLCalendr& calendar, const CDate& from, const CDate& to,
                                                           int nDays, const CText& strStart)
{
    // With the view restricted to the range, GoTop and Skip below need no date tests of their own.
    calendar.SetRestrictTo(calendar.Key(from.DtoS()), calendar.Key(to.DtoS()));
    // A range that ends the walk past its last day would leave the view on
    // no day, and the dialog would call a full calendar empty: it stands on
    // the first day from the range on, else the last day.
    SFinally unrestrict{[&calendar, &from] {
        calendar.SetRestrictTo("", nullptr);
        if (calendar.RecNo() <= 0 && !calendar.SeekSoft(calendar.Key(from.DtoS())))
            calendar.GoBottom();
    }};
    if (!calendar.GoTop())
        return CycleNoDates;
    // Closed days at the start are passed before the walk, so holidays there do not shift the
    // start letter. A range without an open day returns before a transaction or log is opened.
    while (IsClosedDay(calendar.GetString("DAY")))
        if (!calendar.Skip(1))
            return CycleNoOpenDay;

    const CText strAlphabet = CText(kAlphabet).Left(nDays);
    const int nLetters = strAlphabet.GetLength();
    CText strCode = strStart;
    // f is the position of strCode in the alphabet, 0 for A. With an empty start it is -1: the
    // first open day gets an empty code, and the advance to 0 gives the next one A.
    int f = strStart.IsEmpty() ? -1 : strAlphabet.Find(strStart.c_str()[0]);
    // 0: a holiday not on a Monday met since the last open day; 1: a holiday
    // on a Monday met, and only closed days since; 2: normal.
    int h = 2;
    CDBTransaction transaction("allocate the cycle days");
    CLogFileScope log(calendar, "Cycle from " + from.Export(-2) + " to " + to.Export(-2));
    if (!log.IsOpen())
        return CycleDone;
    // The view already stands on an open day here, so the body can run before the first Skip.
    do
    {
        const CText strDay = calendar.GetString("DAY");
        const bool bMonday = calendar.GetDate("DATE").GetDayOfWeek() == kMonday;
        if (strDay == "H")
        {
            // Once a Monday holiday has set 1, further holidays leave it: Monday to Friday all "H"
            // still counts as a closed week. A holiday on Tuesday after an open Monday sets 0, and
            // the next Monday simply goes on with the following letter.
            if (h != 1)
                h = bMonday ? 1 : 0;
        }
        else if (strDay != "W")
        {
            if (h == 1 && bMonday)
            {
                // A whole week closed: the cycle starts its next week.
                f = RaiseToWeekBoundary(f);
                // Wraps a boundary past the cycle's end. With 10 letters, position 3 rises to 5
                // and the Monday gets F; position 7 rises to 10, wraps to 0 and the Monday gets A.
                if (f >= nLetters)
                    f = 0;
                strCode = strAlphabet.Mid(f, 1);
            }
            // Any open day ends the closed stretch, so a Monday holiday followed by an open
            // Tuesday does not move the cycle.
            h = 2;
            {
                CRecordLock lock(calendar);
                if (lock.IsLocked() && !calendar.IsDeleted())
                {
                    calendar.Replace("CYCLE", strCode);
                    calendar.ReplaceRecord();
                }
            }
            // The position advances even when the day could not be locked and kept its old letter,
            // so the days after it get the letters they would have had anyway.
            if (++f >= nLetters)
                f = 0;
            strCode = strAlphabet.Mid(f, 1);
        }
    } while (calendar.Skip(1));
    // The last Skip left the view past the range. This puts it on the range's last day, where the
    // guard above leaves it, so the dialog shows that day.
    calendar.GoBottom();
    log.Close();
    transaction.Commit();
    return CycleDone;
}
