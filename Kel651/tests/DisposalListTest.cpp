// The disposal list over a fixture of disposed and current copies: the
// class buckets with and without a disposal-date range, the shares,
// "CRITERIA", Check, the dialog after a run and after an empty one, the
// frame row, and the report end to end through the shipped layout.
#include "651Component.h"
#include "DisposalListRptDlg.h"
#include "DisposalListTempView.h"
#include "Kel651Ids.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "outside/ReportPrinter.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScriptedPrinter.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"
#include "testing/TempTableFile.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <tuple>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

class CDisposalListTest : public ::testing::Test
{
protected:
    CDisposalListTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        CopyShippedLayouts(KEL651_LAYOUT_SOURCE_DIR, m_library, {"DISPOR01.ZMT"});
        m_library.AddTitle("T1", "Animals", {{"CLASSN", "a1"}});
        m_library.AddTitle("T2", "Birds", {{"CLASSN", "B2"}});
        // T1: D1 disposed 1/2/2024 (10.00), D2 status "d" (99.00), C3 current.
        m_library.AddCopy("D1", "T1", {{"STATUS", "D"}, {"DISPMISS", CTestLibrary::Day(1, 2, 2024)}, {"COST", "10"}});
        m_library.AddCopy("D2", "T1", {{"STATUS", "d"}, {"DISPMISS", CTestLibrary::Day(1, 2, 2024)}, {"COST", "99"}});
        m_library.AddCopy("C3", "T1", {{"COST", "1"}});
        // T2: D4 disposed 1/6/2023 (5.00) and two current copies.
        m_library.AddCopy("D4", "T2", {{"STATUS", "D"}, {"DISPMISS", CTestLibrary::Day(1, 6, 2023)}, {"COST", "5"}});
        m_library.AddCopy("C5", "T2", {{"COST", "1"}});
        m_library.AddCopy("C6", "T2", {{"COST", "1"}});
    }

    std::string Rows()
    {
        CDisposalListTempView& table = *m_dlg.GetTable();
        std::string str;
        int nRows = 0;
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            ++nRows;
            if (table.GetLong("INCDUPCNT") == 0)
                continue;
            char sz[80];
            std::snprintf(sz, sizeof sz, "%s %ld/%ld/%.2f/%.0f%% ", table.GetString("CLASSN").c_str(),
                          table.GetLong("EXCDUPCNT"), table.GetLong("INCDUPCNT"), table.GetDouble("PRICE"),
                          table.GetDouble("TOTALPCT"));
            str += sz;
        }
        return nRows == 22 ? str : "rows: " + std::to_string(nRows);
    }
    void Choose(int nRadio, const char* pszFrom = nullptr, const char* pszTo = nullptr)
    {
        GetDlgItemAs<CReportCombo>(&m_dlg, IDC_651_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(&m_dlg, nRadio)->Click();
        if (pszFrom)
            m_dlg.SetDlgItemText(IDC_651_DATE_FROM, pszFrom);
        if (pszTo)
            m_dlg.SetDlgItemText(IDC_651_DATE_TO, pszTo);
    }
    bool OKEnabled() { return m_dlg.GetDlgItem(IDC_651_OK)->IsWindowEnabled(); }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    CDisposalListRptDlg m_dlg{nullptr, &m_permission};
};

} // namespace

TEST(C651ComponentTest, TheDisposalListRowOfTheFrame)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "651",
                     .nBuildMask = 0x1133,
                     .vecAliases = {{"Management", "Reports", "Disposal List (by classification)", 30},
                                    {"Reports", "Management", "Disposal List (by classification)", 30}}}},
                   1);
}

TEST_F(CDisposalListTest, DisposedCopiesByClassWithAndWithoutADateRange)
{
    ASSERT_TRUE(m_dlg.Create());
    // It opens with the first layout and All chosen, ready to print.
    EXPECT_TRUE(OKEnabled());
    // All: every copy of status "D" whatever its date; "d" is not disposed;
    // B's two current copies are not counted.
    Choose(IDC_651_DATE_ALL);
    EXPECT_TRUE(OKEnabled());
    EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText());
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_EQ(Rows(), "A 1/1/10.00/50% B 1/1/5.00/50% ");
    ASSERT_TRUE(m_dlg.GetTable()->GoTop());
    EXPECT_NEAR(m_dlg.GetTable()->GetDouble("PRICEPCT"), 10.0 / 15 * 100, 1e-9);
    EXPECT_EQ(m_dlg.GetTable()->GetString("CLASSDESC"), CText("A  Code A"));
    EXPECT_ANY_THROW((void)m_dlg.GetTable()->GetDouble("EXCTOTALPCT")) << "no share of titles";
    m_dlg.PostReport();
    EXPECT_EQ(m_dlg.GetTable()->RecCount(), 0);
    EXPECT_FALSE(m_dlg.IsWaitCursor());
    m_dlg.Check();
    EXPECT_FALSE(OKEnabled());

    // A range with From only: A alone, 100 per cent; no line break after.
    Choose(IDC_651_DATE_RANGE, "01/01/2024");
    EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText("Disposal Date: 01/01/2024"));
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_EQ(Rows(), "A 1/1/10.00/100% ");
    m_dlg.PostReport();

    // Dates the wrong way round: no OK. A range with nothing disposed in it.
    Choose(IDC_651_DATE_RANGE, "01/02/2025", "01/01/2025");
    EXPECT_FALSE(OKEnabled());
    m_dlg.SetDlgItemText(IDC_651_DATE_TO, "");
    EXPECT_TRUE(OKEnabled());
    EXPECT_EQ(m_dlg.Retrieve("CRITERIA"), CText("Disposal Date: 01/02/2025"));
    m_user.ExpectMessageBox("Nothing to print", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_dlg.PreReport());
    EXPECT_FALSE(m_dlg.IsWaitCursor()) << "an empty run ends the wait cursor";
    m_dlg.DestroyWindow();
}

// A title's class is read at its first disposed copy, after any current
// ones: two disposed copies of one title count one title and two copies; a
// disposed copy of a title without a class, or of no title, counts nowhere.
TEST_F(CDisposalListTest, ATitleCountsByTheClassReadAtItsFirstDisposedCopy)
{
    m_library.AddTitle("T3", "Cats", {{"CLASSN", "C9"}});
    m_library.AddTitle("T4", "Unclassed", {{"CLASSN", ""}});
    m_library.AddCopy("C7", "T3", {{"COST", "1"}});
    for (auto [pszCopy, pszTitle, pszCost] :
         {std::tuple{"D8", "T3", "3"}, {"D9", "T3", "4"}, {"D10", "T4", "8"}, {"D11", "T9", "8"}})
        m_library.AddCopy(pszCopy, pszTitle,
                          {{"STATUS", "D"}, {"DISPMISS", CTestLibrary::Day(1, 3, 2024)}, {"COST", pszCost}});
    ASSERT_TRUE(m_dlg.Create());
    Choose(IDC_651_DATE_ALL);
    ASSERT_TRUE(m_dlg.OpenViews());
    ASSERT_TRUE(m_dlg.PreReport());
    EXPECT_EQ(Rows(), "A 1/1/10.00/25% B 1/1/5.00/25% C 1/2/7.00/50% ");
    m_dlg.PostReport();
    m_dlg.DestroyWindow();
}

// Among many current copies the disposed ones are few: the pass reads the
// status and disposal date of every copy and walks only those it lets
// through, with the same buckets as the walk, for All and for each range.
TEST_F(CDisposalListTest, FewDisposedAmongManyCopiesCountAsTheWalkCounts)
{
    for (int i = 0; i < 30; ++i)
        m_library.AddCopy(("C" + std::to_string(100 + i)).c_str(), i % 2 ? "T1" : "T2", {{"COST", "1"}});
    ASSERT_TRUE(m_dlg.Create());
    ASSERT_TRUE(m_dlg.OpenViews());
    using SCase = std::tuple<int, const char*, const char*, const char*>;
    for (auto [nRadio, pszFrom, pszTo, pszRows] :
         {SCase{IDC_651_DATE_ALL, nullptr, nullptr, "A 1/1/10.00/50% B 1/1/5.00/50% "},
          {IDC_651_DATE_RANGE, "01/01/2024", nullptr, "A 1/1/10.00/100% "},
          {IDC_651_DATE_RANGE, "01/01/2023", "31/12/2023", "B 1/1/5.00/100% "}})
    {
        SCOPED_TRACE(pszRows);
        Choose(nRadio, pszFrom, pszTo);
        ASSERT_TRUE(m_dlg.PreReport());
        EXPECT_EQ(Rows(), pszRows);
        m_dlg.PostReport();
    }
    m_dlg.DestroyWindow();
}

TEST_F(CDisposalListTest, PrintsEveryClassRowEndToEnd)
{
    CPdfReport report(KEL651_MODULE_DIR, m_library, "displist.pdf");
    ASSERT_TRUE(report.IsLoaded()) << report.GetError();
    m_user.OnModal(IDD_DISPLIST, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        GetDlgItemAs<CReportCombo>(pDlg, IDC_651_FORMAT)->ChooseLayout("01");
        GetDlgItemAs<CButton>(pDlg, IDC_651_DATE_ALL)->Click();
        GetDlgItemAs<CButton>(pDlg, IDC_651_OK)->Click();
        return IDCANCEL;
    });
    RunReportComponent("Kel651", &GetMenuComponent, "651");
    ExpectNoMessageBoxes(m_user);

    std::vector<std::string> vecWant = {"Disposal List by Classification Page 1", "Class Titles Copies % Cost %"};
    for (const char* p = "ABCDEFGHIJKNOPQRSTUVXZ"; *p; ++p)
    {
        char sz[120];
        if (*p == 'A')
            std::snprintf(sz, sizeof sz, "A Code A 1 1 50.00 10.00 %.2f", 10.0 / 15 * 100);
        else if (*p == 'B')
            std::snprintf(sz, sizeof sz, "B Code B 1 1 50.00 5.00 %.2f", 5.0 / 15 * 100);
        else
            std::snprintf(sz, sizeof sz, "%c Code %c 0 0 0.00 0.00 0.00", *p, *p);
        vecWant.push_back(sz);
    }
    vecWant.push_back("Total 2 2 15.00");
    EXPECT_EQ(report.Lines(), vecWant)
        << report.Text("-layout");
}

// Cancel pressed while the copies are counted: nothing is printed and
// nothing said, the dialog stays open.
TEST_F(CDisposalListTest, APassCancelledPartWayPrintsNothing)
{
    for (int i = 0; i < 600; ++i)
        m_library.AddCopy(("X" + std::to_string(1000 + i)).c_str(), "T2",
                          {{"STATUS", "D"}, {"DISPMISS", CTestLibrary::Day(1, 3, 2024)}, {"COST", "1"}});
    std::atomic<int> nPrinters{0};
    CMenuComponents::RegisterFactory("401", [&] {
        ++nPrinters;
        return new CReportPrinter;
    });
    ASSERT_TRUE(m_dlg.Create());
    Choose(IDC_651_DATE_ALL);
    // Cancel, waiting in the queue until the pass handles its messages.
    m_dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    GetDlgItemAs<CButton>(&m_dlg, IDC_651_OK)->Click();
    EXPECT_EQ(nPrinters.load(), 0);
    EXPECT_TRUE(m_user.MessageBoxes().empty());
    EXPECT_EQ(m_dlg.GetTable()->RecCount(), 0);
    EXPECT_FALSE(m_dlg.IsWaitCursor());
    EXPECT_TRUE(m_dlg.GetSafeHwnd() != nullptr) << "the dialog stays open";
    m_dlg.DestroyWindow();
    CReportPrinter::Register();
}

// A folder where the class table's file would go: the dialog says so and
// does not open.
TEST_F(CDisposalListTest, AClassTableThatCannotBeMadeEndsTheDialog)
{
    std::string strFile;
    {
        CDisposalListTempView probe;
        strFile = TempTableFile(probe, [&probe] { return probe.CreateTempTable(); });
    }
    ASSERT_FALSE(strFile.empty());
    std::filesystem::create_directory(strFile);
    m_user.ExpectMessageBox("Unable to create temporary file", IDOK, "File Open", MB_OK | MB_ICONEXCLAMATION);
    {
        CDisposalListRptDlg dlg(nullptr, &m_permission);
        EXPECT_FALSE(dlg.Create());
    }
    std::filesystem::remove(strFile);
}
