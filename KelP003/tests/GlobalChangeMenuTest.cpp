// The global changes to borrowers opened through their menu entries as kel
// opens them: one change of each, and each with a borrower change log that
// cannot be opened, which changes nobody and says nothing.
#include "circfiles/BookHireDlg.h"
#include "circfiles/BorrCatChangeDlg.h"
#include "circfiles/DeleteBorrowerDlg.h"
#include "circfiles/LimitsChangeDlg.h"
#include "circfiles/SchYrChangeDlg.h"

#include "GlobalChangeTestSupport.h"

#include "QORDB32/DBView.h"
#include "VUMAX32/LSchyr.h"
#include "testing/MenuEntryRunner.h"

#include <functional>
#include <string>

namespace globalchangemenutest
{

namespace
{

using namespace globalchangetest;

// "INTEXT/SCHYEAR_CODE/FICTION/BORRCAT/BHMEMBER".
std::string Record(CLBorrow& b)
{
    // SetUp gives S7 a year code and nothing else, so in "D/8/9999/A/F" the other four values are
    // the defaults of a new borrower.
    return (b.GetString("INTEXT") + "/" + b.GetString("SCHYEAR_CODE") + "/" +
            CText(std::to_string(b.GetLong("FICTION")).c_str()) + "/" + b.GetString("BORRCAT") + "/" +
            (b.GetBool("BHMEMBER") ? "T" : "F"))
        .str();
}

// One menu entry and how to work it: the item to pick, the template by which its dialog is
// recognised, and the function that fills the dialog in and clicks OK.
struct SEntry
{
    const char* pszItem;
    UINT nTemplate;
    std::function<void(CQorDlg&)> fnChange;
    std::map<std::string, std::string> mapChanged; // after this and the changes before it
};

class CGlobalChangeMenuTest : public CGlobalChangeTest
{
protected:
    void SetUp() override
    {
        CLSchyr years;
        CTestLibrary::AddRecord(years, {{"CODE", "7"}, {"DESC", "Year 7"}, {"NEXT", "8"}}, {});
        // Year 8 leads to itself, so the rollover moves S7 from 7 to 8 and has a valid year to put
        // him in.
        CTestLibrary::AddRecord(years, {{"CODE", "8"}, {"DESC", "Year 8"}, {"NEXT", "8"}}, {});
        Library().AddBorrowerCategory("A");
        Library().AddBorrowerCategory("Z", "Graduates");
        Library().AddBorrower("S7", {{"SCHYEAR_CODE", "7"}});
        Library().AddBorrower("F0", {{"INTEXT", "F"}});
    }

    // The order counts, because the expected records build on each other: F0 gets limit 3, then
    // category Z, then the textbook flag, and so goes from "F//3/A/F" to "F//3/Z/F" to "F//3/Z/T".
    // An entry moved or left out changes what the later ones must expect.
    static std::vector<SEntry> Entries()
    {
        return {
            {"Scholastic Year", CSchYrChangeDlg::IDD, [](CQorDlg& dlg) { Click(dlg, IDOK); },
             {{"S7", "D/8/9999/A/F"}}},
            {"Limits", CLimitsChangeDlg::IDD,
             [](CQorDlg& dlg) {
                 // Staff only, which is F0; the student S7 must come through unchanged.
                 Click(dlg, CLimitsChangeDlg::IDC_STAFF);
                 dlg.SetDlgItemText(CLimitsChangeDlg::IDC_LIMIT1, "3");
                 Click(dlg, IDOK);
             },
             {{"F0", "F//3/A/F"}}},
            {"Loan Category", CBorrCatChangeDlg::IDD,
             [](CQorDlg& dlg) {
                 Click(dlg, CBorrCatChangeDlg::IDC_STAFF);
                 Select(dlg, CBorrCatChangeDlg::IDC_CATEGORY, "Z");
                 Click(dlg, IDOK);
             },
             {{"F0", "F//3/Z/F"}}},
            {"Textbook Control", CBookHireDlg::IDD,
             [](CQorDlg& dlg) {
                 Click(dlg, CBookHireDlg::IDC_STAFF);
                 Click(dlg, IDOK);
             },
             {{"F0", "F//3/Z/T"}}},
            {"Delete", CDeleteBorrowerDlg::IDD,
             [](CQorDlg& dlg) {
                 // Students of year 8, which is S7 once the rollover has run. F0 is staff and has
                 // no year.
                 Click(dlg, CDeleteBorrowerDlg::IDC_BY_YEAR);
                 Click(dlg, CDeleteBorrowerDlg::IDC_STUDENTS);
                 Select(dlg, CDeleteBorrowerDlg::IDC_YEAR, "8");
                 Click(dlg, IDOK);
             },
             {}},
        };
    }

    // Runs the entry's change through the menu; bFailLog: the borrower
    // change log cannot be opened.
    void RunEntry(const SEntry& entry, bool bFailLog)
    {
        CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        bool bOpened = false;
        // Registered before the menu entry runs, because Run returns only after the dialog has
        // closed.
        m_user.OnModal(entry.nTemplate, [&](CWnd* pWnd) -> INT_PTR {
            bOpened = true;
            // The failure is switched on once the dialog is open and off again before it closes,
            // so it affects the change itself and not the opening of the dialog or the later
            // reading of the borrowers.
            if (bFailLog)
                CDBView::FailLogOpensForTest("LBorrow", 1);
            entry.fnChange(*static_cast<CQorDlg*>(pWnd));
            CDBView::FailLogOpensForTest("LBorrow", 0);
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run("Circulation", "Global Change", entry.pszItem));
        // Without this, an entry that opened no dialog, or one with another template, would pass
        // the failing-log test, where nothing is meant to change.
        EXPECT_TRUE(bOpened);
    }
};

// The changes run one after the other on the same library: the rollover
// moves S7 to year 8, where the delete then finds him.
TEST_F(CGlobalChangeMenuTest, EachChangeRunsFromItsMenuEntry)
{
    for (const SEntry& entry : Entries())
    {
        SCOPED_TRACE(entry.pszItem);
        // Starts from the records as they stand and overlays the expected changes, so the
        // comparison also catches a borrower who should have been left alone.
        std::map<std::string, std::string> mapExpected = EachBorrower(Record);
        for (const auto& [strBarcode, strRecord] : entry.mapChanged)
            mapExpected[strBarcode] = strRecord;
        // mapChanged can give a record a new value but can't remove one, so the deletion is
        // applied here.
        if (entry.nTemplate == CDeleteBorrowerDlg::IDD)
            mapExpected.erase("S7");
        // Of these changes the rollover alone is expected to announce that it has completed.
        if (entry.nTemplate == CSchYrChangeDlg::IDD)
            m_user.ExpectMessageBox("The change has completed successfully", IDOK);
        RunEntry(entry, false);
        EXPECT_EQ(EachBorrower(Record), mapExpected);
    }
}

TEST_F(CGlobalChangeMenuTest, ALogThatCannotBeOpenedChangesNobodyAndSaysNothing)
{
    // Taken once, before the first entry: the changes fail one after the other, and the records
    // must still be the same after the last.
    const std::map<std::string, std::string> mapBefore = EachBorrower(Record);
    for (const SEntry& entry : Entries())
    {
        SCOPED_TRACE(entry.pszItem);
        RunEntry(entry, true);
        EXPECT_EQ(EachBorrower(Record), mapBefore);
    }
    // This covers the rollover too, which must not report success when it changed nobody.
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

} // namespace

} // namespace globalchangemenutest
