// Cycle day allocation: a table of calendars, ranges, cycle lengths and
// start codes with the letter each day ends with; the four refusals of the
// cycle dialog with their texts and focus; and the allocation run from the
// calendar dialog's Cycle button on the dialog's own view.
#include "CircFilesTestSupport.h"

#include "circfiles/CalendarDialogs.h"
#include "circfiles/CalendarDlg.h"

#include <string>

using namespace circfilestest;

namespace
{

using Dlg = CCalendarDlg;

// Calendars start on Monday 1 January 2024; one character a day: S open,
// W weekend (stored with cycle code "Q"), H holiday (no code).
void AddPattern(const std::string& strPattern)
{
    // Position in the pattern decides the date, so a pattern has to spell out each day from 1
    // January on. "SSSSSWW SSSSSWW" stores 1 to 14 January.
    CDate day(1, 1, 2024);
    for (char c : strPattern)
    {
        // A space separates weeks for the reader and uses up no date.
        if (c == ' ')
            continue;
        const char szDay[2] = {c, 0};
        CLCalendr table;
        CTestLibrary::AddRecord(table, {{"DATE", day.DtoS()}, {"DAY", szDay}, {"CYCLE", c == 'W' ? "Q" : ""}}, {});
        day += 1;
    }
}

// The cycle code of every day in date order, "." for none.
std::string Codes()
{
    std::string str;
    CLCalendr calendar;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. A view of its
    // own makes this read what is stored, not what a caller's view holds.
    EXPECT_TRUE(calendar.Use(0, 1));
    for (int bOn = calendar.GoTop(); bOn; bOn = calendar.Skip(1))
    {
        const CText strCycle = calendar.GetString("CYCLE");
        str += strCycle.IsEmpty() ? std::string(".") : strCycle.str();
        // Day 1 of the week is Sunday, so the gap falls after each Sunday and the result lines up
        // with the patterns. The gap after a last Sunday is cut off below.
        if (calendar.GetDate("DATE").GetDayOfWeek() == 1)
            str += ' ';
    }
    if (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

// One allocation run: the calendar it starts from, the arguments, the result and the codes
// expected afterwards.
struct SCycleCase
{
    const char* pszWhy;
    const char* pszPattern;
    // Both ends belong to the range: 6 to 9 gives codes to Monday 8 and Tuesday 9.
    int nFromDay, nToDay; // days of January 2024
    int nDays;
    const char* pszStart;
    CCalendarDlg::ECycleResult nResult;
    // Written as Codes() returns it. Weekends show the "Q" stored by AddPattern, so a run that
    // touched closed days would fail here.
    const char* pszCodes;
};

// The less obvious rows turn on closed weeks. A single holiday just delays the next letter, so G,
// holiday, H. After a wholly closed week D is followed by F, not E, and in a seven-day cycle F is
// followed by A, not G. A start code outside the cycle is used once: with three days and "E" the
// week reads E, A, B, C, A.
const SCycleCase s_aCycleCases[] = {
    {"three school weeks of a ten-day cycle", "SSSSSWW SSSSSWW SSSSSWW", 1, 21, 10, "A", Dlg::CycleDone,
     "ABCDEQQ FGHIJQQ ABCDEQQ"},
    {"a Wednesday holiday shifts the week; no realignment on Monday", "SSSSSWW SSHSSWW SSSSSWW", 1, 21, 10, "A",
     Dlg::CycleDone, "ABCDEQQ FG.HIQQ JABCDQQ"},
    {"a week closed from Monday after D: the next Monday is F", "SSSSHWW HHHHHWW SSSSSWW", 1, 21, 10, "A",
     Dlg::CycleDone, "ABCD.QQ .....QQ FGHIJQQ"},
    {"a Monday holiday, then Tuesday takes the next letter", "SSSSSWW HSSSSWW", 1, 14, 10, "A", Dlg::CycleDone,
     "ABCDEQQ .FGHIQQ"},
    {"a start code outside the alphabet", "SSSSSWW", 1, 7, 3, "E", Dlg::CycleDone, "EABCAQQ"},
    {"the boundary past the alphabet's end starts again at A", "SSSSSWW HHHHHWW SSSSSWW", 1, 21, 7, "B",
     Dlg::CycleDone, "BCDEFQQ .....QQ ABCDEQQ"},
    {"only the range changes; closed days at its start are passed", "SSSSSWW SSSSSWW", 6, 9, 10, "C",
     Dlg::CycleDone, ".....QQ CD...QQ"},
    {"a range of weekends and holidays", "SSSSHWW HSSSSWW", 5, 8, 10, "A", Dlg::CycleNoOpenDay,
     ".....QQ .....QQ"},
    {"a range with no day", "SSSSSWW", 10, 12, 10, "A", Dlg::CycleNoDates, ".....QQ"},
};

class CCalendarCycleTest : public CCircFileTest
{
};

} // namespace

TEST_F(CCalendarCycleTest, AllocatesTheOpenDaysOfTheRange)
{
    for (const SCycleCase& c : s_aCycleCases)
    {
        SCOPED_TRACE(c.pszWhy);
        {
            // Empties the table between cases, since each pattern starts again at 1 January. The
            // inner scope ends this view before AddPattern adds its records.
            CLCalendr calendar;
            ASSERT_TRUE(calendar.Use(1, 1));
            calendar.Zap();
        }
        AddPattern(c.pszPattern);
        CLCalendr calendar;
        ASSERT_TRUE(calendar.Use(1, 1));
        EXPECT_EQ(Dlg::AllocateCycleDays(calendar, CDate(c.nFromDay, 1, 2024), CDate(c.nToDay, 1, 2024), c.nDays,
                                         c.pszStart),
                  c.nResult);
        EXPECT_EQ(Codes(), c.pszCodes);
        // The restriction goes with the run.
        EXPECT_TRUE(calendar.GoTop());
        // The top is 1 January even for the case that starts on the 6th; a range left on the view
        // would stop at its own first day.
        EXPECT_EQ(calendar.GetDate("DATE"), CDate(1, 1, 2024));
    }
}

// One open dialog goes through all five refusals, so a refusal must leave it usable for the next
// try.
TEST_F(CCalendarCycleTest, DialogRefusalsSayWhatIsWrongAndFocusTheField)
{
    m_library.SetToday(1, 1, 2024);
    AddPattern("SSSSSWW SSSSSWW");
    const struct
    {
        const char *pszFrom, *pszTo, *pszDays;
        // Index into the start code list; -1 selects nothing.
        int nStart;
        const char* pszText;
        int nFocus;
    } aCases[] = {
        {"", "14/01/2024", "10", 0, "\"From\" date must not be blank", IDC_CAL_FROM},
        {"10/01/2024", "09/01/2024", "10", 0, "\"From\" and \"to\" date are out of sequence", IDC_CAL_FROM},
        {"01/01/2024", "14/01/2024", "0", 0, "Days in cycle must be in the range 1 to 26",
         CCalendarCycleDlg::IDC_DAYS},
        {"01/01/2024", "14/01/2024", "27", 0, "Days in cycle must be in the range 1 to 26",
         CCalendarCycleDlg::IDC_DAYS},
        {"01/01/2024", "14/01/2024", "10", -1, "Start day code not selected", CCalendarCycleDlg::IDC_START},
    };
    // Queued in the order in which the handler below provokes them.
    for (const auto& c : aCases)
        m_user.ExpectMessageBox(c.pszText, IDOK, "Cycle", MB_OK | MB_ICONEXCLAMATION);
    CCalendarCycleDlg ask(nullptr, &m_permission);
    m_user.OnModal(CCalendarCycleDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto* pAsk = static_cast<CQorDlg*>(pWnd);
        // What it proposes: today, the calendar's last day, ten days, no code.
        EXPECT_EQ(pAsk->GetDlgItemText(IDC_CAL_FROM), "01/01/2024");
        EXPECT_EQ(pAsk->GetDlgItemText(IDC_CAL_TO), "14/01/2024");
        EXPECT_EQ(pAsk->GetDlgItemText(CCalendarCycleDlg::IDC_DAYS), "10");
        // The list offers as many letters as the proposed cycle has days: ten, so A to J.
        EXPECT_EQ(ComboItems(*pAsk, CCalendarCycleDlg::IDC_START),
                  (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}));
        EXPECT_EQ(ComboText(*pAsk, CCalendarCycleDlg::IDC_START), "<none>");
        // All four inputs are set again each time, so nothing left from the case before can cause
        // the refusal.
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(c.pszText);
            pAsk->SetDlgItemText(IDC_CAL_FROM, c.pszFrom);
            pAsk->SetDlgItemText(IDC_CAL_TO, c.pszTo);
            pAsk->SetDlgItemText(CCalendarCycleDlg::IDC_DAYS, c.pszDays);
            GetDlgItemAs<CComboBox>(pAsk, CCalendarCycleDlg::IDC_START)->SetCurSel(c.nStart);
            GetDlgItemAs<CButton>(pAsk, IDOK)->Click();
            EXPECT_TRUE(pAsk->IsOpen());
            EXPECT_EQ(CWnd::GetFocus(), pAsk->GetDlgItem(c.nFocus));
        }
        // Ends the modal loop without an accepted entry; DoModal hands this value back below.
        return IDCANCEL;
    });
    EXPECT_EQ(ask.DoModal(), IDCANCEL);
}

TEST_F(CCalendarCycleTest, CycleButtonAllocatesOnTheDialogsView)
{
    m_library.SetToday(3, 1, 2024);
    AddPattern("SSSSSWW SSSSSWW");
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    // The dates stay as proposed, so the run covers today, 3 January, to the calendar's last day,
    // the 14th.
    m_user.OnModal(CCalendarCycleDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAsk = static_cast<CQorDlg*>(pWnd);
        pAsk->SetDlgItemText(CCalendarCycleDlg::IDC_DAYS, "5");
        GetDlgItemAs<CComboBox>(pAsk, CCalendarCycleDlg::IDC_START)->SetCurSel(1);
        GetDlgItemAs<CButton>(pAsk, IDOK)->Click();
        return pAsk->GetResult();
    });
    Click(dlg, Dlg::IDC_CYCLE_BUTTON);
    // Start index 1 is B. Wednesday 3 to Friday 5 get B, C, D; the next week goes on with E, then
    // wraps to A, B, C, D. The two days before the range stay without a code.
    EXPECT_EQ(Codes(), "..BCDQQ EABCDQQ");
    // On the last day of the range, the whole calendar listed again.
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DATE), "14/01/2024");
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 14);
    // Moving the view directly does not redraw the dialog: the field keeps 14/01/2024 while the
    // record is already 1 January. Reaching that day shows that the view is no longer held to the
    // range, which began on the 3rd.
    EXPECT_TRUE(dlg.GetCalendar().GoTop());
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DATE), "14/01/2024");
    EXPECT_EQ(dlg.GetCalendar().GetDate("DATE"), CDate(1, 1, 2024));
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_FALSE(dlg.GetFindDlg()->IsDisabled());

    // Nothing open in the range: said, nothing written.
    m_user.OnModal(CCalendarCycleDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAsk = static_cast<CQorDlg*>(pWnd);
        // Saturday 6 and Sunday 7 January exist but are both closed, which gives the "no library
        // day" refusal.
        pAsk->SetDlgItemText(IDC_CAL_FROM, "06/01/2024");
        pAsk->SetDlgItemText(IDC_CAL_TO, "07/01/2024");
        GetDlgItemAs<CComboBox>(pAsk, CCalendarCycleDlg::IDC_START)->SetCurSel(0);
        GetDlgItemAs<CButton>(pAsk, IDOK)->Click();
        return pAsk->GetResult();
    });
    m_user.ExpectMessageBox("No library day(s) found", IDOK, "Cycle", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, Dlg::IDC_CYCLE_BUTTON);
    EXPECT_EQ(Codes(), "..BCDQQ EABCDQQ");
    // Still on a day of the calendar, not on an empty file.
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    // The dialog now stands on the first day of the refused range.
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DATE), "06/01/2024");
    dlg.DestroyWindow();
}
