// The stocktake purge over the fixture: the purge filter, the call-number
// bounds, Check, the purge itself with its failures and its lock on the
// write-off table, and the report values.
#include "PurgeFixture.h"

#include "Kel245Ids.h"
#include "StocktakeCopyView.h"
#include "StocktakePurgeRptDlg.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <cstring>

using namespace kel245test;

namespace
{

// The library of the base class is built before the dialog and outlives it, so a window still open
// at the end of a test is destroyed while its tables exist.
class CStocktakePurgeTest : public CPurgeFixture
{
protected:
    CStocktakePurgeTest() { m_permission.SetRights(CPermission::RightAll); }
    // Not every test leaves a window: the filter test never creates one, and the screen test
    // destroys its own, so the handle is asked first.
    ~CStocktakePurgeTest() override
    {
        if (m_dlg.GetSafeHwnd())
            m_dlg.DestroyWindow();
    }

    // The purge date, All, purge disposed items; the empty format entry.
    void Choose(CStocktakePurgeRptDlg& dlg, const char* pszDate = "15/04/2024", int nCall = IDC_245_ALL)
    {
        // The date goes in as day/month/year text. Format entry 0 is the empty one, so a following
        // Print purges without printing a report; the dialog itself starts on entry 1.
        dlg.SetDlgItemText(IDC_245_DATE, pszDate);
        GetDlgItemAs<CButton>(&dlg, nCall)->Click();
        GetDlgItemAs<CButton>(&dlg, IDC_245_PURGE_DISPOSED)->Click();
        GetDlgItemAs<CReportCombo>(&dlg, IDC_245_FORMAT)->SetCurSel(0);
    }
    bool PrintEnabled() { return m_dlg.GetDlgItem(IDC_245_PRINT)->IsWindowEnabled(); }
    // The cast result is dereferenced unchecked, so the alias must name a copy view of m_dlg.
    CStocktakeCopyView& View(const char* pszAlias) { return *dynamic_cast<CStocktakeCopyView*>(m_dlg.GetView(pszAlias)); }
    // True when another view can take the whole write-off table now.
    static bool WritoffFree()
    {
        // The probe uses a view of its own, because a lock shows only against another view. It
        // unlocks before returning, or the probe itself would keep the next PreReport from getting
        // the table. A table that cannot be opened also counts as not free.
        CLWritoff view;
        if (!view.Use(1, 1) || !view.Lock(0, -2))
            return false;
        view.Unlock(-2);
        return true;
    }

    // Declared before m_dlg, which takes its address: members are built in this order and
    // destroyed in reverse, so the pointer stays valid for the dialog's whole life.
    CPermission m_permission;
    CStocktakePurgeRptDlg m_dlg{nullptr, &m_permission};
};

const char* const kProceed = "Do you want to proceed to purge data?";
const char* const kFailed = "Process failed to purge some records.  Repeat purge process.";

} // namespace

// One open view runs through all the cases; only its purge date and disposed switch change between
// the passes, and GoTop starts each pass anew.
TEST_F(CStocktakePurgeTest, TheFilterOfThePurge)
{
    struct SCase
    {
        const char* pszWhy;
        CDate purgeDate;
        int bDisposed;
        const char* pszCopies;
    };
    // C5 (another school) and C2 (on the shelf) never pass.
    const SCase aCases[] = {
        {"missing before the date, and the disposed copy", CDate(15, 4, 2024), 1, "C1 C4 C3 "},
        {"keep disposed items", CDate(15, 4, 2024), 0, "C1 C4 "},
        {"today takes every missing copy, whatever DISPMISS", CDate(1, 5, 2024), 0, "C1 C4 C6 "},
        {"another date takes only an earlier DISPMISS", CDate(2, 5, 2024), 0, "C1 C4 "},
        {"a DISPMISS on the date itself is not earlier", CDate(1, 3, 2024), 1, "C3 "},
        {"an empty date rejects every copy", CDate(), 1, ""},
    };
    CStocktakeCopyView view;
    ASSERT_TRUE(view.Use(0, 1));
    // A second view, so the one under test is not moved. The order is location, then
    // classification: ADL 100, 599, 599, 700, then JNR 800, 900.
    EXPECT_EQ(Column(CStocktakeCopyView(), "BARCODE"), "C5 C1 C2 C4 C3 C6 ") << "filter off: every copy";
    view.SetFilterActive(1);
    EXPECT_TRUE(view.IsFilterActive()) << "the engine's switch stays on";
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        view.SetPurgeDate(c.purgeDate);
        view.SetPurgeDisposed(c.bDisposed);
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += view.GetString("BARCODE").str() + " ";
        EXPECT_EQ(str, c.pszCopies);
    }
}

TEST_F(CStocktakePurgeTest, CheckAndTheCallNumberBounds)
{
    // A missing copy without a location, for the range that has none.
    AddCopy("C8", "T5", "", "650", "M", CTestLibrary::Day(1, 3, 2024), "1");
    // C8 must exist before the second bounds case below: it is the one copy with a blank location,
    // and without it PreReport would find nothing between those bounds and return false.
    ASSERT_TRUE(m_dlg.Create());
    struct SCheck
    {
        const char* pszWhy;
        const char* pszDate;
        int nCall;      // 0: neither All nor Range
        int nDisposed;  // 0: neither disposed radio
        const char* pszClass;
        bool bLocation;
        bool bEnabled;
    };
    const SCheck aChecks[] = {
        {"All", "15/04/2024", IDC_245_ALL, IDC_245_PURGE_DISPOSED, "", false, true},
        {"empty date", "", IDC_245_ALL, IDC_245_PURGE_DISPOSED, "", false, false},
        {"no disposed choice", "15/04/2024", IDC_245_ALL, 0, "", false, false},
        {"neither All nor Range", "15/04/2024", 0, IDC_245_KEEP_DISPOSED, "", false, false},
        {"Range with nothing filled", "15/04/2024", IDC_245_RANGE, IDC_245_KEEP_DISPOSED, "", false, false},
        {"Range with a classification", "15/04/2024", IDC_245_RANGE, IDC_245_KEEP_DISPOSED, "5", false, true},
        {"Range with a location", "15/04/2024", IDC_245_RANGE, IDC_245_KEEP_DISPOSED, "", true, true},
    };
    auto* pLocation = GetDlgItemAs<CLocnCombo>(&m_dlg, IDC_245_LOCATION);
    for (const SCheck& c : aChecks)
    {
        SCOPED_TRACE(c.pszWhy);
        // With 0 as the button to check, both radios of the group are cleared. Without this the
        // choice of the previous case would remain and the cases with no choice would test
        // nothing.
        m_dlg.CheckRadioButton(IDC_245_ALL, IDC_245_RANGE, 0);
        m_dlg.CheckRadioButton(IDC_245_PURGE_DISPOSED, IDC_245_KEEP_DISPOSED, 0);
        m_dlg.SetDlgItemText(IDC_245_DATE, c.pszDate);
        m_dlg.SetDlgItemText(IDC_245_CLASS_FROM, c.pszClass);
        pLocation->ClearSelection();
        if (c.nCall)
            GetDlgItemAs<CButton>(&m_dlg, c.nCall)->Click();
        if (c.nDisposed)
            GetDlgItemAs<CButton>(&m_dlg, c.nDisposed)->Click();
        if (c.bLocation)
            ASSERT_TRUE(pLocation->SelectCode("ADL"));
        // Called directly, so the result does not depend on which of the changes above makes the
        // dialog run Check by itself.
        m_dlg.Check();
        EXPECT_EQ(PrintEnabled(), c.bEnabled);
    }

    // The bounds PreReport gives the three copy views.
    struct SBounds
    {
        const char* pszWhy;
        bool bLocation;
        const char* pszClassFrom;
        const char* pszClassTo;
        const char* pszLow;
        const char* pszHigh;
        const char* pszCriteria;
    };
    // A bound is the location padded to three characters, followed by the classification. Without
    // a location, 599 becomes three blanks and 599, and C8 (blank, 650) lies between the bounds.
    // With ADL alone both bounds are ADL, and the range still takes in ADL 599 and ADL 700.
    const SBounds aBounds[] = {
        {"a location alone: two equal bounds", true, "", "", "ADL", "ADL", "Call numbers from ADL to ADL"},
        {"a classification without a location", false, "599", "800", "   599", "   800",
         "Call numbers from 599 to 800"},
    };
    for (const SBounds& b : aBounds)
    {
        SCOPED_TRACE(b.pszWhy);
        // Choose leaves the location and classification fields alone, so they are set afresh in
        // each round, and before PreReport turns them into bounds.
        Choose(m_dlg, "15/04/2024", IDC_245_RANGE);
        pLocation->ClearSelection();
        if (b.bLocation)
            ASSERT_TRUE(pLocation->SelectCode("ADL"));
        m_dlg.SetDlgItemText(IDC_245_CLASS_FROM, b.pszClassFrom);
        m_dlg.SetDlgItemText(IDC_245_CLASS_TO, b.pszClassTo);
        ASSERT_TRUE(m_dlg.OpenViews());
        ASSERT_TRUE(m_dlg.PreReport());
        {
            for (const char* pszAlias : {kAbbreviatedAlias, kDetailedAlias, kUpdateAlias})
            {
                EXPECT_EQ(View(pszAlias).GetRestrictLower(), CText(b.pszLow)) << pszAlias;
                EXPECT_EQ(View(pszAlias).GetRestrictUpper(), CText(b.pszHigh)) << pszAlias;
            }
            EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText(b.pszCriteria));
            // The answer is queued before PostReport asks for it. No keeps the copies in place, so
            // the second round starts from the same library as the first.
            m_user.ExpectMessageBox(kProceed, IDNO, "Purge report", MB_YESNO);
            m_dlg.PostReport();
        }
        // The views can still be reached after PostReport, but their bounds and purge filter must
        // be gone, or the next use of them would see only part of the table.
        for (const char* pszAlias : {kAbbreviatedAlias, kDetailedAlias, kUpdateAlias})
        {
            EXPECT_EQ(View(pszAlias).GetRestrictLower(), CText()) << pszAlias;
            EXPECT_FALSE(View(pszAlias).IsPurgeFilterActive()) << pszAlias;
        }
        EXPECT_TRUE(WritoffFree());
    }
    EXPECT_EQ(Copies(), "C1 C2 C3 C4 C5 C6 C8 ") << "No changes nothing";

    // Nothing in the range: the message, and the table released.
    Choose(m_dlg, "15/04/2024", IDC_245_RANGE);
    // The location is still cleared from the last round, so the range covers blank locations with
    // class Z. C8, with class 650, falls outside it, and no copy is left.
    m_dlg.SetDlgItemText(IDC_245_CLASS_FROM, "Z");
    m_dlg.SetDlgItemText(IDC_245_CLASS_TO, "Z");
    m_user.ExpectMessageBox("Nothing to report!", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    // PostReport does not follow a PreReport that returned false, so PreReport has to release the
    // lock and switch the filter off itself.
    EXPECT_FALSE(m_dlg.PreReport());
    EXPECT_TRUE(WritoffFree());
    EXPECT_FALSE(View(kDetailedAlias).IsPurgeFilterActive());
    EXPECT_EQ(Writoffs(), "");
}

TEST_F(CStocktakePurgeTest, PurgeWithoutAReport)
{
    ASSERT_TRUE(m_dlg.Create());
    auto* pFormats = GetDlgItemAs<CReportCombo>(&m_dlg, IDC_245_FORMAT);
    CText strFirst;
    pFormats->GetLBText(0, strFirst);
    EXPECT_EQ(strFirst, CText()) << "the empty entry stands first";
    // Entry 1 is preselected, which is why Choose has to select entry 0 for a purge without a
    // report.
    EXPECT_EQ(pFormats->GetCurSel(), 1);
    Choose(m_dlg);
    EXPECT_TRUE(PrintEnabled());
    m_user.ExpectMessageBox(kProceed, IDYES, "Purge report", MB_YESNO);
    // Print is clicked here, not called as OnPrint, so the path through the enabled button is
    // covered too.
    GetDlgItemAs<CButton>(&m_dlg, IDC_245_PRINT)->Click();
    // A failure message would show up in this list, so the loop also proves that the purge
    // reported no trouble.
    for (const auto& box : m_user.MessageBoxes())
        EXPECT_EQ(box.strText, kProceed);
    // C2 is on the shelf, C5 belongs to school 2 and C6 has a DISPMISS after 15/4/2024. They also
    // keep T1, T4 and T5 alive in the title check below.
    EXPECT_EQ(Copies(), "C2 C5 C6 ");
    // The number after the classification is DISPOSED: 1 for C3, which was marked for disposal,
    // and 0 for the missing copies. The date is the library's today, not the purge date.
    EXPECT_EQ(Writoffs(), "ADL/599/0@20240501 ADL/700/0@20240501 JNR/800/1@20240501 ");
    EXPECT_EQ(Titles(), "T1 T3 T4 T5 ") << "T2 lost its last copy; T3 has a wish entry";
    EXPECT_TRUE(WritoffFree());
    // With neither All nor Range chosen, Check disables Print, so a second purge needs a new
    // choice.
    EXPECT_FALSE(m_dlg.IsDlgButtonChecked(IDC_245_ALL)) << "the call-number choice is cleared";
    EXPECT_FALSE(PrintEnabled());
}

TEST_F(CStocktakePurgeTest, TitleDeletedWithoutWishAndKeptForEachWishType)
{
    for (const char* pszType : {"", "A", "R", "W", "X"})
    {
        SCOPED_TRACE(pszType);
        // This library takes the place of the fixture's for one pass, so Copies and Titles see
        // just C9 and T9. C9 has status D and is purged whatever its date.
        CTestLibrary library;
        library.SetToday(1, 5, 2024);
        library.SetParameter("SchoolNum", "1");
        library.AddTitle("T9", "Lonely");
        library.AddCopy("C9", "T9", {{"STATUS", "D"}, {"SCHOOL", "1"}, {"LOCATION", "ADL"}});
        if (*pszType)
        {
            CLWish wishes;
            CTestLibrary::AddRecord(wishes, {{"TYPE", pszType}, {"BRLK", "T9"}}, {});
        }
        CPermission permission;
        permission.SetRights(CPermission::RightAll);
        CStocktakePurgeRptDlg dlg(nullptr, &permission);
        ASSERT_TRUE(dlg.Create());
        Choose(dlg);
        m_user.ExpectMessageBox(kProceed, IDYES, "Purge report", MB_YESNO);
        dlg.OnPrint();
        EXPECT_EQ(Copies(), "");
        // The test for an empty type is needed: strchr also finds the terminating zero, so without
        // it the case with no wish would count as kept.
        const bool bKept = *pszType && std::strchr("ARW", *pszType);
        EXPECT_EQ(Titles(), bKept ? "T9 " : "");
        dlg.DestroyWindow();
    }
}

TEST_F(CStocktakePurgeTest, ALockedCopyStaysWithoutAWritoffRecord)
{
    CCopyBarcode other;
    ASSERT_TRUE(other.Use(1, 1));
    // The lock is on the record the view stands on, so the seek to C4 comes first. It has to be
    // held before the purge starts and until it ends.
    ASSERT_TRUE(other.Seek(other.Key("C4")));
    ASSERT_TRUE(other.Lock(0, -1));
    ASSERT_TRUE(m_dlg.Create());
    Choose(m_dlg);
    m_user.ExpectMessageBox(kProceed, IDYES, "Purge report", MB_YESNO);
    m_user.ExpectMessageBox(kFailed, IDOK, "Purge", MB_OK | MB_ICONEXCLAMATION);
    m_dlg.OnPrint();
    other.Unlock(-1);
    // One copy that cannot be locked does not stop the run: C1 and C3 are still removed, and the
    // missing ADL/700 record shows that nothing was written for C4.
    EXPECT_EQ(Copies(), "C2 C4 C5 C6 ");
    EXPECT_EQ(Writoffs(), "ADL/599/0@20240501 JNR/800/1@20240501 ");
    EXPECT_TRUE(WritoffFree());
}

TEST_F(CStocktakePurgeTest, AFailedRemovalWithdrawsItsWritoffRecord)
{
    ASSERT_TRUE(m_dlg.Create());
    Choose(m_dlg);
    m_user.ExpectMessageBox(kProceed, IDYES, "Purge report", MB_YESNO);
    m_user.ExpectMessageBox(kFailed, IDOK, "Purge", MB_OK | MB_ICONEXCLAMATION);
    // The first copy's own change log cannot be opened, after its write-off
    // record was written.
    CDBView::FailLogOpensForTest("LBARITEM", 1);
    m_dlg.OnPrint();
    // The switch is static and would outlast this test; it must be off before the second purge,
    // which has to succeed for C1.
    CDBView::FailLogOpensForTest("LBARITEM", 0);
    EXPECT_EQ(Copies(), "C1 C2 C5 C6 ");
    EXPECT_EQ(Writoffs(), "ADL/700/0@20240501 JNR/800/1@20240501 ");
    // Purging again leaves one record per removed copy.
    Choose(m_dlg);
    m_user.ExpectMessageBox(kProceed, IDYES, "Purge report", MB_YESNO);
    m_dlg.OnPrint();
    EXPECT_EQ(Copies(), "C2 C5 C6 ");
    // C1's record stands last because it was written in the second purge. A record left behind by
    // the first one would show as a second ADL/599.
    EXPECT_EQ(Writoffs(), "ADL/700/0@20240501 JNR/800/1@20240501 ADL/599/0@20240501 ");
}

TEST_F(CStocktakePurgeTest, OneDialogAtATimeHoldsTheWritoffTable)
{
    CPermission permission;
    permission.SetRights(CPermission::RightAll);
    CStocktakePurgeRptDlg second(nullptr, &permission);
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(second.Create());
    Choose(m_dlg);
    Choose(second);
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(second.OpenViews());
    // Opening the views takes no lock, as both dialogs have just done it. PreReport takes the
    // write-off table and PostReport gives it back, even when the answer is No.
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_FALSE(second.PreReport()) << "the first dialog holds the write-off table";
    m_user.ExpectMessageBox(kProceed, IDNO, "Purge report", MB_YESNO);
    m_dlg.PostReport();
    EXPECT_TRUE(second.PreReport());
    m_user.ExpectMessageBox(kProceed, IDNO, "Purge report", MB_YESNO);
    second.PostReport();
    EXPECT_EQ(Copies(), "C1 C2 C3 C4 C5 C6 ");
    second.DestroyWindow();
}

namespace
{
// A dialog whose wish view has gone missing.
class CNoWishDlg : public CStocktakePurgeRptDlg
{
public:
    using CStocktakePurgeRptDlg::CStocktakePurgeRptDlg;
    // Stays off until PreReport is done, so that opening and preparing work normally and the view
    // is missing from PostReport onwards.
    bool bHideWish = false;
    CDBViewOuter* GetView(const char* pszAlias) override
    {
        // A null alias goes on to the base class, since strcmp must not be given one.
        if (bHideWish && pszAlias && std::strcmp(pszAlias, "WISHTBRLK") == 0)
            return nullptr;
        return CStocktakePurgeRptDlg::GetView(pszAlias);
    }
};
} // namespace

TEST_F(CStocktakePurgeTest, AMissingViewStillReleasesTheTable)
{
    CNoWishDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    Choose(dlg);
    ASSERT_TRUE(dlg.OpenViews());
    ASSERT_TRUE(dlg.PreReport());
    // Proves that the lock is really held at this point; otherwise the check after PostReport
    // would pass without showing a release.
    EXPECT_FALSE(WritoffFree());
    dlg.bHideWish = true;
    dlg.PostReport();
    EXPECT_TRUE(m_user.MessageBoxes().empty()) << "no question without the views";
    EXPECT_TRUE(WritoffFree());
    auto* pUpdate = dynamic_cast<CStocktakeCopyView*>(dlg.GetView(kUpdateAlias));
    EXPECT_FALSE(pUpdate->IsPurgeFilterActive());
    EXPECT_EQ(Copies(), "C1 C2 C3 C4 C5 C6 ");
    dlg.DestroyWindow();
}

TEST_F(CStocktakePurgeTest, ReportValues)
{
    ASSERT_TRUE(m_dlg.Create());
    Choose(m_dlg);
    EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText("All call numbers"));
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    CStocktakeCopyView& detailed = View(kDetailedAlias);
    ASSERT_TRUE(detailed.GoTop());
    EXPECT_EQ(detailed.GetString("BARCODE"), CText("C1"));
    // MISSING is 2 for C1 and gives 3; C4 has no value there and gives 1.
    EXPECT_EQ(detailed.GetLong("MISSING_PLUS_1"), 3);
    // The value follows the current record of the detailed view: 12.5 is printed with two decimals
    // behind the code from the AltCurr parameter.
    EXPECT_EQ(m_dlg.Retrieve("COSTALT"), CText("(NZD) 12.50"));
    // The purge filter skips C2, so the next record is C4.
    ASSERT_TRUE(detailed.Skip(1));
    EXPECT_EQ(detailed.GetLong("MISSING_PLUS_1"), 1);
    EXPECT_EQ(m_dlg.Retrieve("COSTALT"), CText()) << "a zero cost prints empty";

    // The abbreviated view steps a group (location and class letter) at a time.
    CStocktakeCopyView& abbreviated = View(kAbbreviatedAlias);
    std::string str;
    for (int bOn = abbreviated.GoTop(); bOn; bOn = abbreviated.Skip(1))
        str += abbreviated.GetString("LOCATION_RANGE").str() + "|" + std::to_string(abbreviated.GetLong("ONHAND_COUNT")) +
               "/" + std::to_string(abbreviated.GetLong("MISSING_COUNT")) + "/" +
               std::to_string(abbreviated.GetLong("DISPOSED_COUNT")) + " ";
    // The figures are on hand, missing and disposed. C2 shares the group of ADL 599 but is
    // filtered out, so its on-hand count is 0 here and 1 in the unfiltered list below.
    EXPECT_EQ(str, "ADL 599 - 599|0/1/0 ADL 700 - 700|0/1/0 JNR 800 - 800|0/0/1 ");
    m_user.ExpectMessageBox(kProceed, IDNO, "Purge report", MB_YESNO);
    m_dlg.PostReport();

    // Groups of several copies, with the filter off.
    CStocktakeCopyView all;
    // Set before Use, so that the view already computes groups when it opens.
    all.SetComputeGroups(true);
    ASSERT_TRUE(all.Use(0, 1));
    str.clear();
    for (int bOn = all.GoTop(); bOn; bOn = all.Skip(1))
        str += all.GetString("LOCATION_RANGE").str() + "|" + std::to_string(all.GetLong("ONHAND_COUNT")) + "/" +
               std::to_string(all.GetLong("MISSING_COUNT")) + "/" + std::to_string(all.GetLong("DISPOSED_COUNT")) +
               " ";
    EXPECT_EQ(str, "ADL 100 - 100|0/1/0 ADL 599 - 599|1/1/0 ADL 700 - 700|0/1/0 JNR 800 - 800|0/0/1 JNR 900 - 900|0/1/0 ");
}

TEST_F(CStocktakePurgeTest, TheDialogOpensSoundOnTheScreen)
{
    ASSERT_TRUE(m_dlg.Create());
    auto* pWindow = static_cast<QWidget*>(m_dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "stocktake-purge").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    // The window goes here and the fixture's destructor then finds no handle; pWindow must not be
    // used after this.
    m_dlg.DestroyWindow();
}
