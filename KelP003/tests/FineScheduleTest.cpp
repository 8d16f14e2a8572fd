// The fine schedules opened through their menu entry and driven through the
// scripted user: adds per kind (the same code once per kind, duplicates and
// empty codes refused), an edit written to the same record, a delete
// answered No and Yes, the page shown on an empty file, and thumbs and
// closing refused while a page edits.
#include "circfiles/AddFineScheduleDlg.h"
#include "circfiles/FineScheduleDlg.h"
#include "circfiles/FineSchedulePage.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/DBView.h"
#include "VUMAX32/LFineSch.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace finescheduletest
{

namespace
{

// Runs the fine schedule dialog as an operator would and judges the result by reading the table
// again through a separate view. RunDialog hands a test body to the modal handler of the scripted
// user, so the body runs while the dialog is open; inside it Show picks a page and TypeAdd fills
// the add dialog. Answers to modals and message boxes have to be queued before the click that
// raises them. Schedules then gives the stored records in key order, and the tests index into that
// order.
constexpr int IDC_OVERDUE_PER_DAY = 1374;
constexpr int IDC_OVERDUE_SWITCH_DAYS = 1384;
constexpr int IDC_OVERDUE_PERCENT = 1377;
constexpr int IDC_OVERDUE_MINIMUM = 1376;

void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }

// A copy of one record's values, so it stays usable after the view that read it is gone. The
// description comes from the FORMULA field, and the record number lets a test tell an edit in
// place from a new record.
struct SSchedule
{
    std::string strKind;
    std::string strCode;
    std::string strDesc;
    double dDaily = 0;
    long nSwitchDays = 0;
    long nRecNo = 0;
};

// Opens a fresh view on each call, so it sees what has been written and not what a page holds.
// Rows come by kind and then code, not by order of entry: schedules added as O, N, M come back as
// M, N, O. An empty file gives an empty vector.
std::vector<SSchedule> Schedules()
{
    std::vector<SSchedule> vec;
    CLFineSch table;
    table.MustUse(0, 1);
    for (int b = table.GoTop(); b; b = table.Skip(1))
        vec.push_back({table.GetString("FINETYPE").str(), table.GetString("FINECODE").str(),
                       table.GetString("FORMULA").str(), table.GetDouble("FINEDAILY"),
                       table.GetLong("SWITCHDAYS"), table.RecNo()});
    return vec;
}

class CFineScheduleTest : public CLibraryTest
{
protected:
    // SWITCHDAYS is fixed at 3, which the edit test expects to find on the page.
    void AddSchedule(const char* pszKind, const char* pszCode, const char* pszDesc, const char* pszDaily = "0")
    {
        CLFineSch table;
        CLibraryBuilder::AddRecord(table, {},
                                   {{"FINETYPE", pszKind}, {"FINECODE", pszCode}, {"FORMULA", pszDesc},
                                    {"FINEDAILY", pszDaily}, {"SWITCHDAYS", "3"}});
    }

    // Opens the dialog through its menu entry and runs fn on it.
    void RunDialog(const std::function<void(CFineScheduleDlg&)>& fn)
    {
        // A failed ASSERT here leaves RunDialog only; the calling test goes on to its checks after
        // the dialog.
        CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        // Set by the handler, because an entry that opens nothing would otherwise skip the whole
        // body, and its expectations, without a failure.
        bool bOpened = false;
        // Queued before Run, which reaches the dialog. Capturing by reference holds because the
        // handler is meant to run inside Run, while fn and bOpened still exist.
        m_user.OnModal(IDD_FINESCH, [&](CWnd* pWnd) -> INT_PTR {
            bOpened = true;
            auto& dlg = *static_cast<CFineScheduleDlg*>(pWnd);
            EXPECT_EQ(dlg.GetCaption(), "Fine Schedule: Circulation: Kel");
            fn(dlg);
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run("Circulation", "File", "Fine Schedule"));
        EXPECT_TRUE(bOpened);
    }

    // The thumb's control ID also names the tab and the page. The page showing must not be in
    // edit, or the tab stays where it is and the check fails.
    static CFineSchedulePage& Show(CFineScheduleDlg& dlg, int nThumb)
    {
        Click(dlg, nThumb);
        EXPECT_EQ(dlg.GetPageSet().GetCurrentTab(), nThumb);
        return *dlg.GetPage(nThumb);
    }

    // Add on the page with pszCode typed into the add dialog.
    void TypeAdd(CFineSchedulePage& page, const char* pszCode, bool bAccepted)
    {
        // bAccepted says whether the add dialog itself closes with OK, not whether a schedule gets
        // added: a duplicate code passes here and is still refused, while a blank one leaves the
        // dialog to be cancelled.
        m_user.OnModal(IDD_FINESCH_ADD, [=](CWnd* pWnd) -> INT_PTR {
            auto& add = *static_cast<CQorDlg*>(pWnd);
            add.SetDlgItemText(IDC_FINESCH_ADD_CODE, pszCode);
            Click(add, IDOK);
            return bAccepted ? IDOK : IDCANCEL; // a refused code keeps the dialog open
        });
        Click(page, IDC_FM_ADD);
    }

    CScriptedUser m_user;
};

TEST_F(CFineScheduleTest, AddsTheSameCodeOncePerKindAndRefusesDuplicatesAndBlanks)
{
    struct SCase
    {
        int nThumb;
        const char* pszCode;
        const char* pszRefusal; // null: added
    };
    // The order matters, since the cases share one dialog and one file. The first stores "a" as
    // "A", which makes the third a duplicate; the second may use the same code because its kind
    // differs. Three of the five are added.
    const SCase aCases[] = {
        {IDC_FINESCH_THUMB_OVERDUE, "a", nullptr},
        {IDC_FINESCH_THUMB_NEWMEMBER, "A", nullptr},
        {IDC_FINESCH_THUMB_OVERDUE, "A", "Unable to add.  Code already exists."},
        {IDC_FINESCH_THUMB_RENEWAL, "", "'Code' must be non-blank."},
        {IDC_FINESCH_THUMB_RENEWAL, "B", nullptr},
    };
    RunDialog([&](CFineScheduleDlg& dlg) {
        for (const SCase& c : aCases)
        {
            // The label shows the thumb by its distance from 1000, so an ID of 1001 would give
            // "1", followed by the code.
            SCOPED_TRACE(std::string(1, static_cast<char>('0' + c.nThumb - 1000)) + c.pszCode);
            CFineSchedulePage& page = Show(dlg, c.nThumb);
            if (c.pszRefusal)
                m_user.ExpectMessageBox(c.pszRefusal, IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
            TypeAdd(page, c.pszCode, *c.pszCode != 0);
            if (c.pszRefusal)
            {
                // Only "not editing" is checked, because the overdue page has a schedule by then
                // and the renewal page has none.
                EXPECT_NE(page.GetState(), CFileMainDlg::StateEdit);
                continue;
            }
            ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
            EXPECT_EQ(page.GetDlgItemText(IDC_FINESCH_CODE), CText(c.pszCode).Upper());
            page.SetDlgItemText(IDC_FINESCH_DESC, "Added");
            // One button both starts and saves an edit. Add has already put the page in edit, so a
            // single click saves.
            Click(page, IDC_FM_EDITSAVE);
            EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        }
    });
    const std::vector<SSchedule> vec = Schedules();
    // Fatal, because the lines below index the vector.
    ASSERT_EQ(vec.size(), 3u);
    EXPECT_EQ(vec[0].strKind + vec[0].strCode + vec[0].strDesc, "MBAdded");
    EXPECT_EQ(vec[1].strKind + vec[1].strCode + vec[1].strDesc, "NAAdded");
    EXPECT_EQ(vec[2].strKind + vec[2].strCode + vec[2].strDesc, "OAAdded");
}

TEST_F(CFineScheduleTest, EditWritesTheSameRecordAndHoldsThePageUntilSaved)
{
    AddSchedule("O", "A", "Standard", "0.10");
    AddSchedule("N", "A", "Joining");
    // Index 1 is the overdue schedule although it was added first, as N sorts before O.
    const long nRecNo = Schedules()[1].nRecNo;
    RunDialog([&](CFineScheduleDlg& dlg) {
        CFineSchedulePage& page = Show(dlg, IDC_FINESCH_THUMB_OVERDUE);
        EXPECT_EQ(page.GetDlgItemText(IDC_FINESCH_DESC), "Standard");
        EXPECT_EQ(page.GetDlgItemText(IDC_OVERDUE_SWITCH_DAYS), "3");
        Click(page, IDC_FM_EDITSAVE);
        ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&page, IDC_FINESCH_DESC)->IsReadOnly());
        // The code is part of the key the schedule is found by, so an edit leaves it locked and
        // opens the other fields.
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&page, IDC_FINESCH_CODE)->IsReadOnly());
        page.SetDlgItemText(IDC_FINESCH_DESC, "Senior rate");
        GetDlgItemAs<CCurrencyEdit>(&page, IDC_OVERDUE_PER_DAY)->SetAmount(0.25);
        page.SetDlgItemText(IDC_OVERDUE_SWITCH_DAYS, "14");

        // Neither another page nor closing while the page edits.
        Click(dlg, IDC_FINESCH_THUMB_NEWMEMBER);
        EXPECT_EQ(dlg.GetPageSet().GetCurrentTab(), IDC_FINESCH_THUMB_OVERDUE);
        // Closing is tried both as the Cancel command and by a direct EndDialog; neither may end
        // the dialog during the edit.
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
        dlg.EndDialog(IDCANCEL);
        EXPECT_TRUE(dlg.IsOpen());

        Click(page, IDC_FM_EDITSAVE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        // Show checks the tab, so this proves that the save has lifted the hold.
        Show(dlg, IDC_FINESCH_THUMB_NEWMEMBER);
    });
    const std::vector<SSchedule> vec = Schedules();
    ASSERT_EQ(vec.size(), 2u);
    // The same record number means the save rewrote the record and did not delete and append.
    EXPECT_EQ(vec[1].nRecNo, nRecNo);
    EXPECT_EQ(vec[1].strKind + vec[1].strCode, "OA");
    EXPECT_EQ(vec[1].strDesc, "Senior rate");
    EXPECT_DOUBLE_EQ(vec[1].dDaily, 0.25);
    EXPECT_EQ(vec[1].nSwitchDays, 14);
    EXPECT_EQ(vec[0].strDesc, "Joining");
}

TEST_F(CFineScheduleTest, ASaveWhoseChangeLogCannotBeOpenedLeavesTheRecordSilently)
{
    AddSchedule("O", "A", "Standard", "0.10");
    RunDialog([&](CFineScheduleDlg& dlg) {
        CFineSchedulePage& page = Show(dlg, IDC_FINESCH_THUMB_OVERDUE);
        Click(page, IDC_FM_EDITSAVE);
        ASSERT_EQ(page.GetState(), CFileMainDlg::StateEdit);
        page.SetDlgItemText(IDC_FINESCH_DESC, "Changed");
        // Every change log is refused from now on.
        Library().BreakTable("LCHGLOG");
        // The log table is broken only after the edit has begun, so it is the save that fails. The
        // page must drop the typed text and go back to the stored one.
        Click(page, IDC_FM_EDITSAVE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(page.GetDlgItemText(IDC_FINESCH_DESC), "Standard");
        EXPECT_EQ(Schedules()[0].strDesc, "Standard");
        // The failed log was closed: the view is not left refusing writes.
        CLFineSch& table = *page.GetTable();
        // This is the page's own view, not a new one, since a log left open by the failed save
        // would show only there.
        ASSERT_TRUE(table.Lock(1, -1));
        EXPECT_NO_THROW({
            table.Replace("FORMULA", "Direct");
            table.ReplaceRecord();
        });
        table.Unlock(-1);
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    // Read back through another view, so the direct write is known to have reached the file.
    EXPECT_EQ(Schedules()[0].strDesc, "Direct");
}

TEST_F(CFineScheduleTest, DeleteAnsweredNoKeepsAndYesRemovesTheSchedule)
{
    AddSchedule("M", "R", "Renewal");
    RunDialog([&](CFineScheduleDlg& dlg) {
        CFineSchedulePage& page = Show(dlg, IDC_FINESCH_THUMB_RENEWAL);
        // No is answered first, so the same schedule is still there for the second click to
        // remove.
        m_user.ExpectMessageBox("Are you sure?", IDNO, "Delete", MB_YESNO | MB_ICONQUESTION);
        Click(page, IDC_FM_DELETE);
        EXPECT_EQ(Schedules().size(), 1u);
        m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
        Click(page, IDC_FM_DELETE);
        // It was the only renewal schedule, so the page has nothing left to show.
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
    });
    EXPECT_TRUE(Schedules().empty());
}

TEST_F(CFineScheduleTest, AnEmptyPageShowsBlanksZerosAndZeroDays)
{
    AddSchedule("N", "A", "Joining"); // another kind's schedule is not shown
    RunDialog([&](CFineScheduleDlg& dlg) {
        CFineSchedulePage& page = Show(dlg, IDC_FINESCH_THUMB_OVERDUE);
        EXPECT_EQ(page.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(page.GetDlgItemText(IDC_FINESCH_CODE), "");
        EXPECT_EQ(page.GetDlgItemText(IDC_FINESCH_DESC), "");
        EXPECT_DOUBLE_EQ(GetDlgItemAs<CCurrencyEdit>(&page, IDC_OVERDUE_PER_DAY)->GetAmount(), 0.0);
        EXPECT_DOUBLE_EQ(GetDlgItemAs<CCurrencyEdit>(&page, IDC_OVERDUE_MINIMUM)->GetAmount(), 0.0);
        // The percentage is blank on an empty page, while the switch days show 0.
        EXPECT_EQ(page.GetDlgItemText(IDC_OVERDUE_PERCENT), "");
        EXPECT_EQ(page.GetDlgItemText(IDC_OVERDUE_SWITCH_DAYS), "0");

        // The dialog with its pages fits the screen, nothing over anything.
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        screencheck::SaveScreenshot(pWindow, "fine-schedules");
        EXPECT_TRUE(screencheck::FitsScreen(pWindow));
        // Each fault is a failure of its own and does not stop the loop, so one run reports them
        // together.
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
}

} // namespace

} // namespace finescheduletest
