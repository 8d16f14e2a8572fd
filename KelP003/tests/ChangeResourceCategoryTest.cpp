// The change of resource category: which copies of the clipboard's titles
// change, temporarily and permanently; the refusals; a copy held by
// another view; a Cancel or Escape during the run; and the menu entry.
#include "circfiles/ChangeResourceCategoryDlg.h"

#include "KelDlg/LookUpCombo.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LClipbd.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Drives the change of resource category dialog against a small library and reads the copy records
// back to see what was written. A test adds titles and copies, puts the titles on the clipboard,
// then calls Run, which opens the dialog modally and hands it to the test's body. The body fills
// it in through Choose, clicks Change and can call ExpectIdle; the click returns only when the run
// is over. Copy reads the result from a view of its own after the dialog has closed. Message boxes
// a test expects must be announced to m_user before Run, because they come up inside it.
class CChangeResourceCategoryTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // Fixed at 10 March 2026 so that the restore date of a temporary change is known in
        // advance: one month on, 20260410.
        Library().SetToday(10, 3, 2026);
        // Copies with SCHOOL 1 belong to this school. With UCDirect at F a copy of school 2 is
        // left alone, and with T it changes too.
        Library().SetParameter("SchoolNum", "1");
        Library().SetParameter("UCDirect", "F");
        Library().SetParameter("RestLoan", "0");
        // These three fill the dialog's list of categories to change from, where item 0 is A.
        // Adding another here shifts the items that Choose is given and breaks the count of 3 in
        // the menu entry test.
        Library().AddLoanCategory("A", "Standard");
        Library().AddLoanCategory("R", "Reference");
        Library().AddLoanCategory("S", "Short loan");
    }

    // Type T is a title entry. The tests pass C to get an entry that the dialog has to pass over.
    static void AddToClipboard(const char* pszBrlk, const char* pszType = "T")
    {
        CLClipbd clipboard;
        CTestLibrary::AddRecord(clipboard, {{"TYPE", pszType}, {"BRLK", pszBrlk}}, {});
    }

    static void EmptyClipboard()
    {
        CLClipbd clipboard;
        clipboard.MustUse(1, 1);
        // Goes back to the top after each deletion instead of skipping on, so the loop ends when
        // GoTop finds no record left. It depends on deleted records no longer being found by
        // GoTop.
        for (int bOn = clipboard.GoTop(); bOn; bOn = clipboard.GoTop())
        {
            clipboard.Lock(1, -1);
            clipboard.Delete();
            clipboard.Unlock(-1);
        }
    }

    // Serves both as the expected outcome in the case tables and as the reading taken from the
    // table, so the two can be compared field by field.
    struct SCopy
    {
        std::string strCategory;
        std::string strSaved;   // OLOANTYPE
        std::string strRestore; // DISPMISS, YYYYMMDD or empty
    };
    static SCopy Copy(const char* pszBarcode)
    {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        // An unknown barcode gives question marks, which match no expected value, so a copy that
        // was never added fails the comparison instead of passing as blank.
        if (!copies.Seek(copies.Key(pszBarcode)))
            return {"?", "?", "?"};
        const CDate restore = copies.GetDate("DISPMISS");
        // A copy with no saved category gives a single space here, not an empty string, which is
        // why the case tables expect " " in that column. An empty date is turned into "" by hand.
        return {copies.GetString("LOANSTATUS", 0).str(), copies.GetString("OLOANTYPE", 0).str(),
                restore.IsEmpty() ? "" : restore.DtoS().str()};
    }

    static void Click(CWnd* pDlg, int nID) { GetDlgItemAs<CButton>(pDlg, nID)->Click(); }

    // Fills in the dialog: Clipboard pressed, the categories to change from
    // (list items), the one to change to, temporary or permanent.
    static void Choose(CChangeResourceCategoryDlg& dlg, std::initializer_list<int> from, const char* pszTo,
                       bool bTemporary)
    {
        // Has to come first: Change is disabled until the clipboard's titles have been taken, and
        // a finished or refused run disables it again.
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CLIPBOARD);
        auto* pList = GetDlgItemAs<CListBox>(&dlg, CChangeResourceCategoryDlg::IDC_FROM);
        for (int n : from)
            pList->SetSel(n, TRUE);
        auto* pCombo = GetDlgItemAs<CLookUpCombo>(&dlg, CChangeResourceCategoryDlg::IDC_TO);
        // With a null pszTo the combo is left as it is, which gives the refusal test a dialog with
        // no category to change to.
        if (pszTo)
            EXPECT_TRUE(pCombo->SelectCode(pszTo));
        const int nRadio = bTemporary ? CChangeResourceCategoryDlg::IDC_TEMPORARY
                                      : CChangeResourceCategoryDlg::IDC_PERMANENT;
        // Setting the mark does not by itself tell a dialog that the choice has changed, so the
        // chosen button is also clicked below.
        dlg.CheckRadioButton(CChangeResourceCategoryDlg::IDC_TEMPORARY, CChangeResourceCategoryDlg::IDC_PERMANENT,
                             nRadio);
        Click(&dlg, nRadio);
    }

    // The state the dialog must be back in after a run, a refusal or a stop: still open, Clipboard
    // available, and Change off until Clipboard is pressed again.
    static void ExpectIdle(CChangeResourceCategoryDlg& dlg)
    {
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_TRUE(dlg.IsOpen());
        EXPECT_TRUE(dlg.GetDlgItem(CChangeResourceCategoryDlg::IDC_CLIPBOARD)->IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(CChangeResourceCategoryDlg::IDC_CHANGE)->IsWindowEnabled());
        // Change doubles as the Cancel button during a run, so its caption has to be back as well.
        // The ampersand marking the shortcut key is removed before comparing.
        CText strButton = dlg.GetDlgItemText(CChangeResourceCategoryDlg::IDC_CHANGE);
        strButton.MakeStrTran("&", "");
        EXPECT_EQ(strButton, "Change");
        EXPECT_TRUE(dlg.GetDlgItem(CChangeResourceCategoryDlg::IDC_FROM)->IsWindowEnabled());
        EXPECT_FALSE(dlg.GetProgress().IsBarVisible());
    }

    void Run(const std::function<void(CChangeResourceCategoryDlg&)>& fnBody)
    {
        CPermission rights;
        rights.SetRights(31);
        CChangeResourceCategoryDlg dlg(nullptr, &rights);
        // The handler must be in place before DoModal, which returns only once the handler has
        // given its result. That also makes it fine to capture fnBody by reference.
        m_user.OnModal(IDD_CHANGE_RESOURCE_CATEGORY, [&](CWnd* pWnd) -> INT_PTR {
            fnBody(*static_cast<CChangeResourceCategoryDlg*>(pWnd));
            return IDCANCEL;
        });
        dlg.DoModal();
    }

    CScriptedUser m_user;
};

// Runs the same seven copies through three kinds of change. Statuses D and M, and a category not
// chosen, keep a copy as it was, while a blank category changes along with the chosen A. A copy
// already under a temporary change gets the new category but keeps its saved category R and its
// date 20260501, even when the new change is permanent, so the first saved category is not lost.
TEST_F(CChangeResourceCategoryTest, EachCopyChangesOrKeepsItsCategoryByItsStateAndTheChange)
{
    const std::string kRestore = "20260410"; // today plus one month
    // aCopy lists only the fields that differ from the defaults set in the loop below; the three
    // results belong to the three runs in aRuns.
    struct Case
    {
        const char* pszName;
        CFieldValues aCopy;
        SCopy temporary;     // after a temporary change from A to S
        SCopy permanent;     // after a permanent one
        SCopy anySchool;     // temporary, with UCDirect set
    };
    const Case aCases[] = {
        {"under no change", {}, {"S", "A", kRestore}, {"S", " ", ""}, {"S", "A", kRestore}},
        {"already under a temporary change", {{"OLOANTYPE", "R"}, {"DISPMISS", "20260501"}},
         {"S", "R", "20260501"}, {"S", "R", "20260501"}, {"S", "R", "20260501"}},
        {"status D", {{"STATUS", "D"}}, {"A", " ", ""}, {"A", " ", ""}, {"A", " ", ""}},
        {"status M", {{"STATUS", "M"}}, {"A", " ", ""}, {"A", " ", ""}, {"A", " ", ""}},
        {"another school", {{"SCHOOL", "2"}}, {"A", " ", ""}, {"A", " ", ""}, {"S", "A", kRestore}},
        {"blank category", {{"LOANSTATUS", " "}}, {"S", " ", kRestore}, {"S", " ", ""}, {"S", " ", kRestore}},
        {"a category not chosen", {{"LOANSTATUS", "R"}}, {"R", " ", ""}, {"R", " ", ""}, {"R", " ", ""}},
    };
    struct SRunCase
    {
        const char* pszName;
        bool bTemporary;
        bool bAnySchool;
        // Points at the column of Case holding this run's expected result, so one loop can check
        // all three runs.
        SCopy Case::*pResult;
    };
    const SRunCase aRuns[] = {
        {"temporary", true, false, &Case::temporary},
        {"permanent", false, false, &Case::permanent},
        {"temporary, any school", true, true, &Case::anySchool},
    };
    int nTitle = 0;
    for (const SRunCase& run : aRuns)
    {
        SCOPED_TRACE(run.pszName);
        // A new title for each run, with copies numbered from it (T1-1 to T1-7 in the first), so
        // that copies changed by an earlier run are not met again.
        const std::string strBrlk = "T" + std::to_string(++nTitle);
        Library().AddTitle(strBrlk.c_str());
        int nCopy = 0;
        for (const Case& c : aCases)
        {
            CFieldValues aCopy = {{"SCHOOL", "1"}, {"OLOANTYPE", " "}};
            // The case's fields go after the defaults because the later value has to win: "another
            // school" ends up with SCHOOL 1 followed by SCHOOL 2 and must count as school 2.
            for (const auto& field : c.aCopy)
                aCopy.push_back(field);
            Library().AddCopy((strBrlk + "-" + std::to_string(++nCopy)).c_str(), strBrlk.c_str(), aCopy);
        }
        EmptyClipboard();
        AddToClipboard(strBrlk.c_str());
        AddToClipboard("T9", "C"); // not a title entry
        Library().SetParameter("UCDirect", run.bAnySchool ? "T" : "F");
        // Back to 0 before each run; otherwise the 1 left by the temporary run would still be
        // there when the permanent run is checked for 0.
        Library().SetParameter("RestLoan", "0");
        Run([&](CChangeResourceCategoryDlg& dlg) {
            Choose(dlg, {0}, "S", run.bTemporary);
            Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE);
            ExpectIdle(dlg);
        });
        // Counts again from 1 in the order the copies were added, so each case finds its own
        // barcode.
        nCopy = 0;
        for (const Case& c : aCases)
        {
            SCOPED_TRACE(c.pszName);
            const SCopy expected = c.*run.pResult;
            const SCopy actual = Copy((strBrlk + "-" + std::to_string(++nCopy)).c_str());
            EXPECT_EQ(actual.strCategory, expected.strCategory);
            EXPECT_EQ(actual.strSaved, expected.strSaved);
            EXPECT_EQ(actual.strRestore, expected.strRestore);
        }
        // A temporary change that saved a category raises RestLoan to 1; a permanent one leaves it
        // at 0.
        EXPECT_EQ(CQorControl::m_sParams.GetRestLoan(), run.bTemporary ? 1 : 0);
    }
}

// The copy already has a saved category, R, so the temporary change gives it S without saving
// anything new. RestLoan is raised only when a category to restore was written, so it stays 0
// although the copy did change.
TEST_F(CChangeResourceCategoryTest, RestLoanStaysWhenNoTemporaryChangeWasWritten)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1", {{"SCHOOL", "1"}, {"OLOANTYPE", "R"}});
    AddToClipboard("T1");
    Run([&](CChangeResourceCategoryDlg& dlg) {
        Choose(dlg, {0}, "S", true);
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE);
    });
    EXPECT_EQ(Copy("C1").strCategory, "S");
    EXPECT_EQ(CQorControl::m_sParams.GetRestLoan(), 0);
}

// Both refusals in one dialog, announced in the order they come: first no category to change to,
// then none to change from. Each leaves Change disabled, so Clipboard must be pressed again before
// the second attempt.
TEST_F(CChangeResourceCategoryTest, WithoutACategoryToOrFromNothingChangesAndTheClipboardCloses)
{
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1", {{"SCHOOL", "1"}, {"OLOANTYPE", " "}});
    AddToClipboard("T1");
    m_user.ExpectMessageBox("No Resource Loan Categories to change To", IDOK, "Change", MB_OK | MB_ICONINFORMATION);
    m_user.ExpectMessageBox("No Resource Loan Categories to change From", IDOK, "Change",
                            MB_OK | MB_ICONINFORMATION);
    Run([&](CChangeResourceCategoryDlg& dlg) {
        Choose(dlg, {0}, nullptr, true);
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE);
        ExpectIdle(dlg);
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE); // disabled: nothing
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CLIPBOARD);
        // Index -1 clears the selection of the whole list, leaving only the missing category to
        // change from as the reason to refuse.
        GetDlgItemAs<CListBox>(&dlg, CChangeResourceCategoryDlg::IDC_FROM)->SetSel(-1, FALSE);
        EXPECT_TRUE(GetDlgItemAs<CLookUpCombo>(&dlg, CChangeResourceCategoryDlg::IDC_TO)->SelectCode("S"));
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE);
        ExpectIdle(dlg);
    });
    EXPECT_EQ(Copy("C1").strCategory, "A");
}

// The clipboard does hold a record, but of type C. Only title entries count, so the dialog reports
// it as empty.
TEST_F(CChangeResourceCategoryTest, AnEmptyClipboardIsSaidAndChangeStaysOff)
{
    AddToClipboard("T1", "C");
    m_user.ExpectMessageBox("Clipboard is empty.", IDOK, "Change", MB_OK | MB_ICONINFORMATION);
    Run([&](CChangeResourceCategoryDlg& dlg) {
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CLIPBOARD);
        ExpectIdle(dlg);
    });
}

// The lock on C2 is held for the whole run and released only afterwards. C2 lies between two free
// copies, so C3 changing shows that the run went on past it.
TEST_F(CChangeResourceCategoryTest, ACopyHeldByAnotherViewIsSkippedAndTheOthersChange)
{
    Library().AddTitle("T1");
    for (const char* psz : {"C1", "C2", "C3"})
        Library().AddCopy(psz, "T1", {{"SCHOOL", "1"}, {"OLOANTYPE", " "}});
    AddToClipboard("T1");
    CCopyBarcode other;
    other.MustUse(1, 1);
    ASSERT_TRUE(other.Seek(other.Key("C2")));
    ASSERT_TRUE(other.Lock(1, -1));
    Run([&](CChangeResourceCategoryDlg& dlg) {
        Choose(dlg, {0}, "S", false);
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE);
    });
    other.Unlock(-1);
    EXPECT_EQ(Copy("C1").strCategory, "S");
    EXPECT_EQ(Copy("C2").strCategory, "A");
    EXPECT_EQ(Copy("C3").strCategory, "S");
}

TEST_F(CChangeResourceCategoryTest, CancelOrEscapeDuringTheRunStopsItAfterTheTitleInHand)
{
    struct Case
    {
        const char* pszName;
        WPARAM wCommand;
    };
    // During a run the Change button stops it, so Cancel is the same command that started the run.
    // Escape arrives as IDCANCEL, which must stop the run without closing the dialog; ExpectIdle
    // checks that it is still open.
    const Case aCases[] = {
        {"Cancel", MAKEWPARAM(CChangeResourceCategoryDlg::IDC_CHANGE, BN_CLICKED)},
        {"Escape", MAKEWPARAM(IDCANCEL, BN_CLICKED)},
    };
    int nRun = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        ++nRun;
        EmptyClipboard();
        for (int nTitle = 1; nTitle <= 3; ++nTitle)
        {
            // Run 1 makes titles R11 to R13 with copies CR11 to CR13, so the two runs share no
            // records.
            const std::string strBrlk = "R" + std::to_string(nRun) + std::to_string(nTitle);
            Library().AddTitle(strBrlk.c_str());
            Library().AddCopy(("C" + strBrlk).c_str(), strBrlk.c_str(), {{"SCHOOL", "1"}, {"OLOANTYPE", " "}});
            AddToClipboard(strBrlk.c_str());
        }
        Run([&](CChangeResourceCategoryDlg& dlg) {
            Choose(dlg, {0}, "S", false);
            // Queued now, handled between the first title and the second.
            dlg.PostMessage(WM_COMMAND, c.wCommand, 0);
            Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE);
            // One title of three done: the title in hand is finished before the stop takes effect,
            // so only its copy has S below.
            EXPECT_EQ(dlg.GetProgress().GetDone(), 1);
            EXPECT_EQ(dlg.GetProgress().GetTotal(), 3);
            ExpectIdle(dlg);
        });
        const std::string strRun = std::to_string(nRun);
        EXPECT_EQ(Copy(("CR" + strRun + "1").c_str()).strCategory, "S");
        EXPECT_EQ(Copy(("CR" + strRun + "2").c_str()).strCategory, "A");
        EXPECT_EQ(Copy(("CR" + strRun + "3").c_str()).strCategory, "A");
    }
}

// Goes in through the module's menu entry instead of constructing the dialog. Items 0 and 1 are
// both chosen, and the temporary change must save A for a copy and raise RestLoan to 1.
TEST_F(CChangeResourceCategoryTest, TheMenuEntryChangesTheTitlesOnTheClipboard)
{
    for (const char* psz : {"T1", "T2"})
    {
        Library().AddTitle(psz);
        Library().AddCopy((std::string("C") + psz).c_str(), psz, {{"SCHOOL", "1"}, {"OLOANTYPE", " "}});
        AddToClipboard(psz);
    }
    CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    const CMenuEntry* pEntry = runner.Find("Circulation", "Utilities", "Change Resource Category");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->nPosition, 10u);
    // Must be set before runner.Run, which opens the dialog.
    m_user.OnModal(IDD_CHANGE_RESOURCE_CATEGORY, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CChangeResourceCategoryDlg*>(pWnd);
        EXPECT_EQ(dlg.GetCaption(), "Change Resource Loan Category: Circulation: Kel");
        EXPECT_EQ(GetDlgItemAs<CListBox>(&dlg, CChangeResourceCategoryDlg::IDC_FROM)->GetCount(), 3);
        Choose(dlg, {0, 1}, "S", true);
        Click(&dlg, CChangeResourceCategoryDlg::IDC_CHANGE);
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Circulation", "Utilities", "Change Resource Category"));
    EXPECT_EQ(Copy("CT1").strCategory, "S");
    EXPECT_EQ(Copy("CT2").strSaved, "A");
    EXPECT_EQ(CQorControl::m_sParams.GetRestLoan(), 1);
}

// Starts the kel program as a separate process in the test library's home and looks for three
// lines in its list. Other lines may be there too.
TEST_F(CChangeResourceCategoryTest, KelListsTheThreeEntries)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    // Lets the Qt program start on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(Library().GetHome()));
    process.start(QString::fromStdString(std::string(KELP003_MODULE_DIR) + "/kel"), {"--list"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const std::string strOut = process.readAllStandardOutput().toStdString();
    // Fields are separated by tabs, so an entry without an item has two tabs in a row. The newline
    // at the end keeps 163 from matching a longer number such as 1630.
    for (const char* psz : {"Circulation\tUtilities\tResource Box\t15\t152\n",
                            "Circulation\tUtilities\tChange Resource Category\t10\t163\n",
                            "Periodicals\tBinder\t\t10\t1152\n"})
        EXPECT_NE(strOut.find(psz), std::string::npos) << psz << strOut;
}

} // namespace
