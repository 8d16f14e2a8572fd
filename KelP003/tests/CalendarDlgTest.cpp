// The library calendar file: generating a leap and a common year (and the
// refusals of a year that exists and of no year), holidays over a weekend
// and their refusals, purging the only year, where the dialog opens, a day
// type changed and saved, the find list's date, and the file through its
// menu entry.
#include "CircFilesTestSupport.h"

#include "circfiles/CalendarDialogs.h"
#include "circfiles/CalendarDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"

#include <map>
#include <memory>

// Declared here by hand; the menu entry test registers it as the module's source of components.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace circfilestest;

namespace
{

using Dlg = CCalendarDlg;

// What the tests compare of a stored day: its type ("S" open, "W" weekend, "H" holiday) and its
// cycle code, which may be empty.
struct SDay
{
    std::string strDay;
    std::string strCycle;
};

// Every stored day by its date (YYYYMMDD).
std::map<std::string, SDay> StoredDays()
{
    // Keyed by date, so the size counts distinct dates; a second record for a date would replace
    // the first in the map.
    std::map<std::string, SDay> mapDays;
    CLCalendr calendar;
    EXPECT_TRUE(calendar.Use(0, 1));
    for (int bOn = calendar.GoTop(); bOn; bOn = calendar.Skip(1))
        mapDays[calendar.GetDate("DATE").DtoS().str()] = {calendar.GetString("DAY").str(),
                                                          calendar.GetString("CYCLE").str()};
    return mapDays;
}

// The generate dialog: the year typed, Saturday made an open day, OK.
CScriptedUser::DialogHandler GenerateYear(const char* pszYear, bool bOpenSaturdays = false)
{
    // The year is copied into the handler, because the handler runs later, when a click opens the
    // dialog.
    return [strYear = std::string(pszYear), bOpenSaturdays](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_CAL_YEAR, strYear.c_str());
        if (bOpenSaturdays)
            GetDlgItemAs<CLibraryCalendarDayCombo>(pDlg, 1166)->SelectCode("S");
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        // A refused entry leaves the dialog open. Returning IDCANCEL then ends it, so a test that
        // expects a refusal does not hang on it.
        return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
    };
}

// Types both dates and presses OK. As in GenerateYear, the strings are copied for the later call,
// and a dialog still open after OK is cancelled.
CScriptedUser::DialogHandler Range(const char* pszFrom, const char* pszTo)
{
    return [strFrom = std::string(pszFrom), strTo = std::string(pszTo)](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(IDC_CAL_FROM, strFrom.c_str());
        pDlg->SetDlgItemText(IDC_CAL_TO, strTo.c_str());
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
    };
}

// Fixture for the calendar dialog tests, with a quick way to fill the table without the generate
// dialog.
class CCalendarDlgTest : public CCircFileTest
{
protected:
    // Days from first for nDays, weekends "W" and the rest "S", each with
    // cycle code "X".
    void AddDays(const CDate& first, int nDays)
    {
        CDate day = first;
        for (int i = 0; i < nDays; ++i, day += 1)
        {
            // Sunday is 1 and Saturday is 7. From Friday 1 March 2024 the first three days become
            // "S", "W", "W".
            const int nWeekday = day.GetDayOfWeek();
            CLCalendr table;
            CTestLibrary::AddRecord(table,
                                    {{"DATE", day.DtoS()},
                                     {"DAY", nWeekday == 1 || nWeekday == 7 ? "W" : "S"},
                                     {"CYCLE", "X"}},
                                    {});
        }
    }
};

} // namespace

// One dialog lives through all three generate runs, so each starts from the table the one before
// left.
TEST_F(CCalendarDlgTest, GeneratesLeapAndCommonYearsAndRefusesAYearThatExists)
{
    m_library.SetToday(15, 6, 2024);
    // Queued before Create, because opening on an empty table brings the message up at once.
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    // An empty file still allows Generate, which is the way to fill it, while Purge has nothing to
    // work on.
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_GENERATE)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_PURGE)->IsWindowEnabled());

    // No year: refused, the dialog stays open; then 2024 with open Saturdays.
    m_user.OnModal(CGenerateCalendarDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAsk = static_cast<CQorDlg*>(pWnd);
        EXPECT_EQ(pAsk->GetDlgItemText(IDC_CAL_YEAR), "2024") << "the current year is proposed";
        pAsk->SetDlgItemText(IDC_CAL_YEAR, "0");
        GetDlgItemAs<CButton>(pAsk, IDOK)->Click();
        EXPECT_TRUE(pAsk->IsOpen());
        // The second try uses the same open dialog: the handler for 2024 is called directly and
        // its result ends the modal run.
        return GenerateYear("2024", true)(pWnd);
    });
    m_user.ExpectMessageBox("'Year' must be non-blank.", IDOK, "Generate", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, Dlg::IDC_GENERATE);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    std::map<std::string, SDay> mapDays = StoredDays();
    // Leap year: 366 dates, 29 February among them.
    EXPECT_EQ(mapDays.size(), 366u);
    EXPECT_EQ(mapDays["20240229"].strDay, "S"); // Thursday
    EXPECT_EQ(mapDays["20240302"].strDay, "S"); // Saturday, chosen open
    EXPECT_EQ(mapDays["20240303"].strDay, "W"); // Sunday
    EXPECT_EQ(mapDays["20241231"].strDay, "S");

    m_user.OnModal(CGenerateCalendarDlg::IDD, GenerateYear("2025"));
    Click(dlg, Dlg::IDC_GENERATE);
    mapDays = StoredDays();
    // The second year is added beside the first: 366 + 365 = 731 dates.
    EXPECT_EQ(mapDays.size(), 366u + 365u);
    // The open Saturdays chosen for 2024 do not carry over to the next run of the dialog.
    EXPECT_EQ(mapDays["20250104"].strDay, "W"); // Saturday, by default closed
    // count() is used because operator[] would insert the missing date and hide its absence.
    EXPECT_EQ(mapDays.count("20250229"), 0u);

    m_user.OnModal(CGenerateCalendarDlg::IDD, GenerateYear("2024"));
    m_user.ExpectMessageBox("Unable to generate.  Date already exists.", IDOK, "Generate",
                            MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, Dlg::IDC_GENERATE);
    // The refused run leaves the 731 dates as they were.
    EXPECT_EQ(StoredDays().size(), 366u + 365u);
    dlg.DestroyWindow();
}

TEST_F(CCalendarDlgTest, HolidaysOverAWeekendAndTheirRefusals)
{
    m_library.SetToday(1, 3, 2024);
    // Friday 1 to Thursday 14 March, so the holiday range below has stored days on both sides of
    // it.
    AddDays(CDate(1, 3, 2024), 14);
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());

    // Refusals: empty dates, "To" before "From" (the dialog stays open);
    // then Friday 8 to Monday 11 March.
    m_user.OnModal(CHolidaysDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAsk = static_cast<CQorDlg*>(pWnd);
        struct
        {
            const char *pszFrom, *pszTo;
            // The field that must have the focus after the refusal. For dates in the wrong order
            // that is "From".
            int nFocus;
        } const aCases[] = {{"", "11/03/2024", IDC_CAL_FROM},
                            {"08/03/2024", "", IDC_CAL_TO},
                            {"08/03/2024", "07/03/2024", IDC_CAL_FROM}};
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(c.pszFrom + std::string("-") + c.pszTo);
            pAsk->SetDlgItemText(IDC_CAL_FROM, c.pszFrom);
            pAsk->SetDlgItemText(IDC_CAL_TO, c.pszTo);
            GetDlgItemAs<CButton>(pAsk, IDOK)->Click();
            EXPECT_TRUE(pAsk->IsOpen());
            EXPECT_EQ(CWnd::GetFocus(), pAsk->GetDlgItem(c.nFocus));
        }
        // The dialog is still open after three refusals, so the accepted range is typed into the
        // same window.
        return Range("08/03/2024", "11/03/2024")(pWnd);
    });
    // One message for each refused case, in the order of the table above: two for an empty date,
    // one for the sequence.
    m_user.ExpectMessageBox("'Dates' must be non-blank.", IDOK, "Holidays", MB_OK | MB_ICONEXCLAMATION);
    m_user.ExpectMessageBox("'Dates' must be non-blank.", IDOK, "Holidays", MB_OK | MB_ICONEXCLAMATION);
    m_user.ExpectMessageBox("'Date To' must not be earlier than 'Date From'.", IDOK, "Holidays",
                            MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, Dlg::IDC_HOLIDAYS);
    std::map<std::string, SDay> mapDays = StoredDays();
    // Both ends are included and the weekend is not spared: the 9th and 10th were "W" and become
    // "H" too. The cycle code "X" is cleared on all four days.
    for (const char* pszDate : {"20240308", "20240309", "20240310", "20240311"})
    {
        SCOPED_TRACE(pszDate);
        EXPECT_EQ(mapDays[pszDate].strDay, "H");
        EXPECT_EQ(mapDays[pszDate].strCycle, "");
    }
    // The days next to the range, the 7th and the 12th, keep their type, which pins the range's
    // ends.
    EXPECT_EQ(mapDays["20240307"].strDay, "S");
    EXPECT_EQ(mapDays["20240307"].strCycle, "X");
    EXPECT_EQ(mapDays["20240312"].strDay, "S");

    // A "From" before the first day: refused, every day as it was, the
    // dialog on the first day after it.
    m_user.OnModal(CHolidaysDlg::IDD, Range("28/02/2024", "02/03/2024"));
    m_user.ExpectMessageBox("Unable to initialise holidays.  Date From not found.", IDOK, "Holidays",
                            MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, Dlg::IDC_HOLIDAYS);
    // 1 and 2 March lie inside the refused range and do exist, yet they stay "S" and "W": the
    // missing start stops the whole run, not just the days that are not there.
    EXPECT_EQ(StoredDays()["20240301"].strDay, "S");
    EXPECT_EQ(StoredDays()["20240302"].strDay, "W");
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DATE), "01/03/2024");
    dlg.DestroyWindow();
}

// Purges a year without days, then the older of two years, then the last one left, following the
// table from five days to three to none.
TEST_F(CCalendarDlgTest, PurgingTheOnlyYearEmptiesTheTable)
{
    m_library.SetToday(1, 3, 2024);
    // 30 December to 3 January: two days in 2023 and three in 2024.
    AddDays(CDate(30, 12, 2023), 5);
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());

    // The oldest year is proposed; a year with no day is refused.
    m_user.OnModal(CPurgeCalendarDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAsk = static_cast<CQorDlg*>(pWnd);
        // Today is in 2024, so the proposal comes from the oldest stored day and not from the
        // current date.
        EXPECT_EQ(pAsk->GetDlgItemText(IDC_CAL_YEAR), "2023");
        return TypeAndOK(IDC_CAL_YEAR, "2022")(pWnd);
    });
    m_user.ExpectMessageBox("Unable to Purge.  Date not found.", IDOK, "Purge", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, Dlg::IDC_PURGE);
    // The refusal for 2022 removes nothing.
    EXPECT_EQ(StoredDays().size(), 5u);

    m_user.OnModal(CPurgeCalendarDlg::IDD, TypeAndOK(IDC_CAL_YEAR, "2023"));
    Click(dlg, Dlg::IDC_PURGE);
    // The two days of 2023 are gone and the three of 2024 remain, so the dialog still has a day to
    // show.
    EXPECT_EQ(StoredDays().size(), 3u);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

    m_user.OnModal(CPurgeCalendarDlg::IDD, TypeAndOK(IDC_CAL_YEAR, "2024"));
    // Emptying the table while the dialog is open brings the same message as opening on an empty
    // one.
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File", MB_OK | MB_ICONINFORMATION);
    Click(dlg, Dlg::IDC_PURGE);
    EXPECT_TRUE(StoredDays().empty());
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DATE), "");
    // With no day left the dialog is back in its empty state, and Purge goes off with it.
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_PURGE)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST_F(CCalendarDlgTest, OpensOnTodayElseTheLastDayBeforeElseTheFirstAfter)
{
    // Three stored days, 4 to 6 March, are enough to put today inside, after and before the
    // calendar.
    AddDays(CDate(4, 3, 2024), 3); // Monday to Wednesday
    const struct
    {
        // The 5th is stored and shown itself; the 20th falls back to the 6th, the last day before
        // it; 1 January has no day before it and goes forward to the 4th.
        CDate today;
        const char* pszShown;
    } aCases[] = {
        {CDate(5, 3, 2024), "05/03/2024"},
        {CDate(20, 3, 2024), "06/03/2024"},
        {CDate(1, 1, 2024), "04/03/2024"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszShown);
        m_library.SetToday(c.today);
        // A new dialog for each case, created after the date is set, because the day shown is
        // chosen on opening.
        Dlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DATE), c.pszShown);
        dlg.DestroyWindow();
    }
}

// Walks through find, edit and save on one dialog. The same button starts the edit on its first
// click and saves on its second.
TEST_F(CCalendarDlgTest, DayTypeChangedAndSavedAndADateFound)
{
    m_library.SetToday(4, 3, 2024);
    AddDays(CDate(4, 3, 2024), 7);
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_WEEKDAY), "Monday");
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CYCLE), "X");
    // The day type is locked while browsing and opens with the edit below.
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_DAYTYPE)->IsWindowEnabled());

    // The find list's date edit takes the date; the search finds it.
    auto* pFind = dlg.GetFindDlg();
    ASSERT_NE(pFind, nullptr);
    // Typed without leading zeros; the dialog shows the found day as 06/03/2024.
    pFind->SetDlgItemText(CCalendarFindDlg::IDC_FIND_DATE, "6/3/2024");
    Click(dlg, IDC_FM_FIND);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_DATE), "06/03/2024");

    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_DAYTYPE)->IsWindowEnabled());
    // Generate and Holidays are off during an edit, so the table cannot be changed in bulk under
    // the record being edited.
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_GENERATE)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_HOLIDAYS)->IsWindowEnabled());
    GetDlgItemAs<CLibraryCalendarDayCombo>(&dlg, Dlg::IDC_DAYTYPE)->SelectCode("H");
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(StoredDays()["20240306"].strDay, "H");
    // The day before keeps its type: the save reached just the record found.
    EXPECT_EQ(StoredDays()["20240305"].strDay, "S");
    dlg.DestroyWindow();
}

// A change log that cannot be opened: the save writes nothing.
TEST_F(CCalendarDlgTest, ASaveWithoutItsChangeLogWritesNothing)
{
    m_library.SetToday(4, 3, 2024);
    AddDays(CDate(4, 3, 2024), 7);
    Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    {
        // Must stay alive across the second click, which is the save; the refusal is tied to this
        // scope. The result is read after it has ended.
        const CRefusedChangeLog refused("LCalendr");
        Click(dlg, IDC_FM_EDITSAVE);
        GetDlgItemAs<CLibraryCalendarDayCombo>(&dlg, Dlg::IDC_DAYTYPE)->SelectCode("H");
        Click(dlg, IDC_FM_EDITSAVE);
    }
    // Monday 4 March is still "S" although "H" was selected, so the day and its log entry stand or
    // fall together.
    EXPECT_EQ(StoredDays()["20240304"].strDay, "S");
    dlg.DestroyWindow();
}

// Each case grants View and one further right, then checks which buttons the dialog enables with
// it.
TEST_F(CCalendarDlgTest, ButtonsFollowTheRightsOfTheirKind)
{
    AddDays(CDate(4, 3, 2024), 2);
    const struct
    {
        unsigned nRights;
        // Add opens Generate, Delete opens Purge, and Modify opens Holidays.
        bool bGenerate, bPurge, bHolidays;
    } aCases[] = {
        {CPermission::RightView | CPermission::RightAdd, true, false, false},
        {CPermission::RightView | CPermission::RightDelete, false, true, false},
        {CPermission::RightView | CPermission::RightModify, false, false, true},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.nRights);
        // Declared before the dialog, which is given its address, so it outlives the dialog in
        // each round.
        CPermission permission;
        permission.SetRights(c.nRights);
        Dlg dlg(nullptr, &permission);
        ASSERT_TRUE(dlg.Create());
        // The comparison with 0 turns the window's integer answer into a bool that can be compared
        // with the table.
        EXPECT_EQ(dlg.GetDlgItem(Dlg::IDC_GENERATE)->IsWindowEnabled() != 0, c.bGenerate);
        EXPECT_EQ(dlg.GetDlgItem(Dlg::IDC_PURGE)->IsWindowEnabled() != 0, c.bPurge);
        EXPECT_EQ(dlg.GetDlgItem(Dlg::IDC_HOLIDAYS)->IsWindowEnabled() != 0, c.bHolidays);
        // The Cycle button shares the expectation for Holidays: both change stored days and so
        // need Modify.
        EXPECT_EQ(dlg.GetDlgItem(Dlg::IDC_CYCLE_BUTTON)->IsWindowEnabled() != 0, c.bHolidays);
        dlg.DestroyWindow();
    }
}

// Through the menu entry: a year generated, holidays marked, a day changed,
// the year purged.
TEST_F(CCalendarDlgTest, MenuEntryGeneratesMarksChangesAndPurges)
{
    m_library.SetToday(10, 1, 2024);
    // Registration has to come first: the lookup of entry "156" below depends on it.
    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("156"));
    ASSERT_NE(pComponent, nullptr);
    // The component's own permission is set here, in place of the fixture's permission that the
    // other tests pass to the dialog.
    pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
    m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
    // Runs while the calendar dialog is modal. The handler for each inner dialog is set just
    // before the click that opens it.
    m_user.OnModal(Dlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<Dlg*>(pWnd);
        m_user.OnModal(CGenerateCalendarDlg::IDD, GenerateYear("2024"));
        Click(dlg, Dlg::IDC_GENERATE);
        m_user.OnModal(CHolidaysDlg::IDD, Range("01/01/2024", "02/01/2024"));
        Click(dlg, Dlg::IDC_HOLIDAYS);
        // 6 January 2024 is a Saturday, generated as "W" by default, so saving "S" is a visible
        // change.
        dlg.GetFindDlg()->SetDlgItemText(CCalendarFindDlg::IDC_FIND_DATE, "06/01/2024");
        Click(dlg, IDC_FM_FIND);
        Click(dlg, IDC_FM_EDITSAVE);
        GetDlgItemAs<CLibraryCalendarDayCombo>(&dlg, Dlg::IDC_DAYTYPE)->SelectCode("S");
        Click(dlg, IDC_FM_EDITSAVE);
        std::map<std::string, SDay> mapDays = StoredDays();
        EXPECT_EQ(mapDays.size(), 366u);
        // The three day types joined: the 1st and 2nd are holidays and the 3rd stays open, just
        // past the range's end.
        EXPECT_EQ(mapDays["20240101"].strDay + mapDays["20240102"].strDay + mapDays["20240103"].strDay, "HHS");
        EXPECT_EQ(mapDays["20240106"].strDay, "S");
        m_user.OnModal(CPurgeCalendarDlg::IDD, TypeAndOK(IDC_CAL_YEAR, "2024"));
        m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
        Click(dlg, Dlg::IDC_PURGE);
        EXPECT_TRUE(StoredDays().empty());
        // Closes the calendar dialog, which lets Do() below return.
        return IDCANCEL;
    });
    EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
    // Released before its module is unregistered, the reverse of the order in which they were set
    // up.
    pComponent.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}
