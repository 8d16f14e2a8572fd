// The collection statistics dialog over the fixture copies: the class
// buckets each set of limits gives, the shares, "CRITERIA", Check, the
// dialog after a run, the wait cursor after an empty run, a pass cancelled
// part-way, and a class table that cannot be made.
#include "CollStatFixture.h"

#include "CollectionStatRptDlg.h"
#include "CollectionStatTempView.h"
#include "Kel653Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "outside/ReportPrinter.h"
#include "testing/ScreenCheck.h"
#include "testing/TempTableFile.h"

#include <QWidget>

#include <atomic>
#include <cstdio>
#include <map>
#include <set>

using namespace kel653test;

namespace
{

// The base class constructor fills the library before m_dlg is constructed, so the dialog finds
// the fixture's suppliers, titles and copies. Each test gets a new fixture, and with it a new
// dialog that has no window until the test calls Create().
class CCollectionStatRptDlgTest : public CCollStatFixture
{
protected:
    // The dialog already has the address of m_permission here, but no window yet. The rights are
    // therefore in place before a test calls Create().
    CCollectionStatRptDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // Applies the inputs to m_dlg in ascending order of control id, because a std::map is walked
    // by key. The order in which a test writes them has no effect.
    void Fill(const std::map<int, const char*>& mapInputs)
    {
        for (auto [nID, pszText] : mapInputs)
        {
            // A button with null text is clicked as a user would do it, so its handlers run.
            // Everything else is taken as text for a field, so kClick belongs to buttons alone.
            if (auto* pButton = GetDlgItemAs<CButton>(&m_dlg, nID); pButton && !pszText)
                pButton->Click();
            else
                m_dlg.SetDlgItemText(nID, pszText);
        }
    }
    bool OKEnabled() { return m_dlg.GetDlgItem(IDC_653_OK)->IsWindowEnabled(); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(&m_dlg, IDC_653_FORMAT); }

    // The rows of the class table that count anything: "A 1/3/60.00".
    std::string Rows()
    {
        CCollectionStatTempView& table = *m_dlg.GetTable();
        std::string str;
        int nRows = 0;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            // Counted before the test for zero, so that classes without copies count towards the
            // 22 rows expected below.
            ++nRows;
            if (table.GetLong("INCDUPCNT") == 0 && table.GetLong("EXCDUPCNT") == 0)
                continue;
            char sz[64];
            // Titles come first, then copies, then cost: T1 with its copies at 10.00, 20.00 and
            // 30.00 gives "A 1/3/60.00 ". The space after each row stays, so the expected strings
            // end with one too.
            std::snprintf(sz, sizeof sz, "%s %ld/%ld/%.2f ", table.GetString("CLASSN").c_str(),
                          table.GetLong("EXCDUPCNT"), table.GetLong("INCDUPCNT"), table.GetDouble("PRICE"));
            str += sz;
        }
        // The table must hold 22 rows whatever the limits are. With another number the text
        // becomes "rows: n", which matches no expected string and shows the number in the failure
        // message.
        return nRows == 22 ? str : "rows: " + std::to_string(nRows);
    }

    // Must stay above m_dlg: members are constructed in order of declaration and destroyed in
    // reverse, so the permission is there for the whole life of the dialog that is given its
    // address.
    CPermission m_permission;
    CCollectionStatRptDlg m_dlg{nullptr, &m_permission};
};

constexpr const char* kClick = nullptr;

struct SCase
{
    const char* pszWhy;
    std::map<int, const char*> mapInputs;  // a radio to click (kClick) or a field's text
    // Null stands for a run that ends with "Nothing to print". An empty string stands for a run
    // that succeeds although every row counts 0, as with M alone.
    const char* pszRows;                    // "" with "Nothing to print"
    const char* pszCriteria;
};

// Titles: T1 a12 (C11 1/3 10.00 S1, C12 5/3 20.00 S1, C13 10/3 30.00 BW0001),
// T2 M5 (C21 5.00), T3 unclassed (C31), T4 B1 (C41 1/12/2023 15.00 BW0001,
// C42 15/3 25.00 S1), T5 Z9 (C51 20/4 40.00 BW0001).
const std::map<int, const char*> kAll = {
    {IDC_653_DATE_ALL, kClick}, {IDC_653_BARCODE_ALL, kClick}, {IDC_653_SUPPLIER_ALL, kClick}};

// Builds the inputs of a case from kAll, changing only the groups named in mapMore. Without the
// erasing, a group would have both its All radio and its Range or One radio clicked, and the one
// with the higher id would win.
std::map<int, const char*> With(std::map<int, const char*> mapMore)
{
    std::map<int, const char*> map = kAll;
    for (const auto& entry : mapMore)
    {
        // A Range or One radio replaces its group's All.
        if (entry.first == IDC_653_DATE_RANGE)
            map.erase(IDC_653_DATE_ALL);
        if (entry.first == IDC_653_BARCODE_RANGE)
            map.erase(IDC_653_BARCODE_ALL);
        if (entry.first == IDC_653_SUPPLIER_RANGE || entry.first == IDC_653_SUPPLIER_ONE)
            map.erase(IDC_653_SUPPLIER_ALL);
        map.insert(entry);
    }
    return map;
}

// Must stay below kAll, which With() copies while this table is initialised. To work out a row,
// pick the copies that pass, group them by class letter and count each title once: barcodes C12 to
// C21 pass C12 (20.00), C13 (30.00) and C21, which is classed M and counts nowhere, so "A
// 1/2/50.00 " remains.
const SCase s_aCases[] = {
    {"everything: M counts nowhere, the unclassed title not at all", kAll, "A 1/3/60.00 B 1/2/40.00 Z 1/1/40.00 ", ""},
    {"three copies classed a in the date range, alone",
     With({{IDC_653_DATE_RANGE, kClick}, {IDC_653_DATE_FROM, "01/03/2024"}, {IDC_653_DATE_TO, "31/03/2024"},
           {IDC_653_BARCODE_RANGE, kClick}, {IDC_653_BARCODE_FROM, "C11"}, {IDC_653_BARCODE_TO, "C13"}}),
     "A 1/3/60.00 ", "Accession Date: 01/03/2024 - 31/03/2024\r\nBarcode: C11 - C13\r\n"},
    {"the first copy of B fails the dates, the second passes: one title, one copy",
     With({{IDC_653_DATE_RANGE, kClick}, {IDC_653_DATE_FROM, "01/03/2024"}, {IDC_653_DATE_TO, "31/03/2024"}}),
     "A 1/3/60.00 B 1/1/25.00 ", "Accession Date: 01/03/2024 - 31/03/2024\r\n"},
    {"a date range with From only",
     With({{IDC_653_DATE_RANGE, kClick}, {IDC_653_DATE_FROM, "10/03/2024"}}),
     "A 1/1/30.00 B 1/1/25.00 Z 1/1/40.00 ", "Accession Date: 10/03/2024\r\n"},
    {"a barcode range",
     With({{IDC_653_BARCODE_RANGE, kClick}, {IDC_653_BARCODE_FROM, "C12"}, {IDC_653_BARCODE_TO, "C21"}}),
     "A 1/2/50.00 ", "Barcode: C12 - C21\r\n"},
    {"a barcode range with To empty", With({{IDC_653_BARCODE_RANGE, kClick}, {IDC_653_BARCODE_FROM, "C42"}}),
     "B 1/1/25.00 Z 1/1/40.00 ", "Barcode: C42\r\n"},
    {"one supplier with a code of two characters",
     With({{IDC_653_SUPPLIER_ONE, kClick}, {IDC_653_SUPPLIER, "S1"}}), "A 1/2/30.00 B 1/1/25.00 ",
     "Supplier: ACME BOOKS\r\n"},
    {"a range of supplier names, through the copy's supplier",
     With({{IDC_653_SUPPLIER_RANGE, kClick}, {IDC_653_SUPPLIER_FROM, "B"}, {IDC_653_SUPPLIER_TO, "BZ"}}),
     "A 1/1/30.00 B 1/1/15.00 Z 1/1/40.00 ", "Supplier: B - BZ\r\n"},
    {"a title classed M alone: every row 0, yet a report",
     With({{IDC_653_BARCODE_RANGE, kClick}, {IDC_653_BARCODE_FROM, "C21"}, {IDC_653_BARCODE_TO, "C21"}}), "",
     "Barcode: C21 - C21\r\n"},
    {"the unclassed title alone: nothing to print",
     With({{IDC_653_BARCODE_RANGE, kClick}, {IDC_653_BARCODE_FROM, "C31"}, {IDC_653_BARCODE_TO, "C31"}}), nullptr,
     "Barcode: C31 - C31\r\n"},
};

} // namespace

// All cases run in turn on one dialog, so a limit left over from one case would show up in the
// rows or the criteria of the next.
TEST_F(CCollectionStatRptDlgTest, ClassBucketsOfEachSetOfLimits)
{
    ASSERT_TRUE(m_dlg.Create());
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // Needed for each case, because a run that printed leaves no layout chosen and OK would
        // stay disabled.
        ASSERT_TRUE(Formats().ChooseLayout("01"));
        Fill(c.mapInputs);
        EXPECT_TRUE(OKEnabled());
        EXPECT_EQ(m_dlg.Retrieve("CRITERIA").str(), c.pszCriteria);
        ASSERT_TRUE(m_dlg.OpenViews());
        // The answer has to be scripted before PreReport(), which shows the message itself.
        if (!c.pszRows)
            m_user.ExpectMessageBox("Nothing to print", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(m_dlg.PreReport(), c.pszRows != nullptr);
        if (c.pszRows)
            EXPECT_EQ(Rows(), c.pszRows);
        // Looks at empty runs only. After a run with rows the wait cursor may still be on here,
        // and PostReport() has to end it.
        EXPECT_FALSE(m_dlg.IsWaitCursor() && !c.pszRows) << "an empty run ends the wait cursor";
        if (c.pszRows)
            m_dlg.PostReport();
        // After a printed run the dialog is reset and the choice is -1. After an empty run the
        // inputs stay and layout 0 is still chosen, so the user can change the limits and try
        // again.
        EXPECT_FALSE(m_dlg.IsWaitCursor());
        // Back to the opening state: nothing chosen, the table empty.
        EXPECT_EQ(Formats().GetCurSel(), c.pszRows ? -1 : 0);
        if (c.pszRows)
        {
            EXPECT_EQ(m_dlg.GetTable()->RecCount(), 0);
            EXPECT_TRUE(m_dlg.GetBuckets().aCopies.empty());
            EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText());
            // Works out the state of OK afresh from the emptied controls, so the next line tests
            // the rule and not a state left from before.
            m_dlg.Check();
            EXPECT_FALSE(OKEnabled()) << "no layout, no radio";
            EXPECT_FALSE(m_dlg.GetDlgItem(IDC_653_DATE_FROM)->IsWindowEnabled());
        }
        else
            m_dlg.PostReport();
    }
    m_dlg.DestroyWindow();
}

// The totals are the sums of the counted rows: copies 3 + 2 + 1 = 6, titles 1 + 1 + 1 = 3, cost 60
// + 40 + 40 = 140. The copies of the M title and of the unclassed title are in none of them.
TEST_F(CCollectionStatRptDlgTest, SharesOfTheWholeAndTheClassDescription)
{
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Fill(kAll);
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    CCollectionStatTempView& table = *m_dlg.GetTable();
    EXPECT_DOUBLE_EQ(table.GetTotalCopies(), 6);
    EXPECT_DOUBLE_EQ(table.GetTotalTitles(), 3);
    EXPECT_DOUBLE_EQ(table.GetTotalCost(), 140);
    ASSERT_TRUE(table.GoTop());
    EXPECT_EQ(table.GetString("CLASSDESC"), CText("A  Code A"));
    EXPECT_DOUBLE_EQ(table.GetDouble("INCTOTALPCT"), 50);
    // One title of three has no exact binary value, so the result is compared within a tolerance.
    EXPECT_NEAR(table.GetDouble("EXCTOTALPCT"), 100.0 / 3, 1e-9);
    EXPECT_NEAR(table.GetDouble("PRICEPCT"), 60.0 / 140 * 100, 1e-9);
    // Two rows on from A, past B, is C. A class without copies keeps its row, with a share of 0.
    ASSERT_TRUE(table.Skip(2));
    EXPECT_EQ(table.GetString("CLASSN"), CText("C"));
    EXPECT_DOUBLE_EQ(table.GetDouble("INCTOTALPCT"), 0);
    m_dlg.PostReport();

    // All totals 0 (M alone): every share 0, never a division by zero.
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Fill(With({{IDC_653_BARCODE_RANGE, kClick}, {IDC_653_BARCODE_FROM, "C21"}, {IDC_653_BARCODE_TO, "C21"}}));
    // OpenViews() is not called again: the views of the first run serve this one too.
    ASSERT_TRUE(m_dlg.PreReport());
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        for (const char* pszShare : {"INCTOTALPCT", "EXCTOTALPCT", "PRICEPCT"})
            EXPECT_EQ(table.GetDouble(pszShare), 0) << pszShare;
    m_dlg.PostReport();
    m_dlg.DestroyWindow();
}

TEST_F(CCollectionStatRptDlgTest, CheckNeedsALayoutAndAValidChoiceInEveryGroup)
{
    struct SCheck
    {
        const char* pszWhy;
        std::map<int, const char*> mapInputs;
        bool bLayout;
        bool bOK;
    };
    // The groups differ in what they ask for: a date range needs a From, and supplier names may
    // have a From alone. A From of 02/03/2024 with a To of 01/03/2024 keeps OK disabled.
    const SCheck aChecks[] = {
        {"every group on All", kAll, true, true},
        {"no layout", kAll, false, false},
        {"as it opens: the first layout, All in every group", {}, true, true},
        {"a date range without From", With({{IDC_653_DATE_RANGE, kClick}, {IDC_653_DATE_TO, "01/03/2024"}}), true,
         false},
        {"dates the wrong way round",
         With({{IDC_653_DATE_RANGE, kClick}, {IDC_653_DATE_FROM, "02/03/2024"}, {IDC_653_DATE_TO, "01/03/2024"}}),
         true, false},
        {"barcodes the wrong way round",
         With({{IDC_653_BARCODE_RANGE, kClick}, {IDC_653_BARCODE_FROM, "C2"}, {IDC_653_BARCODE_TO, "C1"}}), true,
         false},
        {"one supplier, none given", With({{IDC_653_SUPPLIER_ONE, kClick}}), true, false},
        {"supplier names from only", With({{IDC_653_SUPPLIER_RANGE, kClick}, {IDC_653_SUPPLIER_FROM, "A"}}), true,
         true},
    };
    for (const SCheck& c : aChecks)
    {
        SCOPED_TRACE(c.pszWhy);
        // A new dialog for each row, so that no input carries over. The row without inputs depends
        // on this, since it tests the state in which the dialog opens.
        CCollectionStatRptDlg dlg(nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        // The dialog opens with the first layout chosen, so the row without a layout has to take
        // the choice away.
        if (c.bLayout)
            ASSERT_TRUE(GetDlgItemAs<CReportCombo>(&dlg, IDC_653_FORMAT)->ChooseLayout("01"));
        else
            GetDlgItemAs<CReportCombo>(&dlg, IDC_653_FORMAT)->SetCurSel(-1);
        for (auto [nID, pszText] : c.mapInputs)
        {
            if (!pszText)
                GetDlgItemAs<CButton>(&dlg, nID)->Click();
            else
                dlg.SetDlgItemText(nID, pszText);
        }
        EXPECT_EQ(dlg.GetDlgItem(IDC_653_OK)->IsWindowEnabled(), c.bOK);
        dlg.DestroyWindow();
    }
}

// OpenViews() is not called here: the lookup has to work as soon as the dialog is created, before
// any run opens the report's views.
TEST_F(CCollectionStatRptDlgTest, TheSupplierLookupFindsASupplierBeforeAnyPrint)
{
    ASSERT_TRUE(m_dlg.Create());
    Fill({{IDC_653_SUPPLIER_ONE, kClick}});
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_653_SUPPLIER)->IsWindowEnabled());
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_653_SUPPLIER_FROM)->IsWindowEnabled());
    Fill({{IDC_653_SUPPLIER, "BW0001"}});
    auto* pLookup = GetDlgItemAs<CLookUpEdit>(&m_dlg, IDC_653_SUPPLIER);
    ASSERT_NE(pLookup, nullptr);
    EXPECT_TRUE(pLookup->IsFound());
    EXPECT_EQ(pLookup->GetDesc(), CText("BOOKWORLD"));
    m_dlg.DestroyWindow();
}

TEST_F(CCollectionStatRptDlgTest, APassCancelledPartWayPrintsNothing)
{
    // With 600 more copies the pass is long enough to handle its messages on the way. With the
    // fixture's eight alone it might be over before it saw the Cancel.
    for (int i = 0; i < 600; ++i)
        m_library.AddCopy(("X" + std::to_string(1000 + i)).c_str(), "T4", {{"COST", "1.00"}});
    std::atomic<int> nPrinters{0};
    // Counts the printers asked for. A count of 0 after the run shows that the cancelled pass
    // never got as far as printing.
    CMenuComponents::RegisterFactory("401", [&] {
        ++nPrinters;
        return new CReportPrinter;
    });
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Fill(kAll);
    // Cancel, waiting in the queue until the pass handles its messages.
    m_dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    GetDlgItemAs<CButton>(&m_dlg, IDC_653_OK)->Click();
    EXPECT_EQ(nPrinters.load(), 0);
    // A cancelled pass is not an empty one, so "Nothing to print" must not appear.
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    EXPECT_EQ(m_dlg.GetTable()->RecCount(), 0);
    EXPECT_TRUE(m_dlg.GetBuckets().aCopies.empty());
    EXPECT_FALSE(m_dlg.IsWaitCursor());
    EXPECT_TRUE(m_dlg.GetSafeHwnd() != nullptr) << "the dialog stays open";
    m_dlg.DestroyWindow();
    // The factory above refers to nPrinters, a local variable, so it must not stay registered once
    // the test has ended.
    CReportPrinter::Register();
}

TEST_F(CCollectionStatRptDlgTest, AClassTableThatCannotBeMadeEndsTheDialog)
{
    // A folder where the table's file would go.
    std::string strFile;
    {
        // The probe makes a table only to learn the path of its file. It is gone at the end of
        // this block, before the folder is created under that name.
        CCollectionStatTempView probe;
        strFile = TempTableFile(probe, [&probe] { return probe.CreateTempTable(); });
    }
    ASSERT_FALSE(strFile.empty());
    // The dialog's own table is expected under the same path, where a folder now stands, so
    // creating it fails.
    std::filesystem::create_directory(strFile);
    m_user.ExpectMessageBox("Unable to create temporary file", IDOK, "File Open", MB_OK | MB_ICONEXCLAMATION);
    {
        CCollectionStatRptDlg dlg(nullptr, &m_permission);
        EXPECT_FALSE(dlg.Create());
    }
    // Frees the path again, so that later tests in this process can make their table.
    std::filesystem::remove(strFile);
}

TEST_F(CCollectionStatRptDlgTest, TheDialogOpensSoundOnTheScreen)
{
    ASSERT_TRUE(m_dlg.Create());
    auto* pWindow = static_cast<QWidget*>(m_dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "collection-statistics").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    // Each fault is added as a failure of its own without stopping, so one run reports them all.
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    m_dlg.DestroyWindow();
}
